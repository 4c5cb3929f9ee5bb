"""The store's request signature, as the fake checks it and tests compute it.

A signed address ends in "&timestamp=T&nonce=N&signature=S": S is the MD5 digest, 32 upper-case
hexadecimal digits, of the whole address up to and including the nonce's digits, then the session
key, then the MD5 digest (the same form) of the user's password. The digest of an empty password
is itself empty, so an anonymous session signs with the address and the key alone.
"""
import hashlib
import re

SIGNED_TAIL = re.compile(r"&timestamp=(\d+)&nonce=(\d{10})&signature=([0-9A-F]{32})$")


def md5_upper(text):
    """MD5 of the UTF-8 text in upper-case hex; the empty text for an empty text."""
    return hashlib.md5(text.encode("utf-8")).hexdigest().upper() if text else ""


def signature(address_through_nonce, session_key, password):
    return md5_upper(address_through_nonce + session_key + md5_upper(password))


def signed(address, session_key, password, timestamp, nonce):
    """The address with its timestamp, nonce and signature appended (a test's own signed request)."""
    through_nonce = f"{address}&timestamp={timestamp}&nonce={nonce}"
    return f"{through_nonce}&signature={signature(through_nonce, session_key, password)}"


def split_signed(address):
    """(address through the nonce, timestamp, nonce, signature) of a signed address, or None when it
    does not end in the three parameters in that order and form."""
    match = SIGNED_TAIL.search(address)
    if not match:
        return None
    return address[:match.start(3) - len("&signature=")], int(match.group(1)), match.group(2), match.group(3)

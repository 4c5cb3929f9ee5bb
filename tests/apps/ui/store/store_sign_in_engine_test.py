"""Signing in to the store and out again through the store section, against the real engine and the
fake store, at 1280 x 800, typed as a user types:

- the featured page's "sign in" opens the sign-in dialog over the section's shade, the section
  buttons off, its top edge above the invitation's headline, which lies under it whole (against its
  reference);
- a wrong password (typed with xdotool) reaches the fake store, which refuses it, and the dialog
  shows the credentials message (against its reference, the text boxes masked: their caret blinks);
- the right password is accepted: the dialog closes, the section buttons come back and the page's
  user area names the user (against its reference);
- a tap on the name signs out: the engine opens an anonymous session with the store, the user
  area offers signing in again and the page is the one before the sign-in, its invitation to sign
  up back in its place (hidden while the user was signed in).
"""
import os
import re
import urllib.parse

from PIL import Image

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, still_but
import store_section_fixture as F

LOGIN = ui_session.words(os.path.join(APPS, "ui", "store", "napster_login_dialog.u"))
# The featured page's user area at the top right, and its "sign in" (the user's name once signed in).
USER_AREA = (900, 70, 1270, 120)
SIGN_IN = (1088, 89)
USER_NAME = (1190, 89)
ABOVE_ARTISTS = (0, 0, 1280, 700)
# The dialog's text boxes, and the band of both (their carets blink), masked in its references.
NAME_BOX = F.USER_NAME_FIELD
PASSWORD_BOX = F.PASSWORD_FIELD
DIALOG_BOXES = [F.SIGN_IN_BOXES]


def user_area(s):
    return s.grab().crop(USER_AREA)


def same(a, b):
    differing, _ = ui_session.differing_pixels(a.convert("RGB"), b.convert("RGB"), ui_session.DEFAULT_TOLERANCE)
    return differing == 0


def login_password(line):
    """The password of a logged sign-in request ("SCHEME METHOD TARGET")."""
    query = urllib.parse.urlsplit(line.split(" ", 2)[2]).query
    return urllib.parse.parse_qs(query).get("password", [""])[0]


settled = F.settled


def main(s):
    store, watcher, engine = F.start_store_beside(s)
    try:
        F.open_featured(s)
        anonymous = user_area(s)
        anonymous_page = s.grab().crop(ABOVE_ARTISTS)

        s.click(*SIGN_IN)
        wait_for("the sign-in dialog open and still",
                 lambda: not same(user_area(s), anonymous) and still_but(s, DIALOG_BOXES), WAIT)
        # Its top edge stands above the invitation's headline, which lies under the dialog whole.
        s.screenshot("sign_in_open")
        s.match("sign_in_open", masked=DIALOG_BOXES)

        s.click(*NAME_BOX)
        s.type(F.USER.username)
        s.click(*PASSWORD_BOX)
        s.type("not the password")
        s.key("Return")
        s.wait_line(re.escape(LOGIN.store_login_log_sign_in + F.USER.username) + "$", WAIT)
        wait_for("the store asked", lambda: F.store_requests(store, "/security/login/"), WAIT)
        wait_for("the refusal shown and still", lambda: settled(s), WAIT)
        s.screenshot("sign_in_refused")
        s.match("sign_in_refused", masked=DIALOG_BOXES)

        # The password box keeps what was typed: it is emptied and the right one typed.
        s.click(*PASSWORD_BOX)
        s.key("End " + "BackSpace " * len("not the password"))
        s.type(F.USER.password)
        s.key("Return")
        wait_for("a second sign-in asked of the store", lambda: len(F.store_requests(store, "/security/login/")) >= 2, WAIT)
        s.check("the typed password reached the store", login_password(F.store_requests(store, "/security/login/")[1]),
                F.USER.password)
        wait_for("the dialog closed, the user area changed and still",
                 lambda: F.submenu_drawn(s.grab()) and not same(user_area(s), anonymous) and settled(s), WAIT)
        path = s.screenshot("signed_in")
        signed_in = Image.open(path)
        # The top artists' photos below come as the engine fetches them: the page above them is held.
        signed_in.crop(ABOVE_ARTISTS).save(path)
        s.match("signed_in")

        s.click(*USER_NAME)
        # The pointer goes off the user area, whose texts light up under it.
        s.move(*F.FRAME_PIXEL)
        wait_for("the user area offering to sign in again", lambda: same(user_area(s), anonymous) and settled(s), WAIT)
        # The invitation comes back once the engine has made the anonymous session.
        wait_for("the page as before the sign-in", lambda: same(s.grab().crop(ABOVE_ARTISTS), anonymous_page), WAIT)
        s.screenshot("signed_out")
        s.check("the session after the sign-out is an anonymous one", store.sessions()[-1][1], "")
        s.check("signed in, the user area differed from the anonymous one",
                same(signed_in.crop(USER_AREA), anonymous), False)
        s.check("signed in, the invitation to sign up was not on the page", same(signed_in.crop(ABOVE_ARTISTS), anonymous_page), False)
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)

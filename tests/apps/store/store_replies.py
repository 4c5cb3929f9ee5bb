"""The XML replies of the fake store, made from its catalogue (store_catalogue.py): one builder per
reply kind, each answering UTF-8 bytes. Element names are the ones the client reads, in the order
it relies on: an album's own fields stand before its tracks (the client takes the first "id",
"name" ... of the whole reply), and an album's prices are following siblings of its first track.

Addresses in replies are built from the base the request came in on (Links), so a reply points
back at the same fake; image addresses always carry a query part, which the client cuts off.
"""
import xml.etree.ElementTree as ET

import store_catalogue as C


class Links:
    """The addresses a reply names, from the plain base "http://HOST:PORT" of the fake."""

    def __init__(self, plain_base):
        self.base = plain_base
        self.service = plain_base + "/rest/1.1"

    def album(self, album_id):
        return f"{self.service}/albums/{album_id}"

    def artist(self, artist_id):
        return f"{self.service}/artists/{artist_id}"

    def genre(self, genre_id):
        return f"{self.service}/genres/{genre_id}"

    def play(self, track_id):
        return f"{self.service}/tracks/{track_id}?mediaType=HTTP_STREAM_128_MP3"

    def album_art(self, album_id):
        return f"{self.base}/images/{album_id}/cover.jpg?size=200"

    def artist_photo(self, artist_id):
        return f"{self.base}/images/{artist_id}/photo.jpg?size=150"

    def purchase(self, kind, item_id, session_key, country):
        return f"{self.service}/{kind}s/{item_id}/purchase?sessionKey={session_key}&countryCode={country}"

    def download(self, track_id):
        return f"{self.service}/tracks/{track_id}/download?format=MP3"


def _element(tag, *content):
    """An element whose content is text (a str) or child elements, or (name, text) pairs."""
    node = ET.Element(tag)
    for part in content:
        if isinstance(part, str):
            node.text = (node.text or "") + part
        elif isinstance(part, tuple):
            node.append(_element(*part))
        elif part is not None:
            node.append(part)
    return node


def _document(root):
    return b'<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(root, encoding="utf-8")


def _album_fields(links, album, with_prices):
    artist = C.artist(album.artist_id)
    fields = [("id", album.id), ("name", album.name), ("albumResourceURL", links.album(album.id)),
              ("albumArtURL", links.album_art(album.id)), ("artistName", artist.name),
              ("artistResourceURL", links.artist(artist.id)), ("popularity", album.popularity),
              ("releaseDate", album.release_date), ("label", album.label), ("explicit", album.explicit)]
    if with_prices:
        fields += [("creditPrice", album.credit_price), ("albumPrice", album.album_price)]
    return fields


def album_element(links, album, with_prices=False):
    return _element("album", *_album_fields(links, album, with_prices))


def artist_element(links, artist):
    return _element("artist", ("id", artist.id), ("name", artist.name), ("restArtistURL", links.artist(artist.id)),
                    ("artistPhotoURL", links.artist_photo(artist.id)))


def track_element(links, track):
    artist, album = C.artist(track.artist_id), C.album(track.album_id)
    return _element("track", ("id", track.id), ("trackName", track.name), ("playTrackURL", links.play(track.id)),
                    ("stream", track.stream), ("popularity", track.popularity), ("duration", track.duration),
                    ("genre", track.genre), ("artistName", artist.name), ("artistResourceURL", links.artist(artist.id)),
                    ("albumName", album.name), ("albumResourceURL", links.album(album.id)),
                    ("albumArtURL", links.album_art(album.id)), ("creditPrice", track.credit_price),
                    ("trackPrice", track.track_price), ("explicit", track.explicit))


def session(key, user=None, created="2026-12-19T10:00:00", minutes="60"):
    """A session reply; authenticated when it names a user."""
    return _document(_element(
        "session", ("sessionKey", key), ("userId", user.id if user else ""), ("deviceGuid", "guid-" + key[:8]),
        ("isAuthenticated", "True" if user else "False"), ("createdDate", created), ("lastAccessedDate", created),
        ("expirationDate", "2026-12-20T10:00:00"), ("minutesUntilExpiry", minutes),
        ("canStream", "TRUE" if user else "false")))


def error(code, message):
    return _document(_element("Error", ("Code", code), ("Message", message)))


def album_list(links, root, albums):
    """newReleases, albums or topAlbums holding the albums."""
    return _document(_element(root, *(album_element(links, a) for a in albums)))


def artist_list(links, artists):
    return _document(_element("topArtists", *(artist_element(links, a) for a in artists)))


def track_list(links, root, tracks):
    """Tracks under a wrapper element, as the top list and automix give them."""
    return _document(_element(root, _element("tracks", *(track_element(links, t) for t in tracks))))


def one_album(links, album):
    """The album's own fields, its tracks, then creditPrice and albumPrice as siblings after them."""
    tracks = [track_element(links, C.track(t)) for t in album.track_ids]
    return _document(_element("album", *_album_fields(links, album, False), *tracks,
                              ("creditPrice", album.credit_price), ("albumPrice", album.album_price)))


def genres(links, genres_):
    return _document(_element("genres", *(_element("genre", ("genreId", g.id), ("genreName", g.name),
                                                    ("genreResourceURL", links.genre(g.id))) for g in genres_)))


def artist_details(links, artist):
    related = [_element("relatedArtists", ("id", r.id), ("name", r.name), ("restArtistURL", links.artist(r.id)))
               for r in (C.artist(i) for i in artist.related)]
    return _document(_element("artist", ("id", artist.id), ("name", artist.name),
                              ("artistPhotoURL", links.artist_photo(artist.id)), *related))


def bio(artist):
    return _document(_element("artistBio", ("bio", artist.bio)))


SEARCH_TYPES = {"tracks": "TRACK", "artists": "ARTIST", "albums": "ALBUM"}


def search_results(links, kind, term, items, next_page=""):
    """searchResults of a search for kind ("tracks", "artists" or "albums")."""
    build = {"tracks": lambda t: track_element(links, t), "artists": lambda a: artist_element(links, a),
             "albums": lambda a: album_element(links, a, with_prices=True)}[kind]
    return _document(_element("searchResults", ("searchType", SEARCH_TYPES[kind]), ("searchTerm", term),
                              ("numberOfResults", str(len(items))), ("nextPageURL", next_page),
                              *(build(i) for i in items)))


def payment_profile(user):
    return _document(_element("paymentProfile", ("credits", user.credits)))


def subscriptions(user):
    return _document(_element("subscriptions", _element(
        "subscription", ("subscriptionType", user.subscription_type), ("expirationDate", user.expiration_date))))


def _charge(credits, price):
    return _element("charge", ("credits", credits), ("subTotal", price), ("tax", "0.00"), ("total", price))


def quote(links, kind, item, session_key, country):
    """A purchase quote of a track or an album: the item with its prices, the charge, and the address
    that performs the purchase (already holding its query)."""
    price = item.track_price if kind == "track" else item.album_price
    return _document(_element(
        "purchaseQuote", _element(kind, ("id", item.id), ("creditPrice", item.credit_price), (kind + "Price", price)),
        _charge(item.credit_price, price.replace(" ", "")),
        ("purchaseURL", links.purchase(kind, item.id, session_key, country))))


def receipt(links, kind, item):
    """A purchase receipt: the item as the root's first child (a track with its download address, or
    an album with every track's id, name and download address), then the charge."""
    price = item.track_price if kind == "track" else item.album_price
    fields = [("id", item.id), ("creditPrice", item.credit_price), (kind + "Price", price)]
    if kind == "track":
        body = _element("track", *fields, ("downloadURL", links.download(item.id)))
    else:
        tracks = [_element("track", ("id", t.id), ("trackName", t.name), ("downloadURL", links.download(t.id)))
                  for t in (C.track(i) for i in item.track_ids)]
        body = _element("album", *fields, _element("tracks", *tracks))
    return _document(_element("purchaseReceipt", body, _charge(item.credit_price, price.replace(" ", ""))))

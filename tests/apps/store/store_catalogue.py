"""The fake store's catalogue: a few artists, albums with their tracks, genres and users, small
enough to read whole and with the names that break careless code (quotes, "&", apostrophes,
non-ASCII letters, a guest artist after "ft."), and one long album for the screens' scrolling.

Tests import it to know what the store holds: the ids, names and prices the replies carry are
these, so a test compares stored rows with the catalogue instead of spelling them again.
"""
import functools
from dataclasses import dataclass


@dataclass(frozen=True)
class Artist:
    id: str
    name: str
    bio: str
    related: tuple = ()  # ids of related artists


@dataclass(frozen=True)
class Track:
    id: str
    name: str
    artist_id: str
    album_id: str
    duration: str        # "m:ss", as the store writes it
    genre: str
    popularity: str
    credit_price: str
    track_price: str     # as the store writes it, blanks included
    explicit: str        # "true" or "false", the store's letter case
    stream: str = "true"
    frequency: int = 440  # of the generated tone, so that files differ


@dataclass(frozen=True)
class Album:
    id: str
    name: str
    artist_id: str
    genre_id: str
    release_date: str
    label: str
    explicit: str
    popularity: str
    credit_price: str
    album_price: str
    track_ids: tuple = ()
    new_release: bool = False
    tags_album_artist: bool = True  # False: the downloaded files carry no album artist tag (TPE2)


@dataclass(frozen=True)
class Genre:
    id: str
    name: str


@dataclass(frozen=True)
class User:
    id: str
    username: str
    password: str
    credits: str
    subscription_type: str
    expiration_date: str


ARTISTS = (
    Artist("Art.1001", 'O\'Neil & "The Quotes"', "Formed in a garage; plays <loud> & proud.", ("Art.1002", "Art.1003")),
    Artist("Art.1002", "Zoë Ærøskøbing", "Sings in Danish, Färöisch & English.", ("Art.1001",)),
    Artist("Art.1003", "Plain Band ft. Guest", "A band with a guest on every record.", ()),
)

TRACKS = (
    Track("Tra.3001", "Rock & Roll's Night", "Art.1001", "Alb.2001", "3:07", "Rock", "87", "1", "0.99", "false",
          frequency=330),
    Track("Tra.3002", 'The "Quoted" Song', "Art.1001", "Alb.2001", "2:45", "Rock", "75", "1", "1 .29", "true",
          frequency=370),
    Track("Tra.3003", "Colon: Slash/Name", "Art.1001", "Alb.2001", "10:02", "Rock", "12", "1", "0.99", "false",
          frequency=415),
    Track("Tra.3004", "Ærø Morgen", "Art.1002", "Alb.2002", "4:00", "Pop", "64", "1", "0.99", "false",
          frequency=494),
    Track("Tra.3005", "Natt på Ærø", "Art.1002", "Alb.2002", "0:59", "Pop", "51", "1", "0.99", "false",
          frequency=523),
    Track("Tra.3006", "Guest Appearance", "Art.1003", "Alb.2003", "1:30", "Jazz", "33", "1", "0.99", "false",
          frequency=587),
)

ALBUMS = (
    Album("Alb.2001", "Rock & Roll's \"Best\"", "Art.1001", "g.101", "2009-03-17", "Quote & Sons Records", "true",
          "90", "10", "9.99", ("Tra.3001", "Tra.3002", "Tra.3003"), new_release=True),
    Album("Alb.2002", "Ærø Sange", "Art.1002", "g.102", "2010-11-02", "Nordlys", "false", "70", "8", "7.99",
          ("Tra.3004", "Tra.3005"), new_release=True),
    Album("Alb.2003", "Guests", "Art.1003", "g.103", "2008-01-01", "", "false", "20", "5", "4.99",
          ("Tra.3006",), tags_album_artist=False),
)

GENRES = (
    Genre("g.101", "Rock & Pop"),
    Genre("g.102", "Jazz 'n' Blues"),
    Genre("g.103", "Música Latina"),
)

# The long album: more tracks than a screen shows, named in several scripts. It is in no chart,
# genre or mix and is reached by a search for its word or by its ids, so the short lists the other
# tests read stay as they are; no name holds a Latin "o" (the search tests' term) or a file.
NIGHT_WORD = "Nachtlied"
NIGHT_NAMES = ("Straße bei Nacht", "Ночная песня", "Νυχτερινό τραγούδι", "夜の歌", "Mitternacht", "Сумерки",
               "Σελήνη", "月光", "Über den Dächern", "Белые ночи", "Αστέρια", "星空", "Mädchen am Fenster",
               "Тишина", "Ξημέρωμα", "真夜中", "Kerzenlicht", "Звёзды", "Φεγγάρι", "雨の夜", "Nebel im Tal",
               "Метель", "Σκιές", "朝まで", "Wiegenlied", "Рассвет", "Άνεμος", "静かな夜", "Glühwürmchen",
               "Полночь", "Λύχνος", "最後の歌")
NIGHT_ARTIST = Artist("Art.1004", "Ensemble Ночь", "Night songs in every tongue the band could learn.")
NIGHT_TRACKS = tuple(
    Track(f"Tra.{3100 + n}", f"{NIGHT_WORD} {n:02} · {name}", "Art.1004", "Alb.2004", f"{2 + n % 3}:{n % 60:02}", "Folk",
          str(40 - n), "1", "0.99", "false", frequency=200 + 10 * n)
    for n, name in enumerate(NIGHT_NAMES, 1))
NIGHT_ALBUM = Album("Alb.2004", "Nachtlieder", "Art.1004", "g.101", "2011-12-21", "Nachtigall", "false", "40", "12",
                    "11.99", tuple(t.id for t in NIGHT_TRACKS))

USERS = (
    User("U.77", "tester@example.org", "pa ss&wörd", "12", "PREMIUM", "2027-06-30"),
)

# The api key the fake accepts unless told another.
API_KEY = "ABCDEFGHIJKLMNOPQRST"


def _by_id(records, record_id):
    """The record of the id, or None."""
    return next((r for r in records if r.id == record_id), None)


# Every record the store holds, the long album's too: what a search or a request by id finds.
ALL_ARTISTS, ALL_ALBUMS, ALL_TRACKS = ARTISTS + (NIGHT_ARTIST,), ALBUMS + (NIGHT_ALBUM,), TRACKS + NIGHT_TRACKS

# The record of an id (None when the store has none): artist("Art.1001").
artist, album, track = (functools.partial(_by_id, records) for records in (ALL_ARTISTS, ALL_ALBUMS, ALL_TRACKS))


def user_named(username):
    return next((u for u in USERS if u.username == username), None)


def album_artist_of(track_):
    """The album artist a downloaded file's tags name: the album's artist."""
    return artist(album(track_.album_id).artist_id)

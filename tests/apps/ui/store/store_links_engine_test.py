"""The store's links to its web site against the real engine and the fake store, at 1280 x 800, with
a stand-in for the desktop's handler (an `xdg-open` first on the program's PATH, which the desktop
hand-over runs and which only writes down what it was asked to open):

- the featured page's "Sign up now" hands its web address to the handler;
- with the store's links naming a javascript: sign-up page and a file: account page (the links
  table is the one place these addresses come from), the header's "create account", the sign-in
  dialog's "Forgot your password?" and "create an account" and the invitation's "Sign up now" stay
  on the screen and a press on each opens nothing: the program warns that it refused the address,
  and the handler is never asked for anything but the web address. (The message dialog's link is
  its own test's: the fake store has no refusal of a purchase that names a region.)
"""
import os
import re
import stat

import ui_session
from ui_session import wait_for
from engine_beside import APPS, WAIT, query, still_but
import store_section_fixture as F

ADDRESSES = ui_session.words(os.path.join(APPS, "common", "web_address.u"))
SIGN_UP_NOW = (784, 277)
CREATE_ACCOUNT = (1192, 89)
FORGOT = F.FORGOT_LINK
CREATE_IN_DIALOG = F.CREATE_LINK
CANCEL = F.SIGN_IN_CANCEL
# The boxes of the links' texts: the header's, the dialog's two and the invitation's button.
CREATE_ACCOUNT_BOX = (1130, 80, 1256, 98)
DIALOG_LINK_BOXES = [(730, 356, 895, 376), (390, 476, 510, 491)]
SIGN_UP_NOW_BOX = (730, 264, 840, 290)
SIGN_UP_PAGE = "https://www.store.example/voskarbor"
SCRIPT_ADDRESS = "javascript:alert(document.cookie)"
FILE_ADDRESS = "file:///etc/passwd"


def stand_in_handler(folder):
    """An xdg-open in the folder that appends each address it is given to a file; returns the file."""
    os.makedirs(folder, exist_ok=True)
    record = os.path.join(folder, "opened.txt")
    handler = os.path.join(folder, "xdg-open")
    with open(handler, "w", encoding="utf-8") as script:
        script.write('#!/bin/sh\nprintf \'%s\\n\' "$@" >> "' + record + '"\n')
    os.chmod(handler, stat.S_IRWXU)
    return record


def opened(record):
    if not os.path.exists(record):
        return []
    with open(record, encoding="utf-8") as lines:
        return lines.read().split()


def inked(picture, box):
    """Some pixel of the box is bright: a text is drawn there."""
    pixels = picture.convert("RGB").load()
    return any(max(pixels[x, y]) > 120 for x in range(box[0], box[2]) for y in range(box[1], box[3]))


def refused(s, address):
    """Waits for the program's warning that it did not open the address."""
    s.wait_line(re.escape(ADDRESSES.web_address_log_refused + '"' + address + '"'), WAIT)


def main(s):
    folder = os.path.join(s.work, "handler")
    record = stand_in_handler(folder)
    os.environ["PATH"] = folder + os.pathsep + os.environ["PATH"]
    store, watcher, engine = F.start_store_beside(s)
    try:
        F.open_featured(s)
        s.click(*SIGN_UP_NOW)
        wait_for("the handler asked for the sign-up page", lambda: opened(record) == [SIGN_UP_PAGE], WAIT)

        query("UPDATE [napster_links] SET [url] = ? WHERE [action] = 'signup'", (SCRIPT_ADDRESS,))
        query("UPDATE [napster_links] SET [url] = ? WHERE [action] = 'account'", (FILE_ADDRESS,))
        s.check("the header's create-account link shows", inked(s.grab(), CREATE_ACCOUNT_BOX), True)
        s.click(*CREATE_ACCOUNT)
        refused(s, SCRIPT_ADDRESS)
        s.click(*F.SIGN_IN)
        wait_for("the sign-in dialog open", lambda: not F.submenu_drawn(s.grab()) and still_but(s, [F.SIGN_IN_BOXES]), WAIT)
        dialog = s.grab()
        s.check("the dialog's two links show", [inked(dialog, box) for box in DIALOG_LINK_BOXES], [True, True])
        s.click(*FORGOT)
        refused(s, FILE_ADDRESS)
        s.click(*CREATE_IN_DIALOG)
        refused(s, SCRIPT_ADDRESS)
        s.click(*CANCEL)
        wait_for("the sign-in dialog closed", lambda: F.submenu_drawn(s.grab()) and F.settled(s), WAIT)
        # The featured tab shows the page again, which reads its sign-up address anew.
        s.click(*F.tab_centre("featured"))
        s.wait_line(re.escape(F.FEATURED.featured_log_filled), WAIT)
        wait_for("the featured page still", lambda: F.settled(s), WAIT)
        s.check("the invitation's button shows", inked(s.grab(), SIGN_UP_NOW_BOX), True)
        s.click(*SIGN_UP_NOW)
        refused(s, SCRIPT_ADDRESS)

        s.check("the handler was asked for the web address only", opened(record), [SIGN_UP_PAGE])
        s.stop()
    finally:
        F.close_all(store, watcher, engine)


ui_session.run(main)

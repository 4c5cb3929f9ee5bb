"""The store's dialogs on the screen: signing in by typing (a wrong password shows the credentials
message, the right one closes the dialog), a double click on Purchase sending one purchase, and the
refused purchase's message with its account link, each look matched with its reference. The text
boxes are masked: their caret blinks on its own."""
import re

import ui_session

w = ui_session.words("store_dialogs_screen_words.u")


def at(s, name):
    found = s.wait_line(re.escape(w.store_screen_at) + " " + name + r" (\d+),(\d+)")
    return int(found.group(1)), int(found.group(2))


def box_mask(point):
    x, y = point
    return (x - 80, y - 18, x + 80, y + 18)


def main(s):
    s.start()
    name = at(s, "name")
    password = at(s, "password")
    s.wait_drawn("sign-in open")
    boxes = [box_mask(name), box_mask(password)]
    s.screenshot("sign_in")
    s.match("sign_in", masked=boxes)

    # The name box has the keyboard once the dialog is open; Tab goes on to the password.
    s.type("ann")
    s.key("Tab")
    s.type("wrong")
    s.key("Return")
    s.check("the typed sign-in goes out, the password scrambled (not the right one)",
            s.wait_line(re.escape(w.store_screen_sign_in_sent) + r" (\S+) (\S+)").group(1, 2), ("ann", "0"))
    s.wait_drawn("sign-in refused")
    s.screenshot("sign_in_refused")
    s.match("sign_in_refused", masked=boxes)

    s.click(*password)
    s.key("End " + "BackSpace " * 5)
    s.type("right")
    s.key("Return")
    s.check("the second sign-in has the right password",
            s.wait_line(re.escape(w.store_screen_sign_in_sent) + r" (\S+) (\S+)").group(1, 2), ("ann", "1"))
    s.check("the store's acceptance closes the dialog",
            s.wait_line(re.escape(w.store_screen_signed_in) + r" (\S+)").group(1), "ann")

    buy = at(s, "purchase")
    s.wait_drawn("purchase open")
    s.screenshot("purchase")
    s.match("purchase")
    s.xdotool("mousemove", "--sync", *s.at(*buy), "click", "--repeat", 2, "--delay", 80, 1)
    s.check("a double click on Purchase sends one purchase",
            s.wait_line(re.escape(w.store_screen_purchases) + r" (\d+)").group(1), "1")

    link = at(s, "link")
    ok = at(s, "ok")
    s.wait_drawn("purchase refused")
    s.screenshot("purchase_error")
    s.match("purchase_error")
    s.click(*link)
    s.check("the link opens the region's account page",
            s.wait_line(re.escape(w.store_screen_opened) + r" (\S+)").group(1), "https://gb.store.example")
    s.click(*ok)
    s.wait_line(re.escape(w.store_screen_closed))
    s.stop()


ui_session.run(main)

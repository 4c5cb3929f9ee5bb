"""The settings dialog on the screen: each tab (General with its folder list and rescan button, the
store's sign-in form, the ticked proxy, About with the logo) shown by a click on its title and
matched with its reference, then the account view of a signed-in user; a click on OK, whose
settings the settings file refuses, keeps the dialog open with the line saying so; a click on
Cancel closes it and turns the window's navigation back on."""
import re

import ui_session

w = ui_session.words("settings_screen_words.u")
TABS = ("general", "account", "network", "about")


def main(s):
    s.start()
    places = {}
    for _ in TABS:
        m = s.wait_line(re.escape(w.settings_screen_tab) + r" (\d+) (\d+) (\d+)")
        places[int(m.group(1))] = (int(m.group(2)), int(m.group(3)))
    s.check("the store's tabs", sorted(places), [0, 1, 2, 3])
    m = s.wait_line(re.escape(w.settings_screen_cancel) + r" (\d+) (\d+)")
    cancel = (int(m.group(1)), int(m.group(2)))
    m = s.wait_line(re.escape(w.settings_screen_ok) + r" (\d+) (\d+)")
    ok = (int(m.group(1)), int(m.group(2)))
    s.wait_drawn(f"{w.settings_screen_showing} 0")
    s.screenshot(TABS[0])
    s.match(TABS[0])
    for index in range(1, len(TABS)):
        s.click(*places[index])
        s.wait_drawn(f"{w.settings_screen_showing} {index}")
        s.screenshot(TABS[index])
        s.match(TABS[index])
    # The account tab again: now the store reports a signed-in user.
    s.click(*places[1])
    s.wait_drawn(w.settings_screen_signed_in)
    s.screenshot("signed_in")
    s.match("signed_in")
    s.click(*places[2])
    s.wait_drawn(f"{w.settings_screen_showing} 2")
    s.click(*ok)
    s.wait_drawn(w.settings_screen_not_saved)
    s.screenshot("not_saved")
    s.match("not_saved")
    s.click(*cancel)
    s.wait_line(re.escape(w.settings_screen_closed))
    s.stop()


ui_session.run(main)

"""The text input and the toolbar in a real window: the toolbar's items stand where its rules put
them once its pictures have loaded the deferred way (its height its picture's, not 0); "abc" typed
into the search box and Return end the box with that text; Ctrl+V in the box that refuses digits and
holds five characters pastes the clipboard's letters only, up to five; the window empty and filled
matches its references."""
import re

import ui_session

w = ui_session.words("text_screen_words.u")


def main(s):
    s.start()
    loaded = s.wait_line(re.escape(w.text_screen_loaded) + r", toolbar (.*)")
    s.check("the toolbar: 100, 124 and 84 wide at 10, 120 and 254, its picture's height",
            loaded.group(1), "10+100 120+124 254+84 bar 328x48")
    s.wait_drawn(w.text_screen_loaded_state)
    s.screenshot("empty")
    s.match("empty")

    s.click(80, 48)
    s.type("abc")
    s.key("Return")
    s.check("Return ends the search box with the typed text",
            s.wait_line(re.escape(w.text_screen_entered) + r" search: (.*)").group(1), "abc")

    s.click(80, 114)
    s.key("ctrl+v")
    s.check("the paste keeps the letters of the clipboard, five at most",
            s.wait_line(re.escape(w.text_screen_typing) + r" letters: (.*)").group(1),
            "".join(c for c in w.text_screen_clipboard if not c.isdigit())[:5])
    s.key("Return")
    s.wait_line(re.escape(w.text_screen_entered) + r" letters: ")
    s.wait_drawn(w.text_screen_filled)
    s.screenshot("filled")
    s.match("filled")
    s.stop()


ui_session.run(main)

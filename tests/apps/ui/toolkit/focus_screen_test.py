"""The focus screen worked from outside: the arrow keys move the accent glow from tile to tile and
across the rows, a click makes a tile current and hides the glow until the next key, and every key,
press and remote button reaches the two broadcasters' listeners in the order the toolkit gives:
the focus controller (second on the event listener list) reports a navigation key before later
listeners of the list hear the key itself, each event reaches the list before g_event_listener, and
the keyboard monitor records a key before either."""
import re

import ui_session

w = ui_session.words("focus_screen_words.u")

# Tile centres on the screen (window coordinates): three columns 150 apart, two rows 130 apart.
TILE_3 = (30 + 2 * 150 + 60, 40 + 45)


def printed_until(s, pattern):
    """The screen's event and glow lines from the current line up to the one matching pattern."""
    start = s.cursor
    s.wait_line(pattern)
    return [line[line.index("focus screen: "):] for line in s.program.lines[start:s.cursor]
            if "focus screen: " in line]


def press(s, key, code):
    """Presses and lets go a key; the lines printed up to the last listener's key-up."""
    s.key(key)
    return printed_until(s, re.escape(w.focus_event + " G key_up %d" % code))


def glows(lines):
    return [line for line in lines if line.startswith(w.focus_glow_on) or line.startswith(w.focus_glow_off)]


def events(lines):
    return [line[len(w.focus_event) + 1:] for line in lines if line.startswith(w.focus_event)]


def last_glow(lines):
    shown = glows(lines)
    return shown[-1] if shown else None


def main(s):
    s.start()
    s.wait_line(re.escape(w.focus_drawn))
    x, y, width, height = s.window_geometry()
    s.check("the screen's drawn area", (width, height), (480, 300))

    lines = press(s, "Right", 275)
    s.check("Right: the controller's report first, each event on the list before g_event_listener",
            events(lines), ["L remote_used 275", "G remote_used 275", "L key_down 275", "G key_down 275",
                            "L key_up 275", "G key_up 275"])
    s.check("Right: the glow leaves tile 1 for tile 2",
            glows(lines),
            [w.focus_glow_off + " 1", w.focus_glow_on + " 2", w.focus_glow_on + " 2"])
    s.screenshot("glow_on_tile_2")
    s.match("glow_on_tile_2")

    lines = press(s, "Down", 274)
    s.check("Down: the glow crosses to the tile below", last_glow(lines), w.focus_glow_on + " 5")

    s.click(*TILE_3)
    lines = printed_until(s, re.escape(w.focus_event + " G mouse_up"))
    before_press = lines[:next((i for i, line in enumerate(lines) if line.startswith(w.focus_event)), len(lines))]
    s.check("the pointer's move hides the glow; the click activates the tile before the press is broadcast",
            before_press, [w.focus_glow_off + " 5", w.focus_activated + " 3", w.focus_glow_off + " 5"])
    s.check("a press: the list sees the mouse's touch first, then the press; then the release",
            events(lines), ["L touch_down %d,%d id -1" % TILE_3, "L mouse_down %d,%d" % TILE_3,
                            "G mouse_down %d,%d" % TILE_3, "L mouse_up %d,%d" % TILE_3,
                            "G mouse_up %d,%d" % TILE_3])
    s.screenshot("no_glow_after_click")
    s.match("no_glow_after_click")

    lines = press(s, "Down", 274)
    s.check("the next key moves on from the clicked tile and shows the glow",
            glows(lines),
            [w.focus_glow_off + " 3", w.focus_glow_on + " 6", w.focus_glow_on + " 6"])
    s.screenshot("glow_on_tile_6")
    s.match("glow_on_tile_6")

    # xdotool lets Ctrl go before the arrow.
    lines = press(s, "ctrl+Left", 276)
    s.check("Ctrl is recorded before any listener hears a key and cleared before its release is heard",
            events(lines), ["L key_down 305 ctrl", "G key_down 305 ctrl", "L remote_used 276", "G remote_used 276",
                            "L key_down 276 ctrl", "G key_down 276 ctrl", "L key_up 305", "G key_up 305",
                            "L key_up 276", "G key_up 276"])
    s.check("Ctrl with an arrow moves the glow", last_glow(lines), w.focus_glow_on + " 5")

    lines = press(s, "F12", 293)
    s.check("F12: fast forward on the list, then next on g_event_listener and the list",
            events(lines), ["L remote_fast_forward", "L key_down 293", "G remote_next", "L remote_next",
                            "G key_down 293", "L key_up 293", "G key_up 293"])
    s.check("F12 moves no glow", last_glow(lines), None)
    s.stop()


ui_session.run(main)

"""The store's mark as the dialogs show it at the ribbon's left: a faint disc with an eighth note,
a watermark that stays behind the dialog's title rather than a second logo competing with it."""
from drawing import Picture, circle, ring
from pictures import music_note

MARK = (240, 240, 244, 26)
NOTE = (240, 240, 244, 40)


def store_dialog_mark(size):
    p = Picture(size)
    p.fill(ring(0.5, 0.5, 0.42, 0.05), MARK)
    p.fill(circle(0.5, 0.5, 0.3), (240, 240, 244, 10))
    music_note(p, NOTE, 0.45, 0.68, 0.5)
    return p


DRAWINGS = {"store_dialog_mark": store_dialog_mark}

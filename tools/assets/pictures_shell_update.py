"""The update dialog's push buttons on the ribbon: a dark rounded face with a light rim, the face
in the accent colour while pressed, and an accent rim for the hover glow. The rims stay inside the
buttons' slices (a fifth of the width, a tenth of the height), so they stretch cleanly."""
from drawing import ACCENT, Picture, rounded_rect
from pictures_frame import rim

ACCENT_SOFT = (0, 160, 230, 120)
RIM = (110, 110, 122, 255)
FACE = (44, 44, 52, 255)


# Each state's layers, painted in order: (shape, colour).
LAYERS = {
    "normal": ((rounded_rect(0.02, 0.02, 0.98, 0.98, 0.08), RIM), (rounded_rect(0.05, 0.05, 0.95, 0.95, 0.06), FACE)),
    "press": ((rounded_rect(0.02, 0.02, 0.98, 0.98, 0.08), ACCENT),),
    "hover": ((rim(0.0, 0.0, 1.0, 1.0, 0.08, 0.05), ACCENT_SOFT),),
}


def ribbon_button(state):
    def draw(size):
        p = Picture(size)
        for shape, colour in LAYERS[state]:
            p.fill(shape, colour)
        return p
    return draw


DRAWINGS = {f"ribbon_button_{state}": ribbon_button(state) for state in LAYERS}

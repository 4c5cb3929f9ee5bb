"""Pictures of the store's artist and album pages: the dark button's face while it cannot be
pressed (an album the store does not sell whole), the library's dark button with its fill and rim
dimmed, so that it reads as the same button switched off.
"""
from pictures_library_common import dark_button

DRAWINGS = {
    "store_pages_dark_button_disabled": dark_button((34, 34, 38, 255), (66, 66, 74, 255)),
}

"""The store section's window frame: the plain frame's dark field with a cool blue cast, which the
store wears in every window state, so that the user sees at a glance that the store is on screen.
"""
from pictures_frame import flat

STORE_BG = (18, 22, 34, 255)

DRAWINGS = {"store_frame": flat(STORE_BG)}

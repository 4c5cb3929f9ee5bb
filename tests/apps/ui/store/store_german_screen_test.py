"""The store's views and search results laid out in German: store_language_screen_steps.py, run with
QUOREL_UI_LANG=de_DE.UTF-8 (the test's environment)."""
import os
import sys

import ui_session

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no cache files in the source tree
import store_language_screen_steps  # noqa: E402

ui_session.run(store_language_screen_steps.main)

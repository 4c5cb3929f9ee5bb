"""The store's views and search results laid out in Russian: store_language_screen_steps.py, run with
QUOREL_UI_LANG=ru_RU.UTF-8 (the test's environment)."""
import os
import sys

import ui_session

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no cache files in the source tree
import store_language_screen_steps  # noqa: E402

# The store is offered in a few countries only, Russia not among them: the user speaks Russian and
# lives in the United States (the country is the address locale's, the language the messages').
os.environ["LC_ADDRESS"] = "en_US.UTF-8"

ui_session.run(store_language_screen_steps.main)

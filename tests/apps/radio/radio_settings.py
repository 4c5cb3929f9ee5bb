"""Points an engine under test at the fake radio directory (fake_radio_directory.py): the directory's
address and a partner id written into the settings file of the engine's data folder before it
starts, the file made as the programs make it (one table of name and value, readable by its owner
only).

    radio_settings.point_engine_at(data_folder, directory.base)
"""
import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
import protocol  # noqa: E402

SETTING_NAMES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps",
                                              "common", "setting_names.u"))
PARTNER = "Test1234"


def point_engine_at(data_folder, base_url, partner=PARTNER):
    """Writes the directory's settings into DATA_FOLDER/settings.db; returns the file's path."""
    names = protocol.read_constants([SETTING_NAMES])
    os.makedirs(data_folder, mode=0o700, exist_ok=True)
    path = os.path.join(data_folder, "settings.db")
    old = os.umask(0o077)
    try:
        with sqlite3.connect(path) as db:
            db.execute("CREATE TABLE IF NOT EXISTS settings( name TEXT PRIMARY KEY, value TEXT)")
            db.executemany("INSERT OR REPLACE INTO settings (name, value) VALUES (?, ?)",
                           [(names["setting_radio_base_url"], base_url), (names["setting_radio_partner_id"], partner)])
    finally:
        os.umask(old)
    return path

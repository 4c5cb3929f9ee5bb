"""Points an engine under test at the fake store (fake_store.py): the store's settings written into
the settings file of the engine's data folder before it starts, and the environment that makes the
runtime trust the fake's test authority.

    store_settings.point_engine_at(data_folder, store.http_base, store.https_base)
    env = store_settings.trusting(env, store.ca_file)

The settings' names are read from apps/common/setting_names.u, as the programs name them.
"""
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "peer"))
import protocol  # noqa: E402
import store_catalogue as C  # noqa: E402

SETTING_NAMES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "apps",
                                              "common", "setting_names.u"))
# The settings module names each store setting by a constant; until a constant exists there, the
# name the store's settings are specified under stands in for it.
_CONSTANTS = {"setting_store_base_url": "store_base_url", "setting_store_base_url_ssl": "store_base_url_ssl",
              "setting_store_api_key": "store_api_key"}


def setting_name(constant):
    return protocol.read_constants([SETTING_NAMES]).get(constant, _CONSTANTS[constant])


def store_settings(http_base, https_base, api_key):
    """{setting name: value}: the plain and the HTTPS base ("http://127.0.0.1:PORT", the client adds
    "/rest/1.1") and the api key."""
    return {setting_name("setting_store_base_url"): http_base, setting_name("setting_store_base_url_ssl"): https_base,
            setting_name("setting_store_api_key"): api_key}


def point_engine_at(data_folder, http_base, https_base, api_key=C.API_KEY):
    """Writes the store's settings into DATA_FOLDER/settings.db (made when missing, as the programs
    make it: one table of name and value); the bases of a started fake are its http_base and
    https_base."""
    os.makedirs(data_folder, mode=0o700, exist_ok=True)
    with sqlite3.connect(os.path.join(data_folder, "settings.db")) as db:
        db.execute("CREATE TABLE IF NOT EXISTS settings( name TEXT PRIMARY KEY, value TEXT)")
        db.executemany("INSERT INTO settings(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                       store_settings(http_base, https_base, api_key).items())


def trusting(env, ca_file):
    """A copy of the environment in which the runtime trusts the fake's authority."""
    made = dict(env)
    made["QUOREL_CA_BUNDLE"] = ca_file
    return made

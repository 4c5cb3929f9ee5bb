"""The fake HOME a test program runs in, shared by tools/run_app_test and tools/run_ui_test.

A test's temporary folder holds:
    home/          HOME, with the XDG folders inside it: .local/share (XDG_DATA_HOME), .config
                   (XDG_CONFIG_HOME, with user-dirs.dirs naming Music, Desktop, Documents and Public),
                   .cache (XDG_CACHE_HOME), and those four user folders
    run/           XDG_RUNTIME_DIR (mode 0700): the program's message sockets stay its own
    tmp/           TMPDIR
    work/          the working folder, empty: a program finds its language and theme beside itself,
                   never here (the build links them beside the test programs)
so no test reads or writes the real user's data, and two tests never share a file.
"""
import os

USER_FOLDERS = {"MUSIC": "Music", "DESKTOP": "Desktop", "DOCUMENTS": "Documents", "PUBLICSHARE": "Public"}


def make_home(root):
    """Creates the fake HOME below root and returns the environment that points at it."""
    home = os.path.join(root, "home")
    data, config, cache = (os.path.join(home, p) for p in (".local/share", ".config", ".cache"))
    for folder in (data, config, cache):
        os.makedirs(folder)
    with open(os.path.join(config, "user-dirs.dirs"), "w", encoding="utf-8") as f:
        for key, name in USER_FOLDERS.items():
            os.makedirs(os.path.join(home, name))
            f.write(f'XDG_{key}_DIR="$HOME/{name}"\n')
    runtime = os.path.join(root, "run")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ)
    env.update(HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=cache,
               XDG_RUNTIME_DIR=runtime, QUOREL_ONLINE="1", TMPDIR=os.path.join(root, "tmp"))
    # Sound plays into SDL's dummy device: a machine without one (CI) still opens audio files.
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    os.makedirs(env["TMPDIR"])
    return env


def make_work(root):
    """Creates the empty working folder."""
    work = os.path.join(root, "work")
    os.makedirs(work)
    return work


def add_library_path(env, lib):
    """Puts the runtime's folder first on the library path, when one is given."""
    if lib:
        env["LD_LIBRARY_PATH"] = os.pathsep.join(p for p in (lib, env.get("LD_LIBRARY_PATH")) if p)

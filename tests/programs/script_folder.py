"""The folder a test's scripts run in: the scripts written into it and a private XDG_RUNTIME_DIR of its
own (mode 0700), so that the programs' sockets and single-instance names meet no other test's."""
import os


def prepare(folder, scripts):
    """Writes scripts ({file name: text}) into folder; returns the environment to run them in."""
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    for name, text in scripts.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as script:
            script.write(text)
    return dict(os.environ, XDG_RUNTIME_DIR=runtime)

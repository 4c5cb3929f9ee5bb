#!/usr/bin/env python3
"""A second instance of a single-instance program run without event loop (--renderer none) ends, with
status 0, as soon as the first answers its claim, even while its main still runs; the first runs on.

    singleton_none.py QUOREL2

Both run one script from source in one private XDG_RUNTIME_DIR: it claims a single-instance name,
prints "claimed", then waits in main until the test's marker file exists (a minute at most) and prints
"main ended". The test waits for printed lines and the second's exit, never for a fixed time.
"""
import os
import subprocess
import sys
import tempfile

import script_folder
import time

SCRIPT = """servicemanager.register_singleton("singleton_none_test")
print "claimed"
int waited = 0
loop waited < 600 and !io.file_exists("go.txt")
  sleep(100)
  waited++
end
print "main ended"
"""


def start(quorel2, folder, env):
    return subprocess.Popen([quorel2, "--renderer", "none", "--output", "stdout", "program.u"], cwd=folder, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        env = script_folder.prepare(folder, {"program.u": SCRIPT})
        first = start(sys.argv[1], folder, env)
        try:
            for line in first.stdout:
                if line.rstrip("\n") == "USER\tclaimed":
                    break
            second = start(sys.argv[1], folder, env)
            try:
                out, _ = second.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                second.kill()
                out, _ = second.communicate()
                failures.append("the second instance still ran after 30 s")
            if second.returncode != 0:
                failures.append(f"the second instance ended with {second.returncode}")
            if "USER\tmain ended" in out:
                failures.append("the second instance ran its main to the end:\n" + out)
            if first.poll() is not None:
                failures.append("the first instance ended with its second")
        finally:
            open(os.path.join(folder, "go.txt"), "w").close()
            rest, _ = first.communicate(timeout=60)
        if "USER\tmain ended" not in rest:
            failures.append("the first instance did not finish its main:\n" + rest)
    print("\n".join(failures) if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

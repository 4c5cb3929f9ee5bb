#!/usr/bin/env python3
"""`cmake --install` puts a tree in place that runs and compiles scripts and holds the player with its
assets: installed into a fresh prefix and the prefix renamed, the tree's bin/ holds the player's
programs, libquorel, the host quorel2, the compiler quorelc with the launcher it links, and the
language and theme files beside the programs; the installed quorel2 runs a script from another working
folder, and the installed quorelc compiles it into a program that runs there too.

    installed_tree.py CMAKE BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

EXPECTED_FILES = ["orvelleengine", "orvellescanner", "libquorel.so", "quorel2", "quorelc", "libquorel_launcher.a",
                  "language/english.lang", "theme/black/theme.csv"]
SCRIPT = 'print "ran from", system.path\n'


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, QUOREL_BIN=""))


def main():
    cmake, build_dir = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        first, moved = os.path.join(folder, "first"), os.path.join(folder, "moved")
        installed = run([cmake, "--install", build_dir, "--prefix", first], folder)
        if installed.returncode != 0:
            print(installed.stdout + installed.stderr)
            return 1
        os.rename(first, moved)
        bin_folder = os.path.join(moved, "bin")
        missing = [name for name in EXPECTED_FILES if not os.path.exists(os.path.join(bin_folder, name))]
        if missing:
            failures.append(f"not installed in bin/: {missing}")
        work = os.path.join(folder, "work")
        os.mkdir(work)
        with open(os.path.join(work, "where.u"), "w", encoding="utf-8") as script:
            script.write(SCRIPT)
        expected = f"USER\tran from{bin_folder}"
        hosted = run([os.path.join(bin_folder, "quorel2"), "--renderer", "none", "--output", "stdout", "where.u"], work)
        if hosted.returncode != 0 or expected not in hosted.stdout.splitlines():
            failures.append(f"the installed quorel2: exit {hosted.returncode}\n{hosted.stdout}{hosted.stderr}")
        program = os.path.join(bin_folder, "where")
        compiled = run([os.path.join(bin_folder, "quorelc"), "-o", program, "where.u"], work)
        if compiled.returncode != 0:
            failures.append(f"the installed quorelc: exit {compiled.returncode}\n{compiled.stdout}{compiled.stderr}")
        else:
            ran = run([program, "--renderer", "none", "--output", "stdout"], work)
            if ran.returncode != 0 or expected not in ran.stdout.splitlines():
                failures.append(f"the program it compiled: exit {ran.returncode}\n{ran.stdout}{ran.stderr}")
    print("\n".join(failures) if failures else "the installed tree runs and compiles scripts and holds the player")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""cmake --install puts a program and the runtime into one folder that runs from wherever it is moved:
the program installed with the runtime into a fresh prefix, the prefix renamed, the program run from
there prints what SCRIPT.expected says and loads libquorel from its own folder; each ASSET (a path
relative to the program's folder) was installed beside it.

    installed_program.py CMAKE BUILD_DIR PROGRAM SCRIPT [ASSET...]
"""
import importlib.machinery
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
script_test = importlib.machinery.SourceFileLoader("run_script_test",
                                                   os.path.join(TOOLS, "run_script_test")).load_module()


def main():
    cmake, build_dir, program, script = sys.argv[1:5]
    assets = sys.argv[5:]
    with tempfile.TemporaryDirectory() as folder:
        first, moved = os.path.join(folder, "first"), os.path.join(folder, "moved")
        for component in ("quorel_runtime", program):
            installed = subprocess.run([cmake, "--install", build_dir, "--prefix", first, "--component", component],
                                       capture_output=True, text=True, timeout=300)
            if installed.returncode != 0:
                print(installed.stdout + installed.stderr)
                return 1
        os.rename(first, moved)
        found = [os.path.join(root, program) for root, _, names in os.walk(moved) if program in names]
        if len(found) != 1:
            print(f"{program} was not installed once: {found}")
            return 1
        installed_program = found[0]
        missing = [asset for asset in assets
                   if not os.path.isfile(os.path.join(os.path.dirname(installed_program), asset))]
        if missing:
            print(f"assets not installed beside the program: {missing}")
            return 1
        lines, exit_code, args, _ = script_test.read_expected(script)
        script_test.ENVIRONMENT["LD_DEBUG"] = "libs"
        ran = script_test.run([installed_program, "--renderer", "none", "--output", "stdout", *args], script)
        library = os.path.join(os.path.dirname(installed_program), "libquorel.so")
        if f"calling init: {library}" not in ran.stderr:
            print(f"libquorel was not loaded from {library}:")
            print("\n".join(line for line in ran.stderr.splitlines() if "libquorel" in line))
            return 1
        script_test.ENVIRONMENT.pop("LD_DEBUG")
        return script_test.compare(lines, exit_code, script_test.printed(ran), ran.returncode, "")


if __name__ == "__main__":
    sys.exit(main())

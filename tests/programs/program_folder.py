#!/usr/bin/env python3
"""SYSTEM.path is the folder of the program file, however the program was started: by its full path,
by a relative path from another folder, or by a bare name found on PATH. The working folder is never
taken for it (the player's programs start their siblings from SYSTEM.path).

    program_folder.py QUOREL2
"""
import os
import subprocess
import sys
import tempfile


def main():
    host = os.path.realpath(sys.argv[1])
    folder_of_host = os.path.dirname(host)
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = os.path.realpath(work)
        with open(os.path.join(work, "where.u"), "w", encoding="utf-8") as script:
            script.write('print "path=", system.path\n')
        env = dict(os.environ, PATH=folder_of_host + os.pathsep + os.environ.get("PATH", ""))
        starts = {"full path": host, "relative path": os.path.relpath(host, work), "bare name on PATH": "quorel2"}
        for name, program in starts.items():
            ran = subprocess.run([program, "--renderer", "none", "--output", "stdout", "where.u"], cwd=work, env=env,
                                 capture_output=True, text=True, timeout=60)
            found = [line.split("path=", 1)[1] for line in ran.stdout.splitlines() if "path=" in line]
            if ran.returncode != 0 or found != [folder_of_host]:
                failures.append(f"{name}: exit {ran.returncode}, path {found}, expected {folder_of_host}\n"
                                f"{ran.stdout}{ran.stderr}")
    print("\n".join(failures) if failures else "SYSTEM.path is the program's folder for every start")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""quorel2 --help (and -h) prints its usage with its own options and every runtime option, ends with
status 0 and runs nothing (in an empty folder, where a start would look for start.u).

    quorel2_help.py QUOREL2
"""
import subprocess
import sys
import tempfile

WANTED = ["usage: quorel2", "-I DIR", "--depfile FILE", "--depfile-target NAME", "--help",
          "--renderer VALUE", "--output VALUE", "--compile VALUE", "--show-std-lib"]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for switch in ("--help", "-h"):
            ran = subprocess.run([sys.argv[1], "--renderer", "none", switch], capture_output=True, text=True,
                                 timeout=60, cwd=folder)
            missing = [text for text in WANTED if text not in ran.stdout]
            if ran.returncode != 0 or missing or ran.stderr.strip():
                failures.append(f"{switch}: exit {ran.returncode}, missing {missing}\n{ran.stdout}{ran.stderr}")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the development host with each case's arguments in a scratch folder holding a good and a bad
script, and checks its exit status and that its standard output holds the expected texts."""
import os
import subprocess
import sys
import tempfile

CASES = [
    # arguments, exit status (None: any non-zero), texts the output must hold
    (["--show-std-lib"], 0, ["define bone\n", "define object\n", "\nend\n"]),
    (["--renderer", "none", "--output", "stdout", "game.u"], 0,
     ["INFO\tquorel2 version unknown\n", "USER\tgame 1\n"]),
    (["--only-ast", "--output", "stdout", "game.u"], 0, ["DEBUG1\t; TOK_STATEMENTS\n", "DEBUG1\t;          1\n"]),
    (["--only-ast", "--output", "stdout", "missing.u"], 1, ["ERROR\tfile 'missing.u' not found.\n"]),
    # show-ast prints the tree and goes on: the program runs, or its load fails as without it.
    (["--show-ast", "--renderer", "none", "--output", "stdout", "game.u"], 0,
     ["DEBUG1\t; TOK_STATEMENTS\n", "USER\tgame 1\n"]),
    (["--show-ast", "--output", "stdout", "missing.u"], None, ["ERROR\tfile 'missing.u' not found.\n"]),
    (["--show-ast", "--output", "stdout", "bad.u"], None, ["error(s) detected, can't execute\n"]),
    # Compile mode ends successfully when the bitcode was written, and not when nothing could be.
    (["--renderer", "none", "--output", "stdout", "--compile", "game.bc", "game.u"], 0, []),
    (["--renderer", "none", "--output", "stdout", "--compile", "bad.bc", "bad.u"], None,
     ["error(s) detected, can't execute\n"]),
]


def main():
    host = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "game.u"), "w") as f:
            f.write("int32 x = 1\nprint \"game \", x\n")
        with open(os.path.join(folder, "bad.u"), "w") as f:
            f.write("int32 x = = \n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
        for args, status, texts in CASES:
            run = subprocess.run([host, *args], capture_output=True, text=True, timeout=60, env=env, cwd=folder)
            ok_status = run.returncode != 0 if status is None else run.returncode == status
            missing = [t for t in texts if t not in run.stdout]
            if "--compile" in args:
                written = os.path.isfile(os.path.join(folder, args[args.index("--compile") + 1]))
                if written != (status == 0):
                    missing.append("the bitcode file written" if status == 0 else "no bitcode file")
            if not ok_status or missing:
                failures += 1
                print(f"FAIL: quorel2 {' '.join(args)}: exit {run.returncode}, missing {missing!r}")
                print(run.stdout[:2000])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP end a program as closing its window does: its on_quit runs once, a line
says which signal came, and the program ends with status 0. A second signal ends a program whose quit
does not come to an end at once, killed by that signal. A program without event loop (--renderer none)
is told by session_ending() and stops at its own check.

    session_end.py QUOREL2

The script runs from source under the null renderer (event loop, no window) in a private
XDG_RUNTIME_DIR; the test waits for printed lines, never for a fixed time.
"""
import os
import signal
import subprocess
import sys
import tempfile

import script_folder

SCRIPT = """method on_load()
  print "ready"
end

method on_quit()
  print "quit ran"
  int waited = 0
  loop waited < 600 and io.file_exists("stuck.txt")
    sleep(100)
    waited++
  end
end
"""

# A batch program: its main works until session_ending() says to stop (a minute at most).
BATCH_SCRIPT = """print "ready"
int waited = 0
loop waited < 600 and !session_ending()
  sleep(100)
  waited++
end
print "stopped at a check"
"""


def start(quorel2, folder, env, renderer="null", script="program.u"):
    return subprocess.Popen([quorel2, "--renderer", renderer, "--output", "stdout", script], cwd=folder, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def wait_for(process, wanted):
    seen = []
    for line in process.stdout:
        seen.append(line)
        if line.rstrip("\n").endswith(wanted):
            return seen
    return seen


def run_case(quorel2, folder, env, signals, stuck):
    stuck_file = os.path.join(folder, "stuck.txt")
    if stuck:
        open(stuck_file, "w").close()
    elif os.path.exists(stuck_file):
        os.remove(stuck_file)
    process = start(quorel2, folder, env)
    seen = wait_for(process, "\tready")
    process.send_signal(signals[0])
    if len(signals) > 1:
        seen += wait_for(process, "\tquit ran")
        process.send_signal(signals[1])
    try:
        rest, _ = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        rest, _ = process.communicate()
        return None, "".join(seen) + rest + "\n(still running after 30 s)"
    return process.returncode, "".join(seen) + rest


def main():
    quorel2 = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        env = script_folder.prepare(folder, {"program.u": SCRIPT, "batch.u": BATCH_SCRIPT})
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            status, output = run_case(quorel2, folder, env, [number], stuck=False)
            if status != 0 or output.count("\tquit ran") != 1 or f"Signal {int(number)}:" not in output:
                failures.append(f"{number.name}: status {status}, expected 0 with one quit and its line:\n{output}")
        status, output = run_case(quorel2, folder, env, [signal.SIGTERM, signal.SIGTERM], stuck=True)
        if status != -signal.SIGTERM:
            failures.append(f"a second SIGTERM during a stuck quit: status {status}, expected killed:\n{output}")
        batch = start(quorel2, folder, env, renderer="none", script="batch.u")
        seen = wait_for(batch, "\tready")
        batch.send_signal(signal.SIGTERM)
        rest, _ = batch.communicate(timeout=90)
        if batch.returncode != 0 or "\tstopped at a check" not in rest:
            failures.append(f"a batch program: status {batch.returncode}, expected 0 after its check:\n{''.join(seen)}{rest}")
    print("\n".join(failures) if failures else "each signal quits once; a second one ends the program at once")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

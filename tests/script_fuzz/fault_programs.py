#!/usr/bin/env python3
"""Runs a few thousand generated small script programs that mix null object references, fixed-array
indexes (in and out of range, one and two dimensions) and integer divisions and remainders (by 0, by
-1, of the most negative value), and checks that the runtime neither crashes nor prints anything but
what the language's rules give.

    fault_programs.py HOST [--programs N] [--seed S]

Each program is a method of one object; the script runs half of them by name from main and the
other half from its on_load handler, which the null renderer delivers in a frame. A program that
reads or writes through a null reference ends there with the fault report naming that line; every
other statement's effect is predicted here and compared line by line. The script prints "done" at
the end; the process must still be running then (the null renderer keeps it in its frame loop), and
is then stopped.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

INT_MIN, INT_MAX = -2**31, 2**31 - 1
CONSTANTS = [0, 1, -1, 2, -2, 3, 7, -7, 100, INT_MIN, INT_MAX, INT_MIN + 1]
VARIABLES = ["v0", "v1", "v2", "v3"]
ARRAY = 4              # int a[4]
GRID = (2, 3)          # int g[2][3]
PROGRAMS_PER_FILE = 250


def wrap32(n):
    return (n + 2**31) % 2**32 - 2**31


def divide(x, y, remainder):
    """The language's integer / and %: by 0 gives 0; otherwise truncated toward zero, wrapping."""
    if y == 0:
        return 0
    q = abs(x) // abs(y)
    if (x < 0) != (y < 0):
        q = -q
    return wrap32(x - q * y) if remainder else wrap32(q)


class BoundsWarning:
    """The warning of an index out of range on a body line; its text names the line, known once the
    program has its place in the file (see script_of)."""

    def __init__(self, index):
        self.index = index


class Program:
    """One generated method body with the output it must give."""

    def bounds_warning(self):
        """The warning of the body line just added."""
        return BoundsWarning(len(self.lines) - 1)

    def __init__(self, rng, number):
        self.name = f"p{number}"
        self.lines = []
        self.expected = []
        self.fault_index = None  # the body line that reads or writes through the null reference
        values = {v: 0 for v in VARIABLES}
        array = [0] * ARRAY
        grid = [[0] * GRID[1] for _ in range(GRID[0])]
        self.lines += [f"int {v} = 0" for v in VARIABLES]
        self.lines += [f"int a[{ARRAY}]", f"int g[{GRID[0]}][{GRID[1]}]", "thing nobody"]

        def index_value():
            return rng.choice([0, 1, 2, 3, 4, -1, 5, 100000, -100000, 1, 2])

        for _ in range(rng.randint(3, 9)):
            kind = rng.randrange(9)
            target = rng.choice(VARIABLES)
            if kind == 0:
                k = rng.choice(CONSTANTS)
                # The literal of the most negative value is written as a difference (a plain
                # literal is unsigned and its negation would be a 64-bit value).
                literal = f"{k}" if k != INT_MIN else "-2147483647 - 1"
                self.lines.append(f"{target} = {literal}")
                values[target] = k
            elif kind in (1, 2):
                x, y = rng.choice(VARIABLES), rng.choice(VARIABLES)
                op = "/" if kind == 1 else "%"
                self.lines.append(f"{target} = {x} {op} {y}")
                values[target] = divide(values[x], values[y], kind == 2)
            elif kind == 3:
                index_var = rng.choice(VARIABLES)
                i = index_value()
                self.lines.append(f"{index_var} = {i}")
                values[index_var] = i
                source = rng.choice(VARIABLES)
                self.lines.append(f"a[{index_var}] = {source}")
                if 0 <= i < ARRAY:
                    array[i] = values[source]
                else:
                    self.expected.append(self.bounds_warning())
            elif kind == 4:
                i = index_value()
                self.lines.append(f"{target} = a[{i}]")
                if 0 <= i < ARRAY:
                    values[target] = array[i]
                else:
                    self.expected.append(self.bounds_warning())
                    values[target] = 0
            elif kind == 5:
                i, j = index_value() % 4 - 1, index_value() % 5 - 1
                source = rng.choice(VARIABLES)
                self.lines.append(f"g[{i}][{j}] = {source}")
                inside_i, inside_j = 0 <= i < GRID[0], 0 <= j < GRID[1]
                # Each dimension is checked where it is indexed.
                self.expected += [self.bounds_warning()] * ((not inside_i) + (not inside_j))
                if inside_i and inside_j:
                    grid[i][j] = values[source]
            elif kind == 6:
                i, j = index_value() % 4 - 1, index_value() % 5 - 1
                self.lines.append(f"{target} = g[{i}][{j}]")
                inside_i, inside_j = 0 <= i < GRID[0], 0 <= j < GRID[1]
                self.expected += [self.bounds_warning()] * ((not inside_i) + (not inside_j))
                values[target] = grid[i][j] if inside_i and inside_j else 0
            elif kind == 7:
                self.lines.append(f'print "{self.name} ", {target}, " ", a[0] + a[3], " ", g[1][2]')
                self.expected.append(f"USER\t{self.name} {values[target]} {wrap32(array[0] + array[3])} {grid[1][2]}")
            elif kind == 8 and rng.random() < 0.3:
                # Through a null reference: the program ends here, and the report names the line
                # (known once the program has its place in the file, see script_of).
                self.fault_index = len(self.lines)
                if rng.random() < 0.5:
                    self.lines.append(f"{target} = nobody.size")
                else:
                    self.lines.append(f"nobody.size = {target}")
                # The value is printed: a read whose value is never used is optimised away.
                self.lines.append(f'print "{self.name} not reached ", {target}')
                self.expected.append(None)
                return
        self.lines.append(f'print "{self.name} end ", v0, " ", v1, " ", v2, " ", v3')
        self.expected.append(f"USER\t{self.name} end {values['v0']} {values['v1']} {values['v2']} {values['v3']}")


def script_of(programs, path):
    """The script text of programs, to be saved as path; completes the fault reports and index
    warnings they expect (the main script is named by its file name)."""
    name = os.path.basename(path)
    out = ["define object thing", "  property int size = 3", "end", "define object program_runner"]
    for p in programs:
        out.append(f"  method {p.name}()")
        if p.fault_index is not None:
            line = len(out) + 1 + p.fault_index
            p.expected[-1] = f"ERROR\tRuntime exception caught while executing '{p.name}(runner)' at {name}({line})"
        first_line = len(out) + 1
        p.expected = [f"WARN\t{name}({first_line + e.index}) : array index out of bounds."
                      if isinstance(e, BoundsWarning) else e for e in p.expected]
        out += ["    " + line for line in p.lines]
        out.append("  end")
    out += ["end", "instance program_runner runner", "end"]
    half = len(programs) // 2
    out += [f"raise runner.{p.name}()" for p in programs[:half]]
    out.append("method on_load()")
    out += [f"  raise runner.{p.name}()" for p in programs[half:]]
    out += ['  print "done"', "end"]
    return "\n".join(out) + "\n"


def run_file(host, folder, index, programs):
    script = os.path.join(folder, f"programs_{index}.u")
    log = os.path.join(folder, f"programs_{index}.log")
    with open(script, "w", encoding="utf-8") as f:
        f.write(script_of(programs, script))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([host, "--renderer", "null", "--output", log, script], cwd=folder, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 120
    lines = []
    while time.monotonic() < deadline:
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                lines = f.read().splitlines()
            if "USER\tdone" in lines:
                break
        if process.poll() is not None:
            break
        time.sleep(0.1)
    status = process.poll()
    if status is None:
        process.send_signal(signal.SIGKILL)
        process.wait()
    expected = [line for p in programs for line in p.expected] + ["USER\tdone"]
    printed = [line for line in lines if line.split("\t")[0] in ("USER", "WARN", "ERROR")]
    if status is not None or printed != expected:
        print(f"--- {script}: process {'ended with ' + str(status) if status is not None else 'still running'}")
        for n, (want, got) in enumerate(zip(expected + [""] * len(printed), printed + [""] * len(expected))):
            if want != got:
                print(f"first difference at line {n}: expected {want!r}, got {got!r}")
                break
        print(process.stderr.read().decode(errors="replace")[-2000:])
        with open(script, encoding="utf-8") as f:
            sys.stdout.write(f.read()[:4000])
        return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("host")
    parser.add_argument("--programs", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=20)
    options = parser.parse_args()
    options.host = os.path.abspath(options.host)
    rng = random.Random(options.seed)
    programs = [Program(rng, n) for n in range(options.programs)]
    ok = True
    with tempfile.TemporaryDirectory() as folder:
        for index, start in enumerate(range(0, len(programs), PROGRAMS_PER_FILE)):
            ok = run_file(options.host, folder, index, programs[start:start + PROGRAMS_PER_FILE]) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

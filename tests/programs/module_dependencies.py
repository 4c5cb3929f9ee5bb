#!/usr/bin/env python3
"""Editing a script module rebuilds exactly the programs whose includes reached it: for each module of
the test programs (tests/CMakeLists.txt), its time is moved forward and a dry run of the build lists the
programs that would be compiled again; the module's time is put back afterwards, so nothing changes.
The dry run reads a copy of the build manifest, which no build statement makes: the manifest itself
would otherwise be checked first (its globs), and a dry run stops at that step.

    module_dependencies.py NINJA BUILD_DIR MODULE_SCRIPTS GENERATOR

Skipped (77) under a generator other than Ninja, and when the programs are not up to date to begin
with (the runtime or a module changed since the last build): then every program would be compiled
again whatever module changed, and the run could tell nothing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

# Per program: the files under MODULE_SCRIPTS it reads (main script, modules its includes reached).
PROGRAMS = {
    "modules_player": ["programs/player.u", "programs/settings.inc", "apps/data/catalog.inc",
                       "apps/data/settings.inc", "apps/common/endpoint.inc", "apps/common/endpoint_once.inc",
                       "programs/only_here.inc"],
    "modules_searched": ["programs/searched.u", "library/shelf.inc", "library/shelf_part.inc",
                         "programs/only_here.inc", "programs/settings.inc"],
}


def rebuilt_after_edit(ninja, build_dir, manifest, module=None):
    """The programs a build would compile again once module changed (with none, as things are)."""
    times = os.stat(module or manifest)
    try:
        if module:
            later = time.time() + 10
            os.utime(module, (later, later))
        result = subprocess.run([ninja, "-C", build_dir, "-f", manifest, "-n",
                                 *(os.path.join("bin", p) for p in PROGRAMS)],
                                capture_output=True, text=True, timeout=120)
    finally:
        if module:
            os.utime(module, ns=(times.st_atime_ns, times.st_mtime_ns))
    return {program for program in PROGRAMS if f"Compiling the script program {program}" in result.stdout}


def main():
    ninja, build_dir, scripts, generator = sys.argv[1:5]
    if "Ninja" not in generator:
        return SKIPPED
    modules = sorted(os.path.relpath(os.path.join(root, name), scripts)
                     for root, _, names in os.walk(scripts) for name in names if name.endswith((".u", ".inc")))
    failures = []
    with tempfile.NamedTemporaryFile(dir=build_dir, prefix="module_dependencies_", suffix=".ninja") as manifest:
        shutil.copyfile(os.path.join(build_dir, "build.ninja"), manifest.name)
        if rebuilt_after_edit(ninja, build_dir, manifest.name):
            print("the programs are not up to date: build them first")
            return SKIPPED
        for module in modules:
            wanted = {program for program, files in PROGRAMS.items() if module in files}
            got = rebuilt_after_edit(ninja, build_dir, manifest.name, os.path.join(scripts, module))
            if got != wanted:
                failures.append(f"{module}: rebuilds {sorted(got)}, should rebuild {sorted(wanted)}")
    print("\n".join(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

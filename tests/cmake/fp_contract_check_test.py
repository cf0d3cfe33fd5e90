#!/usr/bin/env python3
"""The contraction check on small databases: each case's exit code and the line it must print.
Usage: fp_contract_check_test.py CHECKER WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys

ROOT = "/src"
FOLDERS = "scenes;puzzle"
REQUIRED = "scenes/WormMath.cpp"


def entry(path, command=None, arguments=None):
    e = {"directory": "/build/scenes", "file": f"{ROOT}/{path}"}
    if arguments is not None:
        e["arguments"] = arguments
    else:
        e["command"] = command
    return e


def gxx(path, *flags):
    return entry(path, f"/usr/bin/g++ -O2 -Wall {' '.join(flags)} -o x.o -c {ROOT}/{path}")


# name, entries, exit code, a line the output must hold
CASES = [
    ("flag given", [gxx("scenes/WormMath.cpp", "-ffp-contract=off")], 0,
     "krodwell: 1 game sources compiled with -ffp-contract=off"),
    ("flag as an argument list", [entry("scenes/WormMath.cpp", arguments=[
        "clang++", "-ffp-contract=off", "-c", f"{ROOT}/scenes/WormMath.cpp"])], 0,
     "krodwell: 1 game sources compiled with -ffp-contract=off"),
    ("flag missing", [gxx("scenes/WormMath.cpp")], 1,
     "krodwell: scenes/WormMath.cpp: floating point may be contracted (-ffp-contract: default)"),
    ("flag overridden later", [gxx("scenes/WormMath.cpp", "-ffp-contract=off", "-ffp-contract=fast")],
     1, "krodwell: scenes/WormMath.cpp: floating point may be contracted (-ffp-contract: fast)"),
    ("fast math after the flag", [gxx("scenes/WormMath.cpp", "-ffp-contract=off", "-ffast-math")], 1,
     "krodwell: scenes/WormMath.cpp: floating point may be contracted (-ffp-contract: fast)"),
    ("one source of several without it",
     [gxx("scenes/WormMath.cpp", "-ffp-contract=off"), gxx("puzzle/Filling.cpp", "-ffp-contract=on")],
     1, "krodwell: puzzle/Filling.cpp: floating point may be contracted (-ffp-contract: on)"),
    ("sources outside the folders are not the game's",
     [gxx("scenes/WormMath.cpp", "-ffp-contract=off"), gxx("tests/x_test.cpp")], 0,
     "krodwell: 1 game sources compiled with -ffp-contract=off"),
    ("required source absent", [gxx("puzzle/Filling.cpp", "-ffp-contract=off")], 1,
     "krodwell: scenes/WormMath.cpp: no compile command for it in"),
    ("empty database", [], 1, "krodwell: scenes/WormMath.cpp: no compile command for it in"),
]


def main(checker, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = 0
    for name, entries, code, line in CASES:
        database = os.path.join(work, "compile_commands.json")
        with open(database, "w", encoding="utf-8") as f:
            json.dump(entries, f)
        run = subprocess.run([sys.executable, checker, database, ROOT, FOLDERS, REQUIRED],
                             capture_output=True, text=True, check=False)
        if run.returncode != code or not any(l.startswith(line) for l in run.stdout.splitlines()):
            print(f"{name}: exit {run.returncode} (expected {code}), output:\n{run.stdout}{run.stderr}")
            failures += 1
    damaged = os.path.join(work, "damaged.json")
    with open(damaged, "w", encoding="utf-8") as f:
        f.write('[{"file": ')
    run = subprocess.run([sys.executable, checker, damaged, ROOT, FOLDERS, REQUIRED],
                         capture_output=True, text=True, check=False)
    if run.returncode != 1 or "cannot read" not in run.stdout:
        print(f"damaged database: exit {run.returncode}, output:\n{run.stdout}{run.stderr}")
        failures += 1
    shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

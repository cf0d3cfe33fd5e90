#!/usr/bin/env python3
"""Checks a compile_commands.json: every source of the game's folders is compiled with
floating-point contraction off (the last -ffp-contract= is "off", and no -ffast-math or -Ofast
comes after it), and the named sources are among them, so that a database without them fails.

Usage: fp_contract_check.py DATABASE SOURCE_DIR FOLDERS REQUIRED
FOLDERS and REQUIRED are ;-separated paths relative to SOURCE_DIR."""
import json
import os
import shlex
import sys


def contraction(arguments):
    """The contraction mode the arguments leave: off, on, fast, or default."""
    mode = "default"
    for argument in arguments:
        if argument.startswith("-ffp-contract="):
            mode = argument.split("=", 1)[1]
        elif argument in ("-ffast-math", "-Ofast"):
            mode = "fast"
    return mode


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    database, source_dir, folders, required = argv[1:]
    folders = [f.rstrip("/") + "/" for f in folders.split(";") if f]
    missing = {r for r in required.split(";") if r}
    try:
        with open(database, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as error:
        print(f"krodwell: cannot read {database}: {error}")
        return 1
    faults, checked = [], 0
    for entry in entries:
        path = os.path.join(entry.get("directory", ""), entry["file"])
        relative = os.path.relpath(os.path.normpath(path), source_dir)
        if not any(relative.startswith(folder) for folder in folders):
            continue
        arguments = entry.get("arguments") or shlex.split(entry.get("command", ""))
        mode = contraction(arguments)
        if mode != "off":
            faults.append(f"{relative}: floating point may be contracted (-ffp-contract: {mode})")
        checked += 1
        missing.discard(relative)
    for source in sorted(missing):
        faults.append(f"{source}: no compile command for it in {database}")
    for fault in faults:
        print(f"krodwell: {fault}")
    if faults:
        return 1
    print(f"krodwell: {checked} game sources compiled with -ffp-contract=off")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

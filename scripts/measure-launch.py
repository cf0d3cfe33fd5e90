#!/usr/bin/env python3
"""Seconds from the command to the desktop game's first frame: `./play.sh` on a built tree against
the Java host started directly, the two taken in turn so that both see the same machine. Each run
gets a data folder of its own and is ended as soon as the host logs its first frame. Run it under a
display, e.g.:
    xvfb-run -a -s "-screen 0 1000x1400x24" scripts/measure-launch.py [RUNS] [--before REV]
(`./play.sh` must have built build/game once; SDL_VIDEODRIVER=offscreen works without a display.)
--before REV takes REV's play.sh and scripts/common.sh in turn too, on this tree's build.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
args = sys.argv[1:]
before = None
if "--before" in args:
    at = args.index("--before")
    before = args[at + 1]
    del args[at:at + 2]
runs = int(args[0]) if args else 20
build = os.path.join(root, "build", "game")
java = "/usr/lib/jvm/java-17-openjdk-amd64/bin/java"
if not os.access(java, os.X_OK):
    java = shutil.which("java")
window = ["--window", "720x1280"]
commands = {
    "./play.sh": [os.path.join(root, "play.sh")] + window,
    "the host": [java, f"-Djava.library.path={build}/app:{build}/host",
                 f"-Dkrodwell.resources={build}/resources", "-jar",
                 f"{build}/host/krodwell-host.jar"] + window,
}

scratch = tempfile.mkdtemp()
if before:
    # The earlier scripts, pointed at this tree (their own root would be the scratch folder).
    os.makedirs(os.path.join(scratch, "scripts"))
    for name in ["play.sh", "scripts/common.sh"]:
        text = subprocess.run(["git", "-C", root, "show", f"{before}:{name}"], check=True,
                              capture_output=True, text=True).stdout
        line = 'krodwell_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)'
        if name.endswith("common.sh"):
            if line not in text:
                sys.exit(f"{before}:{name} does not find its root as expected")
            text = text.replace(line, f"krodwell_root={root}")
        with open(os.path.join(scratch, name), "w") as f:
            f.write(text)
    os.chmod(os.path.join(scratch, "play.sh"), 0o755)
    commands = {f"{before}'s ./play.sh": [os.path.join(scratch, "play.sh")] + window, **commands}


def first_frame(command):
    home = tempfile.mkdtemp()
    try:
        env = dict(os.environ, HOME=home, XDG_DATA_HOME="")
        start = time.monotonic()
        host = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        seconds = None
        for line in host.stderr:
            if "first frame drawn" in line:
                seconds = time.monotonic() - start
                break
        host.terminate()
        host.communicate()
        if seconds is None:
            sys.exit(f"{command[0]} ended without drawing a frame")
        return seconds
    finally:
        shutil.rmtree(home, ignore_errors=True)


if not os.path.exists(os.path.join(build, "host", "krodwell-host.jar")):
    sys.exit("build/game is not built: run ./play.sh once first")
first_frame(commands["./play.sh"])  # warms the caches (and builds anything out of date)
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        times[name].append(first_frame(command))
shutil.rmtree(scratch)
width = max(len(name) for name in commands)
for name, values in times.items():
    print(f"{name:{width}} first frame after {statistics.median(values):.3f} s "
          f"(median of {runs}; {min(values):.3f} to {max(values):.3f} s)")
host = statistics.median(times["the host"])
for name, values in times.items():
    if name != "the host":
        print(f"{name} / the host: {statistics.median(values) / host:.2f}")

#!/usr/bin/env python3
"""The desktop game's pacing figures: seconds from the command to the first frame, and CPU seconds
per second of play (the whole process: JVM, game, Mesa's rasteriser threads) on the menu and during
a game, in a real paced window. Run it under a display, e.g.:
    xvfb-run -a -s "-screen 0 1000x1400x24" scripts/measure-desktop.py build/plain
"""
import os
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/plain"
window = sys.argv[2] if len(sys.argv) > 2 else "720x1280"
ticks = os.sysconf("SC_CLK_TCK")


def cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks


def run(extra, measure):
    home = tempfile.mkdtemp()
    env = dict(os.environ, HOME=home, XDG_DATA_HOME="")
    command = ["java", "-Xrs", f"-Djava.library.path={build}/app:{build}/host",
               f"-Dkrodwell.resources={build}/resources", "-Dkrodwell.host.open=false",
               "-jar", f"{build}/host/krodwell-host.jar", "--window", window] + extra
    start = time.monotonic()
    host = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    first = None
    for line in host.stderr:
        if "first frame drawn" in line:
            first = time.monotonic() - start
            break
    figures = [first]
    for (begin, end) in measure:
        time.sleep(max(0.0, begin - (time.monotonic() - start)))
        c0, t0 = cpu(host.pid), time.monotonic()
        time.sleep(end - begin)
        figures.append((cpu(host.pid) - c0) / (time.monotonic() - t0))
    host.terminate()
    host.wait()
    return figures


first, menu = run([], [(3.0, 13.0)])
_, game = run(["--autoplay", "RRRRRRRRRRRRRRRRRRRR", "--think", "2.5"], [(4.0, 14.0)])
print(f"window {window}: first frame {first:.2f} s after the command; "
      f"CPU {menu:.3f} s/s on the menu, {game:.3f} s/s during a game")

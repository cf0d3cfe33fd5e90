#!/usr/bin/env python3
"""Checks that a recording holds sound at the moments of the sound events and silence between.

Usage: wave_cues.py RECORDING.wav EVENTS.jsonl
The recording starts when the audio device opens, a little before the game's clock starts, so
the first sound's onset fixes that offset; every cue must then start within a short window of
its event's moment, and the stretch between one cue's end and the next must be quiet.
"""
import json
import struct
import sys

WINDOW = 0.01  # seconds a loudness window
LOUD = 0.02  # RMS (full scale 1) that counts as sound
EARLY, LATE = 0.08, 0.15  # how far a cue may land from its moment
LONGEST_CUE = 0.35  # the longest effect but the game-over ones


def samples(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAVE file")
    at, fmt, body = 12, None, None
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        chunk = data[at + 8:at + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", chunk[:16])
            if fmt[0] == 0xFFFE:  # extensible: the real format is in the sub-format's GUID
                fmt = (struct.unpack("<H", chunk[24:26])[0],) + fmt[1:]
        elif cid == b"data":
            body = chunk
        at += 8 + size + (size & 1)
    if fmt is None or body is None:
        sys.exit(f"{path}: no format or no data")
    tag, channels, rate, _, _, bits = fmt
    if tag == 1 and bits == 16:
        values = [v / 32768 for v in struct.unpack(f"<{len(body) // 2}h", body[:len(body) // 2 * 2])]
    elif tag == 3 and bits == 32:
        values = list(struct.unpack(f"<{len(body) // 4}f", body[:len(body) // 4 * 4]))
    else:
        sys.exit(f"{path}: samples of format {tag} with {bits} bits")
    mono = [sum(values[i:i + channels]) / channels for i in range(0, len(values), channels)]
    return mono, rate


def loudness(mono, rate):
    step = int(rate * WINDOW)
    out = []
    for i in range(0, len(mono) - step + 1, step):
        part = mono[i:i + step]
        out.append((sum(v * v for v in part) / step) ** 0.5)
    return out


def main():
    mono, rate = samples(sys.argv[1])
    cues = [e for e in map(json.loads, open(sys.argv[2])) if e["event"] == "sound"]
    if len(cues) < 2:
        sys.exit("fewer than two sound events")
    level = loudness(mono, rate)
    loud = [i * WINDOW for i, v in enumerate(level) if v > LOUD]
    if not loud:
        sys.exit("the recording is silent")
    offset = loud[0] - cues[0]["t"]

    def heard(start, end):
        return any(start <= t < end for t in loud)

    failures = []
    for k, cue in enumerate(cues):
        at = cue["t"] + offset
        if not heard(at - EARLY, at + LATE):
            failures.append(f"no sound for {cue['cue']} at {cue['t']}")
        if k + 1 < len(cues):
            quiet_from, quiet_to = at + LONGEST_CUE, cues[k + 1]["t"] + offset - EARLY
            if quiet_to > quiet_from and heard(quiet_from, quiet_to):
                failures.append(f"sound between {cue['t'] + LONGEST_CUE} and {cues[k + 1]['t']}")
    end = cues[-1]["t"] + offset + LONGEST_CUE
    if end < len(level) * WINDOW - 0.2 and heard(end, len(level) * WINDOW):
        failures.append("sound after the last cue")
    for failure in failures:
        print(failure)
    print(f"{len(cues)} cues heard at their moments, {offset:.3f} s after the device opened")
    sys.exit(1 if failures else 0)


main()

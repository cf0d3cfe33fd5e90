#!/usr/bin/env python3
"""Checks a letterboxed screenshot against the game drawn alone at its area's size:
letterbox_check.py BOXED.png ALONE.png. The area is centred; the bars beside it must be one
colour down to a row and one colour from there on (the sky's and the soil's, which may be the
same), and the area must hold the lone picture pixel for pixel (a few edge pixels may round the
other way). Prints what it found; exits 1 on a mismatch."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import read_png  # noqa: E402

boxed_w, boxed_h, boxed = read_png(sys.argv[1])
alone_w, alone_h, alone = read_png(sys.argv[2])
problems = []
if alone_h != boxed_h or alone_w > boxed_w:
    problems.append(f"sizes {boxed_w}x{boxed_h} and {alone_w}x{alone_h} do not go together")
else:
    left = (boxed_w - alone_w) // 2
    runs = []  # [colour, first row] of each run of rows whose bars have one colour
    mixed = set()
    differing = 0
    for y in range(boxed_h):
        row = boxed[y]
        colours = {tuple(row[x * 4:x * 4 + 3])
                   for x in list(range(left)) + list(range(left + alone_w, boxed_w))}
        if len(colours) != 1:
            mixed.update(colours)
        elif not runs or runs[-1][0] != next(iter(colours)):
            runs.append([next(iter(colours)), y])
        inside = row[left * 4:(left + alone_w) * 4]
        if inside != alone[y]:
            for x in range(alone_w):
                if inside[x * 4:x * 4 + 3] != alone[y][x * 4:x * 4 + 3]:
                    differing += 1
    told = "; ".join(f"{colour} from row {first}" for colour, first in runs)
    print(f"area {alone_w}x{alone_h} at column {left}; bars {told}; {differing} pixels differ")
    if mixed or not 1 <= len(runs) <= 2:
        problems.append(f"the bars are not one colour above and one below: {runs[:5]}")
    if differing > alone_w * alone_h // 1000:
        problems.append(f"{differing} pixels of the area differ from the game drawn alone")
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)

#!/usr/bin/python3
"""Draws the study charts from krodwell-study tables (JSON lines, one game a line).

  study-charts.py --grid GRID.jsonl --kind "LABEL=TABLE.jsonl" (three times) --out DIR

GRID is a study over --players grid:SxV; each TABLE a study of one kind of player (--players
SKILL,SPEED). Writes study-heatmap.png, study-scores.png, study-difficulty.png and
study-lengths.png into DIR.
"""
import argparse
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

SIZE = (6.0, 3.6)  # inches
DPI = 80
COLOURS = ["#c0392b", "#2471a3", "#1e8449"]


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            try:
                rows.append(json.loads(line))
            except json.JSONDecodeError as error:
                sys.exit(f"study-charts: {path}:{number}: not a JSON line ({error.msg})")
    if not rows:
        sys.exit(f"study-charts: {path}: no rows")
    return rows


def save(figure, folder, name):
    figure.tight_layout()
    figure.savefig(os.path.join(folder, name), dpi=DPI)
    plt.close(figure)


def heatmap(rows, folder):
    skills = sorted({r["skill"] for r in rows})
    speeds = sorted({r["speed"] for r in rows})
    scores = np.full((len(speeds), len(skills)), np.nan)
    for j, speed in enumerate(speeds):
        for i, skill in enumerate(skills):
            cell = [r["score"] for r in rows if r["skill"] == skill and r["speed"] == speed]
            if cell:
                scores[j, i] = np.mean(cell)
    figure, axes = plt.subplots(figsize=(6.0, 4.2))
    image = axes.imshow(scores, origin="lower", aspect="auto", cmap="viridis",
                        extent=(-0.5, len(skills) - 0.5, -0.5, len(speeds) - 0.5))
    for j in range(len(speeds)):
        for i in range(len(skills)):
            if not np.isnan(scores[j, i]):
                value = scores[j, i]
                axes.text(i, j, f"{value:.0f}", ha="center", va="center", fontsize=6,
                          color="white" if value < np.nanmax(scores) * 0.6 else "black")
    axes.set_xticks(range(len(skills)), [f"{s:g}" for s in skills], fontsize=7)
    axes.set_yticks(range(len(speeds)), [f"{s:g}" for s in speeds], fontsize=7)
    axes.set_xlabel("skill")
    axes.set_ylabel("speed")
    per_cell = len(rows) / (len(skills) * len(speeds))
    axes.set_title(f"Mean score ({per_cell:.0f} games a cell)", fontsize=10)
    figure.colorbar(image, ax=axes, label="score")
    save(figure, folder, "study-heatmap.png")


def scores(kinds, folder):
    figure, axes = plt.subplots(figsize=SIZE)
    top = max(max(r["score"] for r in rows) for _, rows in kinds)
    bins = np.arange(0, top + 3, max(1, (top + 2) // 40))
    for (label, rows), colour in zip(kinds, COLOURS):
        values = [r["score"] for r in rows]
        axes.hist(values, bins=bins, histtype="step", linewidth=1.6, color=colour,
                  label=f"{label}: median {np.median(values):.0f}")
    axes.set_xlabel("score (right answers)")
    axes.set_ylabel("games")
    axes.set_title("Scores of three kinds of player", fontsize=10)
    axes.legend(fontsize=7)
    save(figure, folder, "study-scores.png")


def highest_by(row, t):
    """The highest category asked by game time t, or None once the game is over."""
    if t > row["length"]:
        return None
    return sum(1 for at in row["reached"] if at <= t) - 1


def difficulty(kinds, folder):
    longest = max(max(r["length"] for r in rows) for _, rows in kinds)
    times = np.arange(0.0, longest + 1.0, 1.0)
    figure, panels = plt.subplots(1, len(kinds), figsize=(7.5, 2.9), sharex=True, sharey=True,
                                  squeeze=False)
    for axes, (label, rows), colour in zip(panels[0], kinds, COLOURS):
        shown, low, mid, high = [], [], [], []
        for t in times:
            running = [h for h in (highest_by(r, t) for r in rows) if h is not None]
            if len(running) < len(rows) / 4:
                break  # too few games left to speak for the kind
            q1, q2, q3 = np.percentile(running, [25, 50, 75])
            shown.append(t)
            low.append(q1)
            mid.append(q2)
            high.append(q3)
        axes.fill_between(shown, low, high, color=colour, alpha=0.25, linewidth=0, step="post",
                          label="quartiles")
        axes.step(shown, mid, where="post", color=colour, linewidth=1.6, label="median")
        axes.set_title(label, fontsize=8)
        axes.set_xlabel("game time (virtual s)", fontsize=8)
        axes.tick_params(labelsize=7)
        axes.grid(axis="y", linewidth=0.3)
    panels[0][0].set_ylabel("highest category asked", fontsize=8)
    panels[0][0].set_yticks(range(8))
    panels[0][0].legend(fontsize=7, loc="upper left")
    figure.suptitle("Difficulty reached over game time, of the games still running "
                    "(while a quarter are)", fontsize=9)
    save(figure, folder, "study-difficulty.png")


def lengths(rows, folder):
    values = [r["length"] for r in rows]
    figure, axes = plt.subplots(figsize=SIZE)
    axes.hist(values, bins=60, color="#5d6d7e")
    axes.axvline(77.4, color="#c0392b", linewidth=1, linestyle="--")
    axes.text(77.4, axes.get_ylim()[1] * 0.9, " no answers: 77.4 s", color="#c0392b", fontsize=7)
    axes.set_xlabel("game length (virtual seconds)")
    axes.set_ylabel("games")
    axes.set_title(f"Game lengths of {len(values)} games over the grid of players "
                   f"(median {np.median(values):.0f} s)", fontsize=9)
    save(figure, folder, "study-lengths.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--grid", required=True)
    parser.add_argument("--kind", action="append", required=True, metavar="LABEL=TABLE")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    kinds = []
    for kind in args.kind:
        label, sep, path = kind.partition("=")
        if not sep or not label or not path:
            sys.exit(f"study-charts: --kind wants LABEL=TABLE, not {kind!r}")
        kinds.append((label, read_table(path)))
    if len(kinds) > len(COLOURS):
        sys.exit(f"study-charts: at most {len(COLOURS)} kinds")
    grid = read_table(args.grid)
    os.makedirs(args.out, exist_ok=True)
    heatmap(grid, args.out)
    scores(kinds, args.out)
    difficulty(kinds, args.out)
    lengths(grid, args.out)


if __name__ == "__main__":
    main()

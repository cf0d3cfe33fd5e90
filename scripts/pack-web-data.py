#!/usr/bin/env python3
"""Packs the page's art: one data package per screen tier's resource folder, holding that folder
and the fonts (not the desktop's icons, nor the sounds, which the page makes itself), every PNG
recompressed losslessly by optipng.
The same tree gives the same bytes every time. The format is platform/web/DataPackage.hpp's.
    scripts/pack-web-data.py RESOURCES OUTDIR [--jobs N]
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

FOLDERS = ["480X320_KT", "1280X720_KT"]  # the tiers' folders, one package each
SHARED = ["fonts"]  # in every package


def files_under(root, folder):
    found = []
    for base, dirs, names in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for name in sorted(names):
            if not name.startswith("."):
                found.append(os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/"))
    if not found:
        sys.exit(f"pack-web-data: {os.path.join(root, folder)} has no files")
    return found


def recompress(source, target):
    # -o2: what higher levels gain here is a few bytes for many times the time. No -strip, so
    # nothing the picture says besides its pixels is lost either.
    subprocess.run(["optipng", "-quiet", "-o2", "-out", target, source], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("resources")
    parser.add_argument("outdir")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    if shutil.which("optipng") is None:
        sys.exit("pack-web-data: optipng is missing (Debian's package optipng)")

    packages = {folder: sorted(files_under(args.resources, folder) +
                               [f for shared in SHARED for f in files_under(args.resources, shared)])
                for folder in FOLDERS}
    os.makedirs(args.outdir, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=args.outdir) as scratch:
        # Each picture once, though the fonts are in every package.
        pictures = sorted({f for files in packages.values() for f in files if f.endswith(".png")})
        small = {f: os.path.join(scratch, f.replace("/", "_")) for f in pictures}
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            for done in [pool.submit(recompress, os.path.join(args.resources, f), small[f])
                         for f in pictures]:
                done.result()
        for folder, files in packages.items():
            contents = []
            for f in files:
                with open(small.get(f, os.path.join(args.resources, f)), "rb") as stream:
                    contents.append(stream.read())
            index = ["krodwell-data 1"] + [f"{f} {len(c)}" for f, c in zip(files, contents)]
            name = os.path.join(args.outdir, f"krodwell-{folder}.data")
            with open(name + ".part", "wb") as out:
                out.write(("\n".join(index + ["end"]) + "\n").encode("ascii"))
                for content in contents:
                    out.write(content)
            os.replace(name + ".part", name)


if __name__ == "__main__":
    main()

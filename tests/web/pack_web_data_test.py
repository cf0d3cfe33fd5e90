#!/usr/bin/python3
"""The page's data packages from the real resource tree: one per tier's folder with the fonts and
nothing else, every picture decoding to the very pixels of the tree's, every other
file byte for byte, and the same bytes from a second packing.
    pack_web_data_test.py RESOURCES PACKER SCRATCH
"""
import io
import os
import shutil
import subprocess
import sys

from PIL import Image

resources, packer, scratch = sys.argv[1:4]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read_package(path):
    with open(path, "rb") as f:
        data = f.read()
    lines = []
    at = 0
    while True:
        end = data.index(b"\n", at)
        lines.append(data[at:end].decode("ascii"))
        at = end + 1
        if lines[-1] == "end":
            break
    assert lines[0] == "krodwell-data 1", lines[0]
    files = {}
    for line in lines[1:-1]:
        name, size = line.rsplit(" ", 1)
        files[name] = data[at:at + int(size)]
        at += int(size)
    assert at == len(data), f"{path}: {len(data) - at} bytes after the last file"
    return files


def tree(*folders):
    found = set()
    for folder in folders:
        for base, _, names in os.walk(os.path.join(resources, folder)):
            found |= {os.path.relpath(os.path.join(base, n), resources) for n in names}
    return found


def pixels(data):
    picture = Image.open(io.BytesIO(data))
    return picture.size, picture.convert("RGBA").tobytes()


shutil.rmtree(scratch, ignore_errors=True)
for run in ["first", "second"]:
    subprocess.run([packer, resources, os.path.join(scratch, run), "--jobs", "4"], check=True)

for folder in ["480X320_KT", "1280X720_KT"]:
    name = f"krodwell-{folder}.data"
    with open(os.path.join(scratch, "first", name), "rb") as a, \
            open(os.path.join(scratch, "second", name), "rb") as b:
        check(a.read() == b.read(), f"{name}: a second packing gave other bytes")
    files = read_package(os.path.join(scratch, "first", name))
    check(set(files) == tree(folder, "fonts"),
          f"{name}: holds {sorted(set(files) ^ tree(folder, 'fonts'))} wrongly")
    packed = original = 0
    for path, content in files.items():
        with open(os.path.join(resources, path), "rb") as f:
            source = f.read()
        packed += len(content)
        original += len(source)
        if path.endswith(".png"):
            check(pixels(content) == pixels(source), f"{name}: {path} decodes to other pixels")
            check(len(content) <= len(source), f"{name}: {path} grew")
        else:
            check(content == source, f"{name}: {path} is not the tree's")
    # The pictures are most of it, and the generator's come out a quarter smaller and more.
    check(packed < original * 0.8, f"{name}: {packed} bytes against the tree's {original}")
    print(f"{name}: {len(files)} files, {packed} bytes (the tree's: {original})")

shutil.rmtree(scratch, ignore_errors=True)
for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)

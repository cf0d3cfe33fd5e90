#!/usr/bin/env python3
"""Writes the page's service worker for one built site: every file of the site is listed, and
the cache is named after a hash of them all, so that each build is one release.

usage: seal-site.py SITE TEMPLATE   (writes SITE/sw.js from TEMPLATE)
"""
import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, template = sys.argv[1], sys.argv[2]
    files = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path != "sw.js":
                files.append(path)
    files.sort()
    if "index.html" not in files:
        print(f"seal-site: {site} has no index.html", file=sys.stderr)
        return 1
    digest = hashlib.sha256()
    for path in files:
        with open(os.path.join(site, path), "rb") as f:
            data = f.read()
        digest.update(f"{path}\0{len(data)}\0".encode())
        digest.update(data)
    release = digest.hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if "@RELEASE@" not in text or "@FILES@" not in text:
        print(f"seal-site: {template} lacks @RELEASE@ or @FILES@", file=sys.stderr)
        return 1
    # The scope itself stands for index.html (the page is opened as the folder, with a query).
    text = text.replace("@RELEASE@", release).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)
    print(release)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Writes the site's service worker: the build's name, a digest of every
file, and the files to keep for playing offline.

    offline.py TEMPLATE SITE
"""
import hashlib
import json
import sys
from pathlib import Path


def main(template, site):
    site = Path(site)
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    text = Path(template).read_text()
    text = text.replace("@BUILD@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    (site / "sw.js").write_text(text)


if __name__ == "__main__":
    main(*sys.argv[1:])

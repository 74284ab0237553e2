#!/usr/bin/python3
"""Writes each page's Content-Security-Policy: its own inline scripts and
stylesheet by their digests, nothing from elsewhere, WebAssembly allowed.

    policy.py PAGE...
"""
import base64
import hashlib
import re
import sys
from pathlib import Path

MARKER = "@POLICY@"


def digests(html, tag):
    """The digest of each inline element `tag` (those without src), as the
    browser reads its text."""
    found = re.findall(r"<%s>(.*?)</%s>" % (tag, tag), html, re.S)
    return " ".join("'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
                    for text in found)


def policy(html):
    return "; ".join([
        "default-src 'self'",
        # rivanelle.js is the page's own; the module needs no eval but WebAssembly's.
        "script-src 'self' 'wasm-unsafe-eval' " + digests(html, "script"),
        "style-src " + digests(html, "style"),
        # The board's first pictures and the favicon are in the page.
        "img-src 'self' data:",
        "font-src 'self'",
        "connect-src 'self'",
        "manifest-src 'self'",
        "worker-src 'self'",
        "object-src 'none'",
        "base-uri 'none'",
        "form-action 'none'",
    ])


def main(pages):
    for page in map(Path, pages):
        html = page.read_text(encoding="utf-8")
        if html.count(MARKER) != 1:
            sys.exit("policy.py: %s has %d %s" % (page, html.count(MARKER), MARKER))
        page.write_text(html.replace(MARKER, policy(html)), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/python3
"""The site served as a static host serves it, for the bench: text
compressed (brotli, else gzip) when the browser accepts it, every file with a
validator and a short freshness, a 304 when the browser's copy is current.

    host.py SITE [PORT]     serves until stopped; or, from Python, Host(SITE)
"""
import email.utils
import functools
import gzip
import hashlib
import http.server
import os
import sys
from pathlib import Path

import brotli

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
         ".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".svg": "image/svg+xml", ".png": "image/png", ".jpg": "image/jpeg", ".gif": "image/gif",
         ".woff2": "font/woff2", ".ico": "image/x-icon"}
# Already compressed: sent as they are.
PACKED = {".png", ".jpg", ".gif", ".woff2"}
# As many hosts do for files whose names do not change with each build:
# kept ten minutes, then asked again with the validator.
FRESH = "max-age=600"


class _File:
    def __init__(self, path):
        data = path.read_bytes()
        self.type = TYPES.get(path.suffix, "application/octet-stream")
        self.etag = '"%s"' % hashlib.sha256(data).hexdigest()[:20]
        self.modified = email.utils.formatdate(path.stat().st_mtime, usegmt=True)
        self.bodies = {"identity": data}
        if path.suffix not in PACKED:
            self.bodies["br"] = brotli.compress(data, quality=11)
            self.bodies["gzip"] = gzip.compress(data, 9)


class _Handler(cdp.Quiet, http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go in two writes: with Nagle's algorithm, the second
    # waited for the browser's delayed acknowledgement, 40 ms at times.
    disable_nagle_algorithm = True

    def __init__(self, *args, files, **kwargs):
        self.files = files
        super().__init__(*args, **kwargs)

    def do_HEAD(self):
        self.do_GET(body=False)

    def do_GET(self, body=True):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = path.lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        file = self.files.get(name)
        if file is None:
            self.send_response(404)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", "9")
            self.end_headers()
            if body:
                self.wfile.write(b"not found")
            return
        common = [("Cache-Control", FRESH), ("ETag", file.etag), ("Last-Modified", file.modified)]
        if len(file.bodies) > 1:
            common.append(("Vary", "Accept-Encoding"))
        if self.headers.get("If-None-Match") == file.etag:
            self.send_response(304)
            for header in common:
                self.send_header(*header)
            self.end_headers()
            return
        accepted = [part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")]
        coding = next((c for c in ("br", "gzip") if c in accepted and c in file.bodies), "identity")
        data = file.bodies[coding]
        self.send_response(200)
        self.send_header("Content-Type", file.type)
        self.send_header("Content-Length", str(len(data)))
        if coding != "identity":
            self.send_header("Content-Encoding", coding)
        for header in common:
            self.send_header(*header)
        self.end_headers()
        if body:
            try:
                self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                pass


class Host(cdp.Serving):
    """SITE on a port of 127.0.0.1 (a free one by default), in a thread."""

    def __init__(self, site, port=0):
        site = Path(site)
        files = {p.relative_to(site).as_posix(): _File(p) for p in site.rglob("*") if p.is_file()}
        super().__init__(functools.partial(_Handler, files=files), port)


if __name__ == "__main__":
    host = Host(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000)
    print(host.url)
    try:
        host.thread.join()
    except KeyboardInterrupt:
        host.close()

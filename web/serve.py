#!/usr/bin/env python3
"""Serves the game's site folder (scripts/web): each file gzip-compressed when the browser takes it (the
.gz beside it that the build wrote), revalidated on every load so a new build is never hidden by a cached
one, with the right type for WebAssembly. Prints the address to open, one per line."""
import argparse
import email.utils
import http.server
import os
import socket
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".data": "application/octet-stream", ".json": "application/json", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        # Nothing of this site is meant to be framed or read by another one.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        gz = path + ".gz"
        use_gz = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz)
        served = gz if use_gz else path
        stat = os.stat(served)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.end_headers()
                    return None
            except (TypeError, ValueError, OverflowError):
                pass
        f = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if use_gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("JD_WEB_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dir", required=True, help="the site folder")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    ap.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"serve: {a.dir} holds no index.html; build the site first (scripts/web --build-only)")
    handler = lambda *args, **kw: Handler(*args, directory=a.dir, **kw)
    try:
        server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    except OSError as e:
        sys.exit(f"serve: cannot listen on {a.host}:{a.port}: {e.strerror}")
    port = server.server_address[1]
    hosts = [a.host]
    if a.host in ("0.0.0.0", ""):
        hosts = ["127.0.0.1"]
        try:  # the address other machines on this network reach this one at
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.connect(("192.0.2.1", 9))
                hosts.append(s.getsockname()[0])
        except OSError:
            pass
    for h in hosts:
        print(f"http://{h}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Serves the page's folder: python3 serve.py SITE [--host ADDR] [--port N].

Each file goes out gzip-compressed when the browser accepts it (compressed once, kept beside the file
as FILE.gz), with the types a browser needs (application/wasm for the module). The loopback by
default; --host 0.0.0.0 opens it to the local network (a phone beside the machine). Port 0 picks a
free one; the address is printed as the first line on standard output.
"""
import argparse
import gzip
import http.server
import mimetypes
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8", ".xml": "text/xml"}
# Already compressed: sent as they are.
STORED = {".png", ".jpg", ".jpeg", ".gif"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        if os.environ.get("QEL_SERVE_LOG"):
            super().log_message(fmt, *args)

    def end_headers(self):
        # The service worker and the page must be asked for again; the rest is versioned by the worker.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def guess_type(self, path):
        ext = os.path.splitext(path)[1].lower()
        return TYPES.get(ext) or mimetypes.guess_type(path)[0] or "application/octet-stream"

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # redirects to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "Not Found")
            return None
        ext = os.path.splitext(path)[1].lower()
        body = path
        encoded = False
        if ext not in STORED and "gzip" in self.headers.get("Accept-Encoding", ""):
            packed = path + ".gz"
            if not os.path.exists(packed) or os.path.getmtime(packed) < os.path.getmtime(path):
                # Requests are served on threads of their own: each compresses into a file of its own.
                temporary = f"{packed}.{threading.get_ident()}.tmp"
                with open(path, "rb") as src, gzip.open(temporary, "wb", compresslevel=9) as dst:
                    dst.write(src.read())
                os.replace(temporary, packed)
            body, encoded = packed, True
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoded:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f


def main():
    parser = argparse.ArgumentParser(description="Serves the game's page.")
    parser.add_argument("site")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"serve.py: no page in {args.site} (run scripts/web first)", file=sys.stderr)
        return 2
    handler = lambda *a, **k: Handler(*a, directory=args.site, **k)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as e:
        print(f"serve.py: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 2
    host, port = server.server_address[:2]
    print(f"http://{'localhost' if host == '127.0.0.1' else host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A development server for the web build, sending what a real static host sends.

  - NAME.br or NAME.gz in place of NAME, with Content-Encoding, when the
    request accepts it and the build made one (tools/web-site/make_site.py);
    Vary: Accept-Encoding
  - validators (ETag from the file's size and time, Last-Modified) and 304
    Not Modified for a request that has them
  - Cache-Control: a year, immutable, for a file whose name carries a hash of
    its bytes (simit.0123456789.wasm); no-cache (ask every time, a 304 when
    unchanged) for the rest: the page, the service worker, settings.txt
  - the right types, application/wasm among them (streaming compilation)

Python's standard library only.

    python3 web_server.py --dir build/web --port 8080 [--address 127.0.0.1]
"""
import argparse
import email.utils
import errno
import os
import re
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".png": "image/png", ".jpg": "image/jpeg",
    ".txt": "text/plain; charset=utf-8", ".pack": "application/octet-stream",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")


class Handler(BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("web: %s\n" % (fmt % args))

    def log_request(self, code="-", size="-"):
        # One line a reply: the path, its status, the body's bytes as sent, the time (for benchmarks).
        path = urlsplit(self.path).path
        sys.stderr.write("web: %s %s %s %s %.3f\n" % (self.command, path, code, size, time.time()))
        sys.stderr.flush()

    def do_HEAD(self):
        self.serve(body=False)

    def do_GET(self):
        self.serve(body=True)

    def serve(self, body):
        rel = unquote(urlsplit(self.path).path)
        if rel.endswith("/"):
            rel += "index.html"
        root = os.path.realpath(self.root)
        file = os.path.realpath(os.path.join(root, rel.lstrip("/")))
        if not file.startswith(root + os.sep) or not os.path.isfile(file):
            return self.reply(404, b"not found\n", {"Content-Type": "text/plain; charset=utf-8"}, body)
        headers = {
            "Content-Type": TYPES.get(os.path.splitext(file)[1], "application/octet-stream"),
            "Cache-Control": "public, max-age=31536000, immutable" if HASHED.search(file) else "no-cache",
            "Vary": "Accept-Encoding",
        }
        accepted = {p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")}
        sent = file
        for encoding, ext in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(file + ext):
                sent = file + ext
                headers["Content-Encoding"] = encoding
                break
        st = os.stat(sent)
        etag = '"%x-%x%s"' % (st.st_size, int(st.st_mtime_ns // 1000), headers.get("Content-Encoding", ""))
        headers["ETag"] = etag
        headers["Last-Modified"] = email.utils.formatdate(st.st_mtime, usegmt=True)
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            return self.reply(304, b"", headers, False)
        with open(sent, "rb") as f:
            data = f.read()
        self.reply(200, data, headers, body)

    def reply(self, status, data, headers, body):
        self.send_response_only(status)
        self.send_header("Server", self.version_string())
        self.send_header("Date", self.date_time_string())
        self.log_request(status, len(data) if body and status != 304 else 0)
        for k, v in headers.items():
            self.send_header(k, v)
        if status != 304:
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body and status != 304:
            self.wfile.write(data)


def main():
    ap = argparse.ArgumentParser(description="Serves the web build as a static host does.")
    ap.add_argument("--dir", default="build/web", help="the site's folder (default build/web)")
    ap.add_argument("--port", type=int, default=8080, help="the port (default 8080; 0 picks a free one)")
    ap.add_argument("--address", default="127.0.0.1", help="the address to listen on (default 127.0.0.1)")
    a = ap.parse_args()
    Handler.root = a.dir
    try:
        server = ThreadingHTTPServer((a.address, a.port), Handler)
    except OSError as e:
        why = "is in use" if e.errno == errno.EADDRINUSE else "cannot be used ({})".format(e.strerror)
        sys.exit("web: port {} on {} {}; pick another with --port".format(a.port, a.address, why))
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print("web: serving http://{}:{}/ (Ctrl+C stops)".format(host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

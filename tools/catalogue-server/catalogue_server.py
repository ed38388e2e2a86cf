#!/usr/bin/env python3
"""A development catalogue service for the other-games panel.

Serves, from a data folder, the two requests the game makes:

  GET /rawdata                    the catalogue: a JSON array of games, with
                                  "rowid" and "version" as {"$numberInt": "N"}
  GET /image?_id=ID&lang=LANG     a picture: {"$binary": {"base64": B}} where B
                                  is base64 of the base64 of the PNG file
                                  DIR/images/ID_LANG.png

The data folder holds catalogue.json (a list of games with plain numbers, as
in sample/catalogue.json) and images/. Python's standard library only.

Every reply carries the CORS headers the web build needs: the game's page
comes from another origin than this server, and a browser hands the page a
cross-origin reply only when the reply allows it. The catalogue is public,
read-only data fetched without credentials, so any origin may read it.

    python3 catalogue_server.py --port 8765 --data sample
"""
import argparse
import base64
import json
import os
import re
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

# An id or language code we look up as a file name: nothing that could leave the folder.
PLAIN_NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9_.-]*$")


def wrap_number(value):
    return {"$numberInt": str(int(value))}


def catalogue_reply(games):
    """The catalogue in the service's reply format."""
    out = []
    for game in games:
        entry = dict(game)
        for key in ("rowid", "version"):
            if key in entry:
                entry[key] = wrap_number(entry[key])
        out.append(entry)
    return json.dumps(out, ensure_ascii=False).encode("utf-8")


def picture_reply(png_bytes):
    inner = base64.b64encode(png_bytes)
    outer = base64.b64encode(inner).decode("ascii")
    return json.dumps({"$binary": {"base64": outer, "subType": "00"}}).encode("ascii")


class Catalogue:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.lock = threading.Lock()
        self.counts = {}

    def games(self):
        with open(os.path.join(self.folder, "catalogue.json"), encoding="utf-8") as f:
            return json.load(f)

    def picture(self, game_id, lang):
        if not (PLAIN_NAME.match(game_id) and PLAIN_NAME.match(lang)) or ".." in game_id:
            return None
        path = os.path.join(self.folder, "images", "%s_%s.png" % (game_id, lang))
        if not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def count(self, path):
        with self.lock:
            self.counts[path] = self.counts.get(path, 0) + 1
            return self.counts[path]


def make_handler(catalogue, delay_s):
    class Handler(BaseHTTPRequestHandler):
        server_version = "catalogue-server/1"

        def send_cors(self):
            self.send_header("Access-Control-Allow-Origin", "*")
            self.send_header("Access-Control-Allow-Methods", "GET, OPTIONS")
            self.send_header("Access-Control-Max-Age", "86400")

        def send(self, status, body, kind="application/json; charset=utf-8"):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_cors()
            self.end_headers()
            self.wfile.write(body)

        def do_OPTIONS(self):
            # A browser's preflight: GET is allowed, and whatever plain headers it asks for.
            self.send_response(204)
            self.send_cors()
            asked = self.headers.get("Access-Control-Request-Headers")
            if asked:
                self.send_header("Access-Control-Allow-Headers", asked)
            self.send_header("Content-Length", "0")
            self.end_headers()

        def do_GET(self):
            if delay_s:
                time.sleep(delay_s)
            url = urlsplit(self.path)
            n = catalogue.count(url.path)
            if url.path == "/rawdata":
                try:
                    body = catalogue_reply(catalogue.games())
                except (OSError, ValueError) as e:
                    self.send(500, ("cannot read the catalogue: %s" % e).encode(), "text/plain")
                    return
                self.send(200, body)
            elif url.path == "/image":
                query = parse_qs(url.query)
                game_id = query.get("_id", [""])[0]
                lang = query.get("lang", [""])[0]
                png = catalogue.picture(game_id, lang)
                if png is None:
                    self.send(404, b"no such picture", "text/plain")
                    return
                self.send(200, picture_reply(png))
            else:
                self.send(404, b"not found", "text/plain")
                return
            sys.stderr.write("%s #%d\n" % (url.path, n))

        def log_message(self, fmt, *args):
            sys.stderr.write("%s - %s\n" % (self.address_string(), fmt % args))

    return Handler


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Development catalogue service for the other-games panel.")
    ap.add_argument("--port", type=int, default=8765, help="port on 127.0.0.1 (0: any free one)")
    ap.add_argument("--data", default=os.path.join(here, "sample"), help="folder with catalogue.json and images/")
    ap.add_argument("--host", default="127.0.0.1", help="address to listen on (loopback unless told)")
    ap.add_argument("--delay", type=float, default=0, help="seconds to wait before every reply")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.data, "catalogue.json")):
        ap.error("%s has no catalogue.json" % args.data)
    server = ThreadingHTTPServer((args.host, args.port), make_handler(Catalogue(args.data), args.delay))
    print("catalogue on http://%s:%d (data %s)" % (args.host, server.server_address[1], os.path.abspath(args.data)),
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

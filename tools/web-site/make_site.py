#!/usr/bin/env python3
"""Lays out the web build's site: what a static host serves.

From the linked program (simit.js, simit.wasm), the page's folder (web/) and
the baked assets it writes into one folder:

  index.html              the page, with the page script and the build's
                          manifest inside it (no second round trip before
                          the downloads start)
  sw.js                   the service worker, with the same manifest
  simit.<hash>.js/.wasm   the program
  first.<hash>.pack       what the first drawn menu needs (web/first-package.txt)
  later.<hash>.pack       every other asset, streamed behind the menu
  manifest.webmanifest, icons/
  build.json              the manifest again, for tools and tests

Every file whose name carries a hash of its bytes never changes under that
name, so a host may keep it for a year, and an update is never half old, half
new. Beside each file that compresses, NAME.br and NAME.gz hold it
pre-compressed (Brotli at its best level, gzip at 9), for a host that sends
them with Content-Encoding. Files of earlier builds are removed.

A package is "SIMITPK1", the length of a JSON index as four bytes (little
endian), the index ({"files": [[path, bytes], ...]}), then the files' bytes
one after the other.

    make_site.py --link DIR --page web --assets DIR --out DIR
"""
import argparse
import fnmatch
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HASHED = re.compile(r"^(simit|first|later)\.[0-9a-f]{10}\.(js|wasm|pack)(\.br|\.gz)?$")
INCOMPRESSIBLE = (".png", ".jpg", ".ogg")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        if read(path) == data:
            return  # unchanged: keeps its time, so a host's validators stay
    except OSError:
        pass
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


def first_patterns(page):
    patterns = []
    with open(os.path.join(page, "first-package.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                patterns.append(line)
    return patterns


def asset_files(assets):
    found = []
    for root, _, names in os.walk(assets):
        for name in names:
            if name.startswith("."):
                continue
            rel = os.path.relpath(os.path.join(root, name), assets).replace(os.sep, "/")
            found.append(rel)
    return sorted(found)


def pack(assets, files):
    index = json.dumps({"files": [[f, os.path.getsize(os.path.join(assets, f))] for f in files]},
                       separators=(",", ":")).encode("utf-8")
    body = b"".join(read(os.path.join(assets, f)) for f in files)
    return b"SIMITPK1" + len(index).to_bytes(4, "little") + index + body


def compress(path, brotli):
    """Writes NAME.br and NAME.gz beside a file that compresses by a tenth or more."""
    data = read(path)
    made = {}
    if not path.endswith(INCOMPRESSIBLE):
        made[".gz"] = gzip.compress(data, compresslevel=9, mtime=0)
        if brotli:
            made[".br"] = subprocess.run([brotli, "-q", "11", "-c", path], check=True, capture_output=True).stdout
    for ext in (".br", ".gz"):
        if ext in made and len(made[ext]) <= 0.9 * len(data):
            write(path + ext, made[ext])
        elif os.path.exists(path + ext):
            os.remove(path + ext)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--link", required=True, help="folder of the linked simit.js and simit.wasm")
    ap.add_argument("--page", required=True, help="the page's source folder (web/)")
    ap.add_argument("--assets", required=True, help="the baked assets")
    ap.add_argument("--out", required=True, help="the site's folder")
    a = ap.parse_args()
    brotli = shutil.which("brotli")
    if not brotli:
        print("make_site: no brotli program (Debian: brotli); only gzip copies are made", file=sys.stderr)

    os.makedirs(a.out, exist_ok=True)
    patterns = first_patterns(a.page)
    every = asset_files(a.assets)
    first = [f for f in every if any(fnmatch.fnmatchcase(os.path.splitext(f)[0], p) for p in patterns)]
    later = [f for f in every if f not in first]

    hashed = {}
    for kind, data in (("script", read(os.path.join(a.link, "simit.js"))),
                       ("wasm", read(os.path.join(a.link, "simit.wasm"))),
                       ("first", pack(a.assets, first)),
                       ("later", pack(a.assets, later))):
        name = {"script": "simit.{}.js", "wasm": "simit.{}.wasm"}.get(kind, kind + ".{}.pack").format(digest(data))
        write(os.path.join(a.out, name), data)
        hashed[kind] = (name, len(data))

    shell = ["manifest.webmanifest"] + sorted("icons/" + n for n in os.listdir(os.path.join(a.page, "icons")))
    for rel in shell:
        write(os.path.join(a.out, rel), read(os.path.join(a.page, rel)))

    page_script = read(os.path.join(a.page, "page.js")).decode("utf-8")
    version = digest("".join(n for n, _ in hashed.values()).encode() + page_script.encode() +
                     read(os.path.join(a.page, "index.html")) + read(os.path.join(a.page, "sw.js")))
    build = {
        "version": version,
        "script": hashed["script"][0],
        "wasm": hashed["wasm"][0],
        "wasmBytes": hashed["wasm"][1],
        "packages": {
            "first": {"url": hashed["first"][0], "bytes": hashed["first"][1]},
            "later": {"url": hashed["later"][0], "bytes": hashed["later"][1], "files": later},
        },
        # Everything a start needs, for the offline copy (the big icons only an install asks for).
        "files": ["./"] + [hashed[k][0] for k in ("script", "wasm", "first", "later")] +
                 ["manifest.webmanifest", "icons/icon-192.png"],
    }
    manifest = json.dumps(build, separators=(",", ":"))

    html = read(os.path.join(a.page, "index.html")).decode("utf-8")
    tag = '<script src="page.js"></script>'
    if tag not in html:
        sys.exit("make_site: index.html has no " + tag)
    inline = "<script>window.simitBuild = " + manifest + ";</script>\n<script>\n" + page_script + "</script>"
    write(os.path.join(a.out, "index.html"), html.replace(tag, inline).encode("utf-8"))

    worker = read(os.path.join(a.page, "sw.js")).decode("utf-8")
    if "'@BUILD@'" not in worker:
        sys.exit("make_site: sw.js has no '@BUILD@' for the manifest")
    write(os.path.join(a.out, "sw.js"), worker.replace("'@BUILD@'", manifest).encode("utf-8"))
    write(os.path.join(a.out, "build.json"), (manifest + "\n").encode("utf-8"))

    current = {n for n, _ in hashed.values()}
    for name in os.listdir(a.out):
        m = HASHED.match(name)
        if m and name[: len(name) - len(m.group(3) or "")] not in current:
            os.remove(os.path.join(a.out, name))
    for stale in ("simit.js", "simit.wasm", "simit.data", "page.js"):
        for ext in ("", ".br", ".gz"):
            if os.path.exists(os.path.join(a.out, stale + ext)):
                os.remove(os.path.join(a.out, stale + ext))

    for rel in list(current) + ["index.html", "sw.js", "manifest.webmanifest", "build.json"]:
        compress(os.path.join(a.out, rel), brotli)
    print("make_site: {} ({} first, {} later) in {}".format(version, len(first), len(later), a.out))


if __name__ == "__main__":
    main()

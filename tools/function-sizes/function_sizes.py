#!/usr/bin/env python3
"""The largest functions in a source tree, by lines from signature to closing brace.

Reads the function extents Universal Ctags gives (its C++ parser; lambdas are counted
within the function that holds them), so two runs on the same tree agree:

    python3 tools/function-sizes/function_sizes.py [folder=src] [count=15]
"""
import json
import os
import pathlib
import subprocess
import sys


def functions(folder):
    files = sorted(str(p) for p in pathlib.Path(folder).rglob("*") if p.suffix in (".cpp", ".h"))
    out = subprocess.run(
        ["ctags", "--output-format=json", "--fields=+neS", "--c++-kinds=f", "--language-force=C++", "-o", "-"] + files,
        check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get("_type") != "tag" or "end" not in tag or tag["name"].startswith("__anon"):
            continue
        scope = tag.get("scope", "")
        name = (scope.split("::")[-1] + "::" if scope and not scope.startswith("__anon") and tag.get("scopeKind") in ("class", "struct") else "") + tag["name"]
        yield tag["end"] - tag["line"] + 1, os.path.relpath(tag["path"], folder), tag["line"], name


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "src"
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    for lines, path, line, name in sorted(functions(folder), key=lambda f: (-f[0], f[1], f[2]))[:count]:
        print(f"{lines:5d}  {name}  {path}:{line}")


if __name__ == "__main__":
    main()

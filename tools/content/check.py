#!/usr/bin/env python3
"""Proves that assets/ is what the content scripts write: builds everything into a temporary folder and
compares it byte for byte with assets/, and finds files under the folders the scripts own that no script
writes any more. Exit 1 with the differences named; the suite runs it."""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
OWNED = ["templates/hazards", "templates/levels"]  # every file below these comes from a script


def main():
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, JD_CONTENT_OUT=out, PYTHONDONTWRITEBYTECODE="1")
        run = subprocess.run([sys.executable, os.path.join(HERE, "build.py")], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            print("build.py failed:\n" + run.stdout + run.stderr)
            return 1
        written = set()
        for root, _, files in os.walk(out):
            for name in files:
                written.add(os.path.relpath(os.path.join(root, name), out))
        problems = []
        for rel in sorted(written):
            shipped = os.path.join(ASSETS, rel)
            if not os.path.exists(shipped):
                problems.append("assets/%s is missing: the scripts write it" % rel)
            elif not filecmp.cmp(shipped, os.path.join(out, rel), shallow=False):
                problems.append("assets/%s differs from what the scripts write" % rel)
        for folder in OWNED:
            for root, _, files in os.walk(os.path.join(ASSETS, folder)):
                for name in files:
                    rel = os.path.relpath(os.path.join(root, name), ASSETS)
                    if rel not in written:
                        problems.append("assets/%s is written by no script" % rel)
        for p in problems:
            print(p)
        if problems:
            print("run tools/content/build.py and commit what it writes (or edit the script, not the JSON)")
            return 1
        print("assets/ is what tools/content writes: %d files" % len(written))
        return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that every platform header reaches only the platform folder and the C and C++
standard libraries: no JSON, fmt, SDL, Box2D or OpenAL header, and no header of another layer.

Each header is preprocessed alone with -M against the platform's include root; every file it
depends on must lie under src/platform or belong to a package of the compiler or the C
library (asked of dpkg, which knows who installed each file).

Usage: tools/check_platform_headers.py --compiler c++ --root build-test/include-roots/platform
       [--allow src/engine/x.h --extra-root build-test/include-roots/engine]
--allow names a header of another layer that the platform may still include for a while (its
own dependencies are checked like the platform's); --extra-root is where it is found.
Prints one line per stray dependency; exit 1 when there is one, 77 (skipped) without dpkg.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLATFORM = os.path.join(ROOT, "src", "platform")
# The packages of the compiler and the C library: the standard headers and nothing else.
STANDARD_PACKAGES = re.compile(
    r"^(libstdc\+\+-\d+-dev|libc6-dev|linux-libc-dev|libgcc-\d+-dev|gcc-\d+|g\+\+-\d+|"
    r"cpp-\d+|libc\+\+-\d+-dev|libc\+\+abi-\d+-dev|libclang-common-\d+-dev)(:\w+)?$")
SKIPPED = 77


def dependencies(compiler, roots, header):
    """The files `header` includes, directly or not; raises on a compile error."""
    includes = [arg for root in roots for arg in ("-I", os.path.abspath(root))]
    run = subprocess.run([compiler, "-std=c++20", "-x", "c++", "-M", *includes, header],
                         capture_output=True, text=True)
    if run.returncode != 0:
        errors = [line for line in run.stderr.splitlines() if "error:" in line]
        raise RuntimeError(errors[0] if errors else run.stderr.strip())
    files = run.stdout.replace("\\\n", " ").split(":", 1)[1].split()
    return {os.path.realpath(f) for f in files if os.path.realpath(f) != os.path.realpath(header)}


def owners(files):
    """The package of each file, as dpkg tells it (files of no package are left out)."""
    run = subprocess.run(["dpkg", "-S", *sorted(files)], capture_output=True, text=True)
    found = {}
    for line in run.stdout.splitlines():
        packages, _, path = line.partition(": ")
        if path in files:
            found[path] = packages.split(", ")
    return found


def owned(path, found):
    # dpkg knows some files under a merged /usr only by their /lib path or the other way round.
    for name in (path, path.replace("/usr/lib/", "/lib/", 1), path.replace("/lib/", "/usr/lib/", 1)):
        if name in found:
            return found[name]
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compiler", default="c++")
    parser.add_argument("--root", required=True, help="the platform layer's include root")
    parser.add_argument("--platform", default=PLATFORM, help="the platform headers' folder")
    parser.add_argument("--allow", action="append", default=[])
    parser.add_argument("--extra-root", action="append", default=[])
    args = parser.parse_args()
    if not shutil.which("dpkg"):
        print("no dpkg here to tell which package holds a header; skipped")
        return SKIPPED

    platform = os.path.realpath(args.platform)
    allowed = {os.path.realpath(os.path.join(ROOT, a)) for a in args.allow}
    strays = []
    outside = {}
    for header in sorted(glob.glob(os.path.join(platform, "*.h"))):
        name = os.path.relpath(header, os.path.dirname(os.path.dirname(platform)))
        try:
            files = dependencies(args.compiler, [args.root, *args.extra_root], header)
        except RuntimeError as error:
            strays.append(f"{name}: does not compile on the platform root alone: {error}")
            continue
        for f in files:
            if not f.startswith(platform + os.sep) and f not in allowed:
                outside.setdefault(f, []).append(name)

    candidates = set(outside)
    candidates |= {p.replace("/usr/lib/", "/lib/", 1) for p in outside}
    candidates |= {p.replace("/lib/", "/usr/lib/", 1) for p in outside if p.startswith("/lib/")}
    found = owners(candidates)
    for path, headers in sorted(outside.items()):
        packages = owned(path, found)
        if packages and all(STANDARD_PACKAGES.match(p) for p in packages):
            continue
        why = "of no package" if not packages else "from " + ", ".join(packages)
        strays.append(f"{headers[0]}: includes {path} ({why})")

    for line in strays:
        print(line)
    print(f"{len(outside)} standard headers checked, {len(strays)} stray")
    return 1 if strays else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Damaged and hostile files in the data folder, each tried on one headless start of the game.

For every file the game reads from its data folder (the two saves, the preference store, the
reminder list, the advert settings, the best run's record) and the settings file, it writes the file damaged in many
ways (cut short, random bytes, huge, a folder, a FIFO, a link out of the folder, a link to a
device, trailing bytes or padding after a good save, no read permission) and starts the game
for a few frames. A case fails on a hang (the game still running after --timeout seconds), an
exit code other than 0, a sanitizer report, a behaviour error, raw control bytes on standard
error, more than one line on standard error, or, for a save that still holds a complete record, cash
that is not read back. A save or a preference file that cannot be used (a save marked as never
started included) must be kept beside the new one (gamedata.dat.bad-TIME), and a lock file that
is no lock must not stop the game from saving. The best run's record is read when WATCH BEST
RUN is pressed: the case presses it, and a record that is not one must be kept aside.

Usage: tools/hostile_data.py [--binary build-test/zorvatel] [--seed 1] [--random-cases 20]
Prints one line per failing case and a table of counts per file; exit 1 on any failure.
"""
import argparse
import json
import os
import random
import re
import stat
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER = re.compile(r"runtime error:|AddressSanitizer|LeakSanitizer")
RAW_BYTES = re.compile(r"[\x00-\x08\x0b-\x1f\x7f]")
FILES = ["gamedata.dat", "gamedaata.dat", "preferences.json", "notifications.json", "ads.json",
         "zorvatel.lock", "levels_reached.txt", "best_run_record.txt"]
# Damaged forms of the best run's record that are read and are no record: kept aside.
RECORD_KEPT_ASIDE = re.compile(r"^(empty|random bytes .*|cut to .*|one trailing byte|padding)$")
# Where the first-start flag and the cash sit: 119 and 120 bytes plus the library name's length.
FLAG_AT, CASH_AT = 119, 120


def good_save(cash):
    """A save written by the game itself, with this cash (taken from a first run)."""
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "data")
        subprocess.run([ARGS.binary, "--headless", "--data-dir", data, "--frames", "5"],
                       capture_output=True, env=ENV, timeout=ARGS.timeout)
        with open(os.path.join(data, "gamedata.dat"), "rb") as f:
            record = bytearray(f.read())
    at = CASH_AT + record[22]
    record[at:at + 4] = struct.pack("<i", cash)
    return bytes(record)


def good_record():
    """The best run's record written by the game itself: PLAY, level 1's recorded flight into
    level 2, then four crashes into its banks (game over)."""
    flight = os.path.join(ROOT, "tests", "scenarios", "levels", "menu_to_level_2.txt")
    lines = [l for l in open(flight) if l.strip() and not l.startswith("#") and " print " not in l]
    t = float(lines[-1].split()[0]) + 3.5
    for crash in range(4):
        button = "start_button" if crash == 0 else "resume_button"
        lines.append(f"{t:.3f} click {button}\n{t + 0.2:.3f} tap 360 700\n")
        lines.append(f"{t + 0.5:.3f} stick {-1 if crash % 2 == 0 else 1} 0\n{t + 2.5:.3f} stick 0 0\n")
        t += 3.5
    with tempfile.TemporaryDirectory() as folder:
        data, script = os.path.join(folder, "data"), os.path.join(folder, "run.txt")
        with open(script, "w") as f:
            f.writelines(lines)
        subprocess.run([ARGS.binary, "--headless", "--data-dir", data, "--input", script,
                        "--seconds", str(t + 1)], capture_output=True, env=ENV, timeout=ARGS.timeout)
        path = os.path.join(data, "best_run_record.txt")
        if not os.path.isfile(path):
            sys.exit("hostile_data: the run from the menu kept no record of the best run")
        with open(path, "rb") as f:
            return f.read()


def never_started(good):
    """The same save with its first-start flag set: one bit away from any save."""
    record = bytearray(good)
    record[FLAG_AT + record[22]] = 1
    return bytes(record)


def damaged(name, rng, good):
    """(what, how to make it) for the damaged forms of one data file."""
    cases = [
        ("empty", lambda p: open(p, "wb").close()),
        ("a folder", lambda p: os.mkdir(p)),
        ("a FIFO", lambda p: os.mkfifo(p)),
        ("a link out of the folder", lambda p: os.symlink("/etc/hostname", p)),
        ("a link to a device", lambda p: os.symlink("/dev/zero", p)),
        ("a dangling link", lambda p: os.symlink("/nonexistent/file", p)),
        ("huge", lambda p: write(p, b"\x01" * (64 << 20))),
        ("no permission", lambda p: (write(p, good or b"{}"), os.chmod(p, 0))),
    ]
    for n in range(ARGS.random_cases):
        size = rng.choice([1, 7, 64, 300, 5000])
        cases.append((f"random bytes {n}", lambda p, b=bytes(rng.randrange(256) for _ in range(size)): write(p, b)))
    if good:
        for cut in sorted({1, len(good) // 2, len(good) - 1}):
            cases.append((f"cut to {cut} bytes", lambda p, c=cut: write(p, good[:c])))
        cases.append(("one trailing byte", lambda p: write(p, good + b"\x00")))
        cases.append(("padding", lambda p: write(p, good + b"\x00" * 512)))
        if name == "gamedata.dat":  # the main save's own first-start flag
            cases.append(("marked as never started", lambda p: write(p, never_started(good))))
        for n in range(ARGS.random_cases):
            flipped = bytearray(good)
            for _ in range(rng.randint(1, 4)):
                flipped[rng.randrange(len(flipped))] = rng.randrange(256)
            cases.append((f"flipped bytes {n}", lambda p, b=bytes(flipped): write(p, b)))
    return cases


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def run_case(name, what, make, keeps_cash):
    """None when the game took the file well, else what went wrong."""
    with tempfile.TemporaryDirectory(prefix="zv-hostile-") as folder:
        data = os.path.join(folder, "data")
        os.mkdir(data)
        path = os.path.join(data, name)
        make(path)
        usable_preferences = name == "preferences.json" and preference_file_is_usable(path)
        press = []
        if name == "best_run_record.txt":  # read when WATCH BEST RUN is pressed
            script = os.path.join(folder, "watch.txt")
            write(script, b"0.1 click watch_button\n")
            press = ["--input", script]
        try:
            run = subprocess.run([ARGS.binary, "--headless", "--data-dir", data, "--frames", "30",
                                  "--print", "data.cash"] + press,
                                 capture_output=True, env=ENV, timeout=ARGS.timeout)
        except subprocess.TimeoutExpired:
            return "hang"
        finally:
            fix_permissions(data)
        err = run.stderr.decode("utf-8", "backslashreplace")
        if SANITIZER.search(err):
            return "sanitizer report: " + err.strip().splitlines()[0]
        if run.returncode != 0:
            return f"exit code {run.returncode}: {err.strip()[:200]}"
        if "game:" in err:
            return "behaviour error: " + err.strip()[:200]
        if RAW_BYTES.search(err):
            return "raw bytes on stderr: " + repr(err[:200])
        if err.count("\n") > 1:
            return "more than one line on stderr: " + err.strip()[:300]
        out = run.stdout.decode("utf-8", "backslashreplace")
        if keeps_cash and "data.cash=42" not in out:
            return "the cash of a complete record was lost: " + out.strip()
        kept = [f for f in os.listdir(data) if f.startswith(name + ".bad-")]
        if name == "gamedata.dat" and "data.cash=42" not in out and not kept:
            return "an unreadable save was replaced, not kept aside"
        if name == "preferences.json" and not usable_preferences and not kept:
            return "an unusable preference file was replaced, not kept aside"
        if name == "best_run_record.txt" and RECORD_KEPT_ASIDE.match(what) and not kept:
            return "a damaged record of the best run was not kept aside"
        if name == "zorvatel.lock" and not os.path.isfile(os.path.join(data, "gamedata.dat")):
            return "the game did not save: " + err.strip()[:200]
    return None


def preference_file_is_usable(path):
    """A JSON object, readable by this process, as the game's store writes it."""
    if os.path.islink(path) or not os.path.isfile(path) or os.path.getsize(path) > 1 << 20:
        return False
    try:
        with open(path, "rb") as f:
            return isinstance(json.loads(f.read()), dict)
    except (OSError, ValueError):
        return False


def fix_permissions(folder):
    for dirpath, dirnames, filenames in os.walk(folder):
        for n in dirnames + filenames:
            p = os.path.join(dirpath, n)
            if not os.path.islink(p):
                os.chmod(p, stat.S_IRWXU)


def main():
    rng = random.Random(ARGS.seed)
    good = {"gamedata.dat": good_save(42), "levels_reached.txt": b"zorvatel furthest level 1\n3\n",
            "best_run_record.txt": good_record()}
    totals, failures = {}, 0
    for name in FILES:
        count = failed = 0
        for what, make in damaged(name, rng, good.get(name)):
            # A complete record stays readable; without read permission only root still reads it.
            readable = ("one trailing byte", "padding") + (("no permission",) if os.geteuid() == 0 else ())
            keeps_cash = name == "gamedata.dat" and what in readable
            problem = run_case(name, what, make, keeps_cash)
            count += 1
            if problem:
                failed += 1
                print(f"{name}, {what}: {problem}")
        totals[name] = (count, failed)
        failures += failed
    print("file                 cases  failed")
    for name, (count, failed) in totals.items():
        print(f"{name:20} {count:5}  {failed:6}")
    print(f"hostile_data: {sum(c for c, _ in totals.values())} cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build-test", "zorvatel"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--random-cases", type=int, default=20)
    parser.add_argument("--timeout", type=float, default=20)
    ARGS = parser.parse_args()
    ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    sys.exit(main())

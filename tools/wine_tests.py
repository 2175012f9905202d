#!/usr/bin/env python3
"""The Windows build's tests, run under Wine (scripts/windows.sh test).

Headless (SDL's dummy drivers), every case a run of zorvatel.exe within a bounded time:
- every recorded level flight (tests/scenarios/levels/) flies its level to the next scene;
- a save written by the Linux build (whose record is checked byte by byte by the save tests)
  is read, and the save the Windows build writes over it after a flight holds the same bytes
  as the Linux build's after the same flight;
- a damaged save is kept aside with one line and a new one starts; a temporary file left by a
  game killed while saving is cleared;
- a second game in a folder in use runs without saving, and the lock of a killed game does not
  block the next start; a folder in the lock file's place is kept aside;
- with no data folder named, the saves go to %APPDATA%\\Zorvatel;
- bad arguments are refused with one line, the same line as the Linux build's.
Windowed, under Xvfb: the menu shows, and its picture matches the Linux build's headless one;
started with no standard error (as by a double click), a bad argument shows in a message box.

Usage: tools/wine_tests.py --game build-windows/Zorvatel [--native build-test/zorvatel]
       [--only NAME] [--timeout 300]
Prints one line per case; exit 1 on any failure.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "tests", "scenarios", "levels")
# The same drivers on both builds: no window, no sound card. Wine's own sound drivers, its .NET
# and its HTML engine stay off (CI has no sound card, and nothing here needs the others).
HEADLESS = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
WINE = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "winealsa.drv,winepulse.drv,mscoree,mshtml=d"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def windows_path(path):
    """Wine shows the Linux file system as drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run(command, env=None, timeout=None):
    """(exit code, stdout, stderr) of a command that must end within the timeout."""
    try:
        done = subprocess.run(command, capture_output=True, env=env, timeout=timeout or ARGS.timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"still running after {timeout or ARGS.timeout} s: {' '.join(command)}")
    return (done.returncode, done.stdout.decode("utf-8", "backslashreplace"),
            done.stderr.decode("utf-8", "backslashreplace"))


def windows_env(extra=None):
    env = dict(os.environ, **WINE, **HEADLESS, WINEPREFIX=ARGS.prefix)
    for name in ("ZORVATEL_DATA_DIR", "ZORVATEL_CONFIG_DIR", "ZORVATEL_ROOT"):
        env.pop(name, None)
    # Wine's desktop takes the display of the session's first program: every run has the same.
    env["DISPLAY"] = ARGS.display
    env.update(extra or {})
    return env


def game(*args, env=None, timeout=None):
    return run(["wine", ARGS.exe, *args], env=env or windows_env(), timeout=timeout)


def native(*args, timeout=None):
    check(ARGS.native, "this case compares with the Linux build: give --native (build-test/zorvatel)")
    env = dict(os.environ, **HEADLESS)
    env.pop("ZORVATEL_DATA_DIR", None)
    return run([ARGS.native, *args], env=env, timeout=timeout)


def lines(text):
    return [line for line in text.splitlines() if line.strip()]


def last_event_time(script):
    last = 0.0
    with open(script) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                last = float(line.split()[0])
    return last


def bullet_lifetime():
    with open(os.path.join(ROOT, "scenes", "level_contract.json")) as f:
        return json.load(f)["main_bullet"]["lifetime"]


# ---- the cases -------------------------------------------------------------------------------

def case_levels(folder):
    """Each recorded flight ends in the scene after its level, with no behaviour error."""
    after_wall = bullet_lifetime() + 1.5 + 0.5  # the last shot meets the wall; 1.5 s to load
    flights = [(str(n), f"level_{n}.txt", after_wall, f"scene={n + 1} {n + 1}") for n in range(1, 9)]
    flights.append(("9", "level_9.txt", 0.5, "scene=10 10"))
    flights.append((None, "menu_to_level_2.txt", after_wall, "scene=2 2"))
    for scene, script, after, arrives in flights:
        path = os.path.join(LEVELS, script)
        seconds = last_event_time(path) + after
        start = ["--scene", scene] if scene else []
        code, out, err = game("--headless", "--data-dir", windows_path(f"{folder}/{script}"), *start,
                              "--input", windows_path(path), "--seconds", f"{seconds:.3f}", "--print", "scene")
        check(code == 0, f"{script}: exit code {code}: {err.strip()[:300]}")
        check(not any(l.startswith("game:") for l in lines(err)), f"{script}: a behaviour failed: {err.strip()[:300]}")
        check(lines(out) and lines(out)[-1] == arrives, f"{script}: ended with {lines(out)[-1:]}, not {arrives}")


def linux_save(cash, folder):
    """A first start's save from the Linux build, with this cash."""
    code, _, err = native("--headless", "--data-dir", f"{folder}/linux-first", "--frames", "5")
    check(code == 0, f"the Linux build failed: {err.strip()[:200]}")
    with open(f"{folder}/linux-first/gamedata.dat", "rb") as f:
        record = bytearray(f.read())
    at = 120 + record[22]  # the cash: 120 bytes plus the library name's length in
    record[at:at + 4] = struct.pack("<i", cash)
    return bytes(record)


def put(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def case_save_is_read_and_written_as_on_linux(folder):
    """The Linux build's record is read, and the one written over it is the Linux build's."""
    seed = linux_save(4321, folder)
    put(f"{folder}/read/gamedata.dat", seed)
    code, out, err = game("--headless", "--data-dir", windows_path(f"{folder}/read"), "--frames", "10",
                          "--print", "data.cash")
    check(code == 0 and "data.cash=4321" in out, f"the save was not read: {out.strip()} {err.strip()[:200]}")
    script = os.path.join(LEVELS, "level_1.txt")
    flight = ["--headless", "--scene", "1", "--input", None, "--seconds", f"{last_event_time(script) + 2.5:.3f}",
              "--print", "data.highscore"]
    put(f"{folder}/windows/gamedata.dat", seed)
    put(f"{folder}/linux/gamedata.dat", seed)
    code, out, err = game("--data-dir", windows_path(f"{folder}/windows"),
                          *[windows_path(script) if a is None else a for a in flight])
    check(code == 0, f"the flight failed: {err.strip()[:200]}")
    code, linux_out, err = native("--data-dir", f"{folder}/linux", *[script if a is None else a for a in flight])
    check(code == 0, f"the Linux flight failed: {err.strip()[:200]}")
    written = read(f"{folder}/windows/gamedata.dat")
    check(written != seed, f"the flight saved nothing (best score {out.strip()})")
    check(written == read(f"{folder}/linux/gamedata.dat"),
          f"the save differs from the Linux build's after the same flight ({out.strip()} / {linux_out.strip()})")
    left = sorted(os.listdir(f"{folder}/windows"))
    check(not any(".new-" in name for name in left), f"a temporary file is left: {left}")


def case_damaged_save_is_kept_aside(folder):
    data = f"{folder}/damaged"
    put(f"{data}/gamedata.dat", b"not a save at all")
    put(f"{data}/gamedata.dat.new-999999-0", b"half a save")  # a game killed while saving
    code, out, err = game("--headless", "--data-dir", windows_path(data), "--frames", "10", "--print", "data.cash")
    check(code == 0, f"exit code {code}: {err.strip()[:200]}")
    kept = [n for n in os.listdir(data) if n.startswith("gamedata.dat.bad-")]
    check(len(kept) == 1, f"kept aside: {kept} (in {sorted(os.listdir(data))})")
    check(read(f"{data}/{kept[0]}") == b"not a save at all", "the kept file is not the damaged save")
    check(len(lines(err)) == 1 and lines(err)[0].startswith("save: gamedata.dat is not a valid save record; kept as "),
          f"not one line about it: {err!r}")
    check("data.cash=5" in out, f"no new game: {out.strip()}")
    check(not os.path.exists(f"{data}/gamedata.dat.new-999999-0"), "the killed game's temporary file is still there")
    check(read(f"{data}/gamedata.dat") != b"not a save at all", "no new save")


def case_folder_in_use(folder):
    """The lock holds while a game runs, and goes with it when it is killed."""
    data = f"{folder}/shared"
    os.makedirs(data)
    first = subprocess.Popen(["wine", ARGS.exe, "--headless", "--data-dir", windows_path(data),
                              "--frames", "100000000"], env=windows_env(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(f"{data}/gamedata.dat") and time.monotonic() < deadline:
            time.sleep(0.2)
        check(os.path.exists(f"{data}/gamedata.dat"), "the first game did not start within 60 s")
        before = read(f"{data}/gamedata.dat")
        code, out, err = game("--headless", "--data-dir", windows_path(data), "--frames", "10")
        check(code == 0, f"the second game failed: {err.strip()[:200]}")
        check("is in use by another game; this one runs without saving" in err,
              f"the second game did not see the lock: {err.strip()[:300]}")
        check(read(f"{data}/gamedata.dat") == before, "the second game wrote the save")
    finally:
        first.kill()
        first.wait(timeout=30)
    # Wine ends the Windows process with its Linux one; give its server a moment to close it.
    deadline = time.monotonic() + 30
    while True:
        code, out, err = game("--headless", "--data-dir", windows_path(data), "--frames", "10")
        if "in use" not in err or time.monotonic() > deadline:
            break
        time.sleep(1)
    check(code == 0 and "in use" not in err, f"the killed game's lock blocks the next start: {err.strip()[:300]}")


def case_lock_that_is_a_folder(folder):
    """A folder in the lock file's place is kept aside and a fresh lock taken: the game saves."""
    data = f"{folder}/odd-lock"
    os.makedirs(f"{data}/zorvatel.lock")
    code, out, err = game("--headless", "--data-dir", windows_path(data), "--frames", "10")
    check(code == 0, f"exit code {code}: {err.strip()[:200]}")
    kept = [n for n in os.listdir(data) if n.startswith("zorvatel.lock.bad-")]
    check(len(kept) == 1 and os.path.isdir(f"{data}/{kept[0]}"), f"not kept aside: {sorted(os.listdir(data))}")
    check(lines(err) == [f"save: zorvatel.lock is a folder; kept as {kept[0]}, and a fresh lock taken"],
          f"not one line about it: {err!r}")
    check(os.path.isfile(f"{data}/zorvatel.lock") and os.path.isfile(f"{data}/gamedata.dat"),
          f"no fresh lock or no save: {sorted(os.listdir(data))}")


def case_saves_go_to_appdata(folder):
    env = windows_env()
    code, user, _ = run(["wine", "cmd", "/c", "echo %APPDATA%"], env=env)
    appdata = user.strip()
    check(code == 0 and appdata.startswith("C:\\"), f"no %APPDATA% under Wine: {appdata!r}")
    linux_folder = os.path.join(ARGS.prefix, "drive_c", *appdata[3:].split("\\"), "Zorvatel")
    shutil.rmtree(linux_folder, ignore_errors=True)
    code, out, err = game("--headless", "--frames", "5", env=env)
    check(code == 0, f"exit code {code}: {err.strip()[:200]}")
    found = sorted(os.listdir(linux_folder)) if os.path.isdir(linux_folder) else []
    check("gamedata.dat" in found and "zorvatel.lock" in found,
          f"%APPDATA%\\Zorvatel holds {found} ({linux_folder})")


def case_bad_arguments(folder):
    for args in (["--bogus"], ["--frames"], ["--frames", "many"], ["--seconds", "-1"],
                 ["--headless", "--scene", "nowhere", "--data-dir", windows_path(f"{folder}/args")],
                 ["--headless", "--input", windows_path(f"{folder}/no-such-script.txt"),
                  "--data-dir", windows_path(f"{folder}/args")]):
        code, out, err = game(*args)
        check(code != 0, f"{args}: accepted (exit 0)")
        check(len(lines(err)) == 1 and lines(err)[0].startswith("zorvatel: "),
              f"{args}: not one line on standard error: {err!r}")
        check(out == "", f"{args}: wrote to standard output: {out!r}")
        if ARGS.native and not any(a.startswith("Z:") for a in args):
            _, _, linux_err = native(*args)
            check(err == linux_err, f"{args}: says {err.strip()!r}, the Linux build {linux_err.strip()!r}")


def case_menu_in_a_window(folder):
    """A windowed start under Xvfb shows the menu as the Linux build draws it."""
    reference = os.path.join(ARGS.out, "linux_menu.png")
    code, _, err = native("--headless", "--seconds", "2.5", "--data-dir", f"{folder}/menu-linux",
                          "--screenshot", reference)
    check(code == 0, f"the Linux build drew no menu: {err.strip()[:200]}")
    display = ARGS.display
    window_game = None
    try:
        env = windows_env({"ZORVATEL_DATA_DIR": windows_path(f"{folder}/menu-windows"),
                           "ZORVATEL_CONFIG_DIR": windows_path(f"{folder}/menu-config")})
        env.pop("SDL_VIDEODRIVER")
        window_game = subprocess.Popen(["wine", ARGS.exe], env=env, stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(ARGS.out, "windowed.log"), "wb"))
        window = None
        deadline = time.monotonic() + 90
        while window is None and time.monotonic() < deadline:
            check(window_game.poll() is None, f"the game ended at once (see {ARGS.out}/windowed.log)")
            code, ids, _ = run(["xdotool", "search", "--onlyvisible", "--name", "Zorvatel"],
                               env=dict(os.environ, DISPLAY=display), timeout=30)
            window = ids.split()[0] if code == 0 and ids.split() else None
            time.sleep(0.5)
        check(window is not None, "no Zorvatel window within 90 s")
        time.sleep(4)  # the menu's own 2.5 s, as in the Linux picture, and a little more
        shot = os.path.join(ARGS.out, "windows_menu.png")
        code, _, err = run(["import", "-display", display, "-window", window, shot], timeout=60)
        check(code == 0, f"no screenshot of the window: {err.strip()[:200]}")
        mean, far = difference(shot, reference)
        print(f"  the menu under Wine against the Linux build: mean {mean:.2f} of 255, "
              f"{100 * far:.2f}% of the pixels far apart ({shot})")
        check(mean < 8, f"the menu differs: mean difference {mean:.2f} of 255 ({shot})")
        check(far < 0.02, f"the menu differs: {100 * far:.2f}% of the pixels far apart ({shot})")
    finally:
        if window_game:
            window_game.kill()
            window_game.wait(timeout=30)


def start_xvfb():
    """(process, display) of an Xvfb on the first display number from 90 that no server holds."""
    for number in range(90, 200):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while xvfb.poll() is None and time.monotonic() < deadline:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return xvfb, f":{number}"
            time.sleep(0.2)
        xvfb.kill()
        xvfb.wait(timeout=30)
    raise Failure("no display for Xvfb between :90 and :199")


def case_error_in_a_message_box(folder):
    """Started as by a double click (no standard error), a fatal error shows in a box, and the
    program ends once the box is closed."""
    env = windows_env()
    env.pop("SDL_VIDEODRIVER")
    # Wine's start, like Explorer, gives a windowed program no standard handles.
    started = subprocess.Popen(["wine", "start", "/wait", "/unix", ARGS.exe, "--bogus"], env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    x = dict(os.environ, DISPLAY=ARGS.display)
    try:
        box = None
        deadline = time.monotonic() + 60
        while box is None and time.monotonic() < deadline:
            check(started.poll() is None, f"the program ended (exit code {started.returncode}) with no box shown")
            code, ids, _ = run(["xdotool", "search", "--onlyvisible", "--name", "^Zorvatel$"], env=x, timeout=30)
            box = ids.split()[0] if code == 0 and ids.split() else None
            time.sleep(0.5)
        check(box is not None, "no message box within 60 s")
        time.sleep(1)
        shot = os.path.join(ARGS.out, "error_box.png")
        run(["import", "-display", ARGS.display, "-window", box, shot], timeout=60)
        print(f"  the error box: {shot}")
        run(["xdotool", "key", "--window", box, "Return"], env=x, timeout=30)
        try:
            code = started.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when its box was closed")
        check(code == 2, f"exit code {code} after the box, not 2")
    finally:
        if started.poll() is None:
            started.kill()
            started.wait(timeout=30)
            run(["wine", "taskkill", "/f", "/im", "zorvatel.exe"], env=env, timeout=60)


def pixels(png):
    """The picture scaled to the game's reference size, as RGB bytes."""
    code = subprocess.run(["convert", png, "-resize", "720x1280!", "-depth", "8", "rgb:-"],
                          capture_output=True, timeout=60)
    check(code.returncode == 0, f"cannot read {png}")
    return code.stdout


def difference(a, b):
    p, q = pixels(a), pixels(b)
    total = far = 0
    for i in range(0, len(p), 3):
        d = (abs(p[i] - q[i]) + abs(p[i + 1] - q[i + 1]) + abs(p[i + 2] - q[i + 2])) / 3
        total += d
        far += d > 64
    count = len(p) // 3
    return total / count, far / count


CASES = {
    "levels": case_levels,
    "save": case_save_is_read_and_written_as_on_linux,
    "damaged_save": case_damaged_save_is_kept_aside,
    "folder_in_use": case_folder_in_use,
    "lock_is_a_folder": case_lock_that_is_a_folder,
    "appdata": case_saves_go_to_appdata,
    "bad_arguments": case_bad_arguments,
    "menu_window": case_menu_in_a_window,
    "error_box": case_error_in_a_message_box,
}


def main():
    os.makedirs(ARGS.out, exist_ok=True)
    # One Wine server for every run (faster), ended at the end with whatever it still runs.
    # Wine's own services start with the first program and would keep that program's pipes
    # open: they are started here, by wineboot, with none.
    xvfb, ARGS.display = start_xvfb()
    env = windows_env()
    server = subprocess.Popen(["wineserver", "-p", "-f"], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failed = []
    try:
        subprocess.run(["wineboot", "-i"], env=env, timeout=300, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for name, case in CASES.items():
            if ARGS.only and name not in ARGS.only:
                continue
            started = time.monotonic()
            with tempfile.TemporaryDirectory(prefix="zv-wine-") as folder:
                try:
                    case(folder)
                    print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
                except Failure as failure:
                    failed.append(name)
                    print(f"FAIL {name}: {failure}", flush=True)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, timeout=60)
        server.wait(timeout=60)
        xvfb.terminate()  # not killed: it removes its lock file as it ends
        xvfb.wait(timeout=30)
    if failed:
        print(f"wine tests: {len(failed)} failed: {' '.join(failed)}", file=sys.stderr)
        return 1
    print("wine tests: all passed")
    return 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", required=True, help="the Windows game folder (build-windows/Zorvatel)")
    parser.add_argument("--native", default="", help="the Linux build to compare with")
    parser.add_argument("--prefix", default="", help="the Wine prefix (default: beside the game folder)")
    parser.add_argument("--out", default="", help="where the screenshots go (default: beside the game folder)")
    parser.add_argument("--only", action="append", choices=sorted(CASES), help="run only this case (repeatable)")
    parser.add_argument("--timeout", type=float, default=300, help="seconds one run of the game may take")
    ARGS = parser.parse_args()
    ARGS.exe = os.path.join(os.path.abspath(ARGS.game), "zorvatel.exe")
    parent = os.path.dirname(os.path.abspath(ARGS.game))
    ARGS.prefix = os.path.abspath(ARGS.prefix or os.path.join(parent, "wine-prefix"))
    ARGS.out = os.path.abspath(ARGS.out or os.path.join(parent, "wine-tests"))
    if not ARGS.native:
        for candidate in ("build-test/zorvatel", "build/zorvatel"):
            if os.access(os.path.join(ROOT, candidate), os.X_OK):
                ARGS.native = os.path.join(ROOT, candidate)
                break
    sys.exit(main())

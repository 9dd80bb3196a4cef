#!/usr/bin/env python3
"""The game in a real browser: headless Chromium opens the page of the browser build from a local
server and is driven through its DevTools protocol.

    /usr/bin/python3 tests/web/browser_test.py build-web [SHOTS_DIR]

1. A fresh browser profile: the page reaches the first level, new progress; a screenshot of the
   page shows the game (written to SHOTS_DIR, a temporary folder when not given).
2. ?autoplay=1: the automated player wins level 1 and the run ends cleanly (exit code 0).
3. A reload: the saved progress comes back from the browser's storage, level 2 is shown.
4. A broken save in the browser's storage: the game starts from new progress and keeps the broken
   file beside it, as on the desktop.
5. A tap (a touch event) on level 1's roll wins it; the save on the win reaches the storage while
   the page runs, and the next visit shows level 2. Where to tap comes from the game itself
   (Module.unrollTapPoint, the point the automated player would tap), not from fixed pixels.

Prints the time from opening the page to the first level, and one line per check; the last line
is "N passed, N failed". Exits 0 only when every check passed. Nothing here can hang: every call
to the browser and every wait has its own limit and fails saying what it waited for, and the
whole run has a cap (TOTAL_LIMIT) past which the browser is killed and the test fails.
"""
import asyncio
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websockets

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import serve  # noqa: E402

WIDTH, HEIGHT = 540, 960
PAGE_TIMEOUT = 60.0  # seconds for one page to reach the awaited state; a software renderer is slow
CALL_TIMEOUT = 30.0  # seconds for the browser to answer one call: a page whose main thread is stuck never does
TOTAL_LIMIT = 300.0  # seconds for the whole test; a run takes about half a minute
# The page's own background (web/index.html): a screenshot of only this is the loading screen.
PAGE_BACKGROUND = (0xF3, 0xE9, 0xDC)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"ok: {what}", flush=True)
        else:
            self.failed += 1
            print(f"FAIL: {what}{': ' + detail if detail else ''}", flush=True)
        return ok


class Stuck(Exception):
    """A wait or a call to the browser ran out of time; the message says what was awaited."""


class Page:
    """One page of a Chromium started here, spoken to over the DevTools protocol."""

    def __init__(self, socket):
        self._socket = socket
        self._next_id = 0

    async def call(self, method, timeout=CALL_TIMEOUT, **params):
        self._next_id += 1
        ident = self._next_id
        await self._socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                message = json.loads(await asyncio.wait_for(self._socket.recv(), max(left, 0.01)))
            except asyncio.TimeoutError:
                raise Stuck(f"the browser did not answer {method} within {timeout:.0f} s"
                            " (the page's main thread may be stuck in a frame)") from None
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    async def evaluate(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                                 awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    async def wait_for(self, expression, what, timeout=PAGE_TIMEOUT):
        """Polls until the expression is truthy and returns its value; raises Stuck, naming what,
        with the page's last lines, when it is not within timeout seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = await self.evaluate(expression)
            except RuntimeError:
                value = None  # the page is between documents
            if value:
                return value
            await asyncio.sleep(0.1)
        raise Stuck(f"waited {timeout:.0f} s for {what}; the page's last lines:\n  " +
                    "\n  ".join(await self.log_or_nothing()))

    async def log_or_nothing(self):
        try:
            return (await self.log())[-8:]
        except (Stuck, RuntimeError):
            return ["(the page does not answer)"]

    async def open(self, address):
        await self.call("Page.navigate", url=address)
        # The new document, not the old one: its log starts empty.
        await self.wait_for("document.readyState !== 'loading' && typeof unrollLog !== 'undefined'",
                            f"the page {address} to load", 30)

    async def steady_tap_point(self, timeout=PAGE_TIMEOUT):
        """The point the game would tap next, in CSS pixels, once it has stood still for a second
        (the opening camera move is over); raises Stuck when it does not settle."""
        deadline = time.monotonic() + timeout
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            point = await self.evaluate("Module.unrollTapPoint && Module.unrollTapPoint()")
            here = (round(point["x"]), round(point["y"])) if point else None
            if here != last:
                last, since = here, time.monotonic()
            elif here is not None and time.monotonic() - since >= 1.0:
                return here
            await asyncio.sleep(0.1)
        raise Stuck(f"waited {timeout:.0f} s for a roll to tap to stand still on the screen (last seen at {last})")

    async def log(self):
        return await self.evaluate("typeof unrollLog === 'undefined' ? [] : unrollLog") or []

    async def screenshot(self):
        import base64
        result = await self.call("Page.captureScreenshot", timeout=60, format="png")
        return base64.b64decode(result["data"])


# Every Chromium started here, for the watchdog to stop.
BROWSERS = []


def start_chromium(profile):
    browser = shutil.which("chromium")
    if browser is None:
        raise SystemExit("browser test: chromium is missing; ./scripts/web installs it")
    args = [browser, "--headless", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}", "--remote-debugging-port=0",
            "about:blank"]
    # Its own process group, so that it and every process it starts can be stopped together.
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    BROWSERS.append(process)
    port_file = pathlib.Path(profile) / "DevToolsActivePort"
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if port_file.exists() and port_file.read_text().strip():
            port = int(port_file.read_text().split()[0])
            targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5))
            pages = [t for t in targets if t.get("type") == "page"]
            if pages:
                return process, pages[0]["webSocketDebuggerUrl"]
        if process.poll() is not None:
            raise SystemExit(f"browser test: chromium exited at once ({process.returncode})")
        time.sleep(0.1)
    stop_chromium(process)
    raise SystemExit("browser test: chromium did not open its debugging port within 30 s")


def stop_chromium(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        pass
    try:
        os.killpg(process.pid, signal.SIGKILL)  # what is left of its group: renderers, the GPU process
    except ProcessLookupError:
        pass
    process.wait()


def decode_png(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG, as Chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
            assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG layout"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(row[x * channels:x * channels + 3]) for x in range(width)])
        previous = row
    return width, height, rows


def looks_like_the_game(png):
    """Why the screenshot is not the game, or '' when it is: the page's size, the loading screen
    gone, and a picture of many colours (a table with rolls, not a blank or a single-colour fill)."""
    width, height, rows = decode_png(png)
    if (width, height) != (WIDTH, HEIGHT):
        return f"the screenshot is {width}x{height}, not {WIDTH}x{HEIGHT}"
    samples = [rows[y][x] for y in range(0, height, 8) for x in range(0, width, 8)]
    background = sum(1 for p in samples if max(abs(a - b) for a, b in zip(p, PAGE_BACKGROUND)) <= 2)
    if background > len(samples) // 2:
        return f"{background} of {len(samples)} samples are the loading screen's colour"
    colours = {(r >> 4, g >> 4, b >> 4) for r, g, b in samples}
    if len(colours) < 24:
        return f"only {len(colours)} colours: not a drawn scene"
    return ""


def has_line(lines, text):
    return any(text in line for line in lines)


async def first_visit(page, base, checks, shots):
    await page.open(base + "index.html")
    ready = await page.wait_for("window.unrollReadyAt", "the first level to stand (window.unrollReadyAt)")
    checks.check(True, "a first visit reaches the first level")
    print(f"figure: {ready:.0f} ms from opening the page to the first level (first visit)", flush=True)
    lines = await page.log()
    checks.check(has_line(lines, "a new game begins at level 1"), "a first visit starts new progress",
                 "\n  ".join(lines[-8:]))
    # The curtain fades out over a moment once the level stands.
    await asyncio.sleep(1.5)
    png = await page.screenshot()
    (shots / "first-level.png").write_bytes(png)
    why = looks_like_the_game(png)
    checks.check(not why, f"the screenshot shows the game ({shots / 'first-level.png'})", why)


async def automated_win(page, base, checks):
    await page.open(base + "index.html?autoplay=1&mute=1")
    code = await page.wait_for("window.unrollExitCode !== undefined && String(window.unrollExitCode)",
                               "the automated player's run to end (window.unrollExitCode)")
    lines = await page.log()
    checks.check(code == "0", "the automated player wins level 1 and the run ends cleanly",
                 f"exit code {code}; " + "\n  ".join(lines[-8:]))
    checks.check(has_line(lines, "template 1, level 1,"), "the automated player reports level 1")
    await page.wait_for("Module.unrollStorageFlushes > 0 && !unrollStorage.busy",
                        "the run's save to reach the browser's storage", 30)
    checks.check(True, "the save reaches the browser's storage")


async def reload_shows_next_level(page, base, checks, shots):
    await page.open(base + "index.html")
    ready = await page.wait_for("window.unrollReadyAt", "the first level after a reload to stand")
    lines = await page.log()
    checks.check(has_line(lines, "saved progress found: level 2, 1 levels won"),
                 "after a reload the saved progress is back and level 2 is shown", "\n  ".join(lines[-8:]))
    print(f"figure: {ready:.0f} ms from opening the page to the first level (cached)", flush=True)
    await asyncio.sleep(1.5)
    (shots / "after-reload.png").write_bytes(await page.screenshot())


async def broken_save(page, base, checks):
    # Written while no game runs (an ended autoplay run), so nothing saves over it before the next
    # visit reads it.
    await page.open(base + "index.html?autoplay=1&mute=1")
    await page.wait_for("window.unrollExitCode !== undefined", "the automated player's run to end")
    await page.wait_for("Module.unrollStorageFlushes > 0 && !unrollStorage.busy",
                        "the run's save to reach the browser's storage", 30)
    broken = '{"DataLevels":{"CurrentLevel":'
    await page.evaluate(f"Module.FS.writeFile('/unroll/Data/SaveData.json', {json.dumps(broken)});"
                        "window.flushesBefore = Module.unrollStorageFlushes; unrollFlushStorage(); true")
    await page.wait_for("Module.unrollStorageFlushes > window.flushesBefore && !unrollStorage.busy",
                        "the broken save to reach the browser's storage", 30)
    await page.open(base + "index.html")
    await page.wait_for("window.unrollReadyAt", "the first level over a broken save to stand")
    lines = await page.log()
    kept = await page.evaluate(
        "(function () { try { return Module.FS.readFile('/unroll/Data/SaveData.json.corrupt',"
        " {encoding: 'utf8'}); } catch (e) { return null; } })()")
    checks.check(has_line(lines, "a new game begins at level 1"), "a broken save starts new progress",
                 "\n  ".join(lines[-8:]))
    checks.check(kept == broken, "the broken save is kept beside it as SaveData.json.corrupt", f"found {kept!r}")


async def tap_wins(page, base, checks):
    # A finger on level 1's one roll wins the level (the page of the broken save is at level 1);
    # the game's save on the win reaches the browser's storage while the page runs, and the next
    # visit is at level 2. The game says where its roll is, wherever the camera puts it.
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True)
    x, y = await page.steady_tap_point()
    await page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    await page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    saved = await page.wait_for(
        "Module.FS.analyzePath('/unroll/Data/SaveData.json').exists &&"
        " unrollStorage.flushed === unrollStorageSignature() && !unrollStorage.busy &&"
        " Module.FS.readFile('/unroll/Data/SaveData.json', {encoding: 'utf8'}).indexOf('\"CountFinishLevel\":1') >= 0",
        f"the tap at ({x}, {y}) to win level 1 and its save to reach the browser's storage", 30)
    checks.check(bool(saved), f"a tap on the roll at ({x}, {y}) wins level 1 and the save reaches the storage"
                 " while the page runs")
    await page.open(base + "index.html")
    await page.wait_for("window.unrollReadyAt", "the first level after the won tap to stand")
    lines = await page.log()
    checks.check(has_line(lines, "saved progress found: level 2, 1 levels won"),
                 "the next visit after a won tap is at level 2", "\n  ".join(lines[-8:]))


async def run(site, shots):
    checks = Checks()
    server, base = serve.start(site)
    profile = tempfile.mkdtemp(prefix="unroll-browser-")
    process = None
    try:
        process, socket_url = start_chromium(profile)
        async with websockets.connect(socket_url, max_size=64 * 1024 * 1024, open_timeout=CALL_TIMEOUT) as socket:
            page = Page(socket)
            await page.call("Page.enable")
            await page.call("Runtime.enable")
            await page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                            deviceScaleFactor=1, mobile=False)
            stages = [("a first visit", lambda: first_visit(page, base, checks, shots)),
                      ("a level won by the automated player", lambda: automated_win(page, base, checks)),
                      ("a reload", lambda: reload_shows_next_level(page, base, checks, shots)),
                      ("a broken save", lambda: broken_save(page, base, checks)),
                      ("a tap on the roll", lambda: tap_wins(page, base, checks))]
            for name, stage in stages:
                try:
                    await stage()
                except (Stuck, RuntimeError) as e:
                    # The stage's remaining checks cannot be made; the next stage opens its own page.
                    checks.check(False, f"{name} could not finish", str(e))
    finally:
        if process is not None:
            stop_chromium(process)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


async def run_within_limit(site, shots):
    try:
        return await asyncio.wait_for(run(site, shots), TOTAL_LIMIT)
    except asyncio.TimeoutError:
        print(f"FAIL: the browser test did not end within {TOTAL_LIMIT:.0f} s", flush=True)
        return 1


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: browser_test.py SITE_DIR [SHOTS_DIR]", file=sys.stderr)
        return 2
    site = pathlib.Path(sys.argv[1])
    if not (site / "index.html").exists():
        print(f"browser test: no page in {site}; ./scripts/web builds it", file=sys.stderr)
        return 2
    shots = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else pathlib.Path(tempfile.mkdtemp(prefix="unroll-shots-"))
    shots.mkdir(parents=True, exist_ok=True)
    # A last guard for what asyncio cannot interrupt (a call that blocks the loop itself): past
    # the cap and a grace period, the process ends, and its browser with it (its own group).
    def give_up():
        print(f"FAIL: the browser test was stopped after {TOTAL_LIMIT + 30:.0f} s", flush=True)
        for process in BROWSERS:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os._exit(1)

    watchdog = threading.Timer(TOTAL_LIMIT + 30, give_up)
    watchdog.daemon = True
    watchdog.start()
    return asyncio.run(run_within_limit(site, shots))


if __name__ == "__main__":
    sys.exit(main())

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
   the page runs, and the next visit shows level 2.

Prints the time from opening the page to the first level, and one line per check; the last line
is "N passed, N failed". Exits 0 only when every check passed.
"""
import asyncio
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

import websockets

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import serve  # noqa: E402

WIDTH, HEIGHT = 540, 960
PAGE_TIMEOUT = 90.0  # seconds for one page to reach the awaited state; a software renderer is slow
# Where level 1's one roll stands on a 540 x 960 page, in CSS pixels.
LEVEL1_ROLL = (228, 590)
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


class Page:
    """One page of a Chromium started here, spoken to over the DevTools protocol."""

    def __init__(self, socket):
        self._socket = socket
        self._next_id = 0

    async def call(self, method, **params):
        self._next_id += 1
        ident = self._next_id
        await self._socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(await self._socket.recv())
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

    async def wait_for(self, expression, timeout=PAGE_TIMEOUT):
        """Polls until the expression is truthy; returns its value, or None after the timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = await self.evaluate(expression)
            except RuntimeError:
                value = None  # the page is between documents
            if value:
                return value
            await asyncio.sleep(0.1)
        return None

    async def open(self, address):
        await self.call("Page.navigate", url=address)
        # The new document, not the old one: its log starts empty.
        await self.wait_for("document.readyState !== 'loading' && typeof unrollLog !== 'undefined'", 30)

    async def reload(self):
        await self.call("Page.reload")
        await self.wait_for("document.readyState !== 'loading' && typeof unrollLog !== 'undefined'", 30)

    async def log(self):
        return await self.evaluate("typeof unrollLog === 'undefined' ? [] : unrollLog") or []

    async def screenshot(self):
        import base64
        result = await self.call("Page.captureScreenshot", format="png")
        return base64.b64decode(result["data"])


def start_chromium(profile):
    browser = shutil.which("chromium")
    if browser is None:
        raise SystemExit("browser test: chromium is missing; ./scripts/web installs it")
    args = [browser, "--headless", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}", "--remote-debugging-port=0",
            "about:blank"]
    process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
    process.kill()
    raise SystemExit("browser test: chromium did not open its debugging port within 30 s")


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


async def run(site, shots):
    checks = Checks()
    server, base = serve.start(site)
    profile = tempfile.mkdtemp(prefix="unroll-browser-")
    process = None
    try:
        process, socket_url = start_chromium(profile)
        async with websockets.connect(socket_url, max_size=64 * 1024 * 1024) as socket:
            page = Page(socket)
            await page.call("Page.enable")
            await page.call("Runtime.enable")
            await page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                            deviceScaleFactor=1, mobile=False)

            # 1. A first visit.
            await page.open(base + "index.html")
            ready = await page.wait_for("window.unrollReadyAt")
            lines = await page.log()
            if checks.check(ready is not None, "a first visit reaches the first level",
                            "\n  ".join(lines[-8:])):
                print(f"figure: {ready:.0f} ms from opening the page to the first level (first visit)")
            checks.check(has_line(lines, "a new game begins at level 1"), "a first visit starts new progress")
            # The curtain fades out over a moment once the level stands.
            await asyncio.sleep(1.5)
            png = await page.screenshot()
            (shots / "first-level.png").write_bytes(png)
            why = looks_like_the_game(png)
            checks.check(not why, f"the screenshot shows the game ({shots / 'first-level.png'})", why)

            # 2. The automated player wins a level; the run ends and saves.
            await page.open(base + "index.html?autoplay=1&mute=1")
            code = await page.wait_for("window.unrollExitCode !== undefined && String(window.unrollExitCode)")
            lines = await page.log()
            checks.check(code == "0", "the automated player wins level 1 and the run ends cleanly",
                         f"exit code {code}; " + "\n  ".join(lines[-8:]))
            checks.check(has_line(lines, "template 1, level 1,"), "the automated player reports level 1")
            flushed = await page.wait_for("Module.unrollStorageFlushes > 0 && !unrollStorage.busy", 30)
            checks.check(bool(flushed), "the save reaches the browser's storage")

            # 3. A reload shows the next level.
            await page.open(base + "index.html")
            ready = await page.wait_for("window.unrollReadyAt")
            lines = await page.log()
            checks.check(ready is not None and has_line(lines, "saved progress found: level 2, 1 levels won"),
                         "after a reload the saved progress is back and level 2 is shown",
                         "\n  ".join(lines[-8:]))
            if ready is not None:
                print(f"figure: {ready:.0f} ms from opening the page to the first level (cached)")
            await asyncio.sleep(1.5)
            (shots / "after-reload.png").write_bytes(await page.screenshot())

            # 4. A broken save in the storage: written while no game runs (an ended autoplay run),
            # so nothing saves over it before the next visit reads it.
            await page.open(base + "index.html?autoplay=1&mute=1")
            await page.wait_for("window.unrollExitCode !== undefined")
            await page.wait_for("Module.unrollStorageFlushes > 0 && !unrollStorage.busy", 30)
            broken = '{"DataLevels":{"CurrentLevel":'
            await page.evaluate(f"Module.FS.writeFile('/unroll/Data/SaveData.json', {json.dumps(broken)});"
                                "window.flushesBefore = Module.unrollStorageFlushes; unrollFlushStorage(); true")
            await page.wait_for("Module.unrollStorageFlushes > window.flushesBefore && !unrollStorage.busy", 30)
            await page.open(base + "index.html")
            ready = await page.wait_for("window.unrollReadyAt")
            lines = await page.log()
            kept = await page.evaluate(
                "(function () { try { return Module.FS.readFile('/unroll/Data/SaveData.json.corrupt',"
                " {encoding: 'utf8'}); } catch (e) { return null; } })()")
            checks.check(ready is not None and has_line(lines, "a new game begins at level 1"),
                         "a broken save starts new progress", "\n  ".join(lines[-8:]))
            checks.check(kept == broken, "the broken save is kept beside it as SaveData.json.corrupt",
                         f"found {kept!r}")

            # 5. A finger: a tap on level 1's one roll wins the level; the game's save on the win
            # reaches the browser's storage while the page runs, and the next visit is at level 2.
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True)
            await asyncio.sleep(2.0)  # the curtain's fade
            x, y = LEVEL1_ROLL
            await page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
            await page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            saved = await page.wait_for(
                "Module.FS.analyzePath('/unroll/Data/SaveData.json').exists &&"
                " unrollStorage.flushed === unrollStorageSignature() && !unrollStorage.busy &&"
                " Module.FS.readFile('/unroll/Data/SaveData.json', {encoding: 'utf8'})", 30)
            checks.check(bool(saved) and '"CountFinishLevel":1' in saved,
                         "a tap on the roll wins level 1 and the save reaches the storage while the page runs",
                         f"the save reads {saved!r}")
            await page.open(base + "index.html")
            await page.wait_for("window.unrollReadyAt")
            lines = await page.log()
            checks.check(has_line(lines, "saved progress found: level 2, 1 levels won"),
                         "the next visit after a won tap is at level 2", "\n  ".join(lines[-8:]))
    finally:
        if process is not None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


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
    return asyncio.run(run(site, shots))


if __name__ == "__main__":
    sys.exit(main())

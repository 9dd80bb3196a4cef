#!/usr/bin/env python3
"""How long the browser build takes from opening its page to the first level, in headless Chromium.

    /usr/bin/python3 bench/web/page_start.py build-web [RUNS]      (RUNS 5 when not given)

Three kinds of visit, RUNS of each, each first visit in a browser of its own with a fresh profile:
  - first visit, browser just started: the page is the first thing the browser shows, so its GPU
    process starts for it (most of a second on a busy machine);
  - first visit, browser running: the browser has already drawn a WebGL page, as a player's
    browser has, but nothing of the game is cached or stored;
  - return visit: the same browser opens the page again (the files and the compiled module in
    its cache, the saved progress in its storage).
Prints every run, then the median of each kind and the machine's load average.
"""
import asyncio
import os
import pathlib
import statistics
import sys
import tempfile

import websockets

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser_test  # noqa: E402
import serve  # noqa: E402

# A page of its own that draws once with WebGL 2: what "a browser that is running" has done.
WARM_UP = ("data:text/html,<canvas id=c></canvas><script>var g=document.getElementById('c')"
           ".getContext('webgl2');g.clearColor(1,0,0,1);g.clear(g.COLOR_BUFFER_BIT);"
           "g.readPixels(0,0,1,1,g.RGBA,g.UNSIGNED_BYTE,new Uint8Array(4));document.title='drawn'</script>")


async def visit(page, address):
    await page.open(address)
    return await page.wait_for("window.unrollReadyAt", "the first level to stand")


async def one_browser(base, warm):
    """(first visit, return visit) in ms, in a browser started for them."""
    profile = tempfile.mkdtemp(prefix="unroll-bench-")
    process, socket_url = browser_test.start_chromium(profile)
    try:
        async with websockets.connect(socket_url, max_size=64 * 1024 * 1024) as socket:
            page = browser_test.Page(socket)
            await page.call("Page.enable")
            await page.call("Runtime.enable")
            await page.call("Emulation.setDeviceMetricsOverride", width=browser_test.WIDTH,
                            height=browser_test.HEIGHT, deviceScaleFactor=1, mobile=False)
            if warm:
                await page.call("Page.navigate", url=WARM_UP)
                await page.wait_for("document.title === 'drawn'", "the warm-up page to draw", 30)
            first = await visit(page, base + "index.html")
            again = await visit(page, base + "index.html")
            return first, again
    finally:
        browser_test.stop_chromium(process)


async def run(site, runs):
    server, base = serve.start(site)
    cold, warm, back = [], [], []
    try:
        for i in range(runs):
            first, again = await one_browser(base, warm=False)
            cold.append(first)
            back.append(again)
            first, _ = await one_browser(base, warm=True)
            warm.append(first)
            print(f"run {i + 1}: first visit {cold[-1]:.0f} ms (browser just started), "
                  f"{warm[-1]:.0f} ms (browser running); return visit {back[-1]:.0f} ms", flush=True)
    finally:
        server.shutdown()
    print(f"median of {runs}: first visit {statistics.median(cold):.0f} ms (browser just started), "
          f"{statistics.median(warm):.0f} ms (browser running); return visit {statistics.median(back):.0f} ms")
    print(f"load average: {' '.join(f'{v:.1f}' for v in os.getloadavg())}")


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: page_start.py SITE_DIR [RUNS]", file=sys.stderr)
        return 2
    site = pathlib.Path(sys.argv[1])
    if not (site / "index.html").exists():
        print(f"page_start: no page in {site}; ./scripts/web builds it", file=sys.stderr)
        return 2
    asyncio.run(run(site, int(sys.argv[2]) if len(sys.argv) == 3 else 5))
    return 0


if __name__ == "__main__":
    sys.exit(main())

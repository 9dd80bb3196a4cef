#!/usr/bin/env python3
"""Serves the page of the browser build (build-web/) on 127.0.0.1 and prints its address.

    python3 tests/web/serve.py build-web [PORT]    (PORT 8080 when not given; 0: any free one)

A plain static server: the page needs no special headers (it runs on one thread, so it does not
ask for cross-origin isolation). The browser test starts the same server in its own process.
"""
import functools
import http.server
import sys
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile a module while it downloads only when it comes as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):  # the test's output stays about the game
        pass


def start(site, port=0):
    """Starts serving `site` in a background thread; returns (server, base address)."""
    handler = functools.partial(_Handler, directory=str(site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    server, address = start(sys.argv[1], port)
    print(f"web: serving {sys.argv[1]} at {address} (Ctrl+C stops it)", flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a built site on this machine only, as a static site is served:
no folder listings (the root leads to the page), every file with its type
and nosniff, and kucica.bmp never kept in a cache, since "Calc" reads it
afresh at every press.
    serve_web.py PORT DIR      PORT 0 picks a free port; the line
                               "Serving HTTP on 127.0.0.1 port N" says which."""
import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
    }

    def send_head(self):
        if self.path.split("?")[0] == "/":
            self.send_response(302)
            self.send_header("Location", "/lorvane.html")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def end_headers(self):
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Content-Security-Policy", "frame-ancestors 'none'")
        if self.path.split("?")[0].rsplit("/", 1)[-1] == "kucica.bmp":
            self.send_header("Cache-Control", "no-store")
        super().end_headers()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    handler = functools.partial(SiteHandler, directory=sys.argv[2])
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler) as server:
        print(f"Serving HTTP on 127.0.0.1 port {server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Serves the built page: the headers a page with threads needs (cross-origin isolation), WebAssembly's
type, and gzip for a browser that accepts it (compressed once per file version, kept in memory).

    tools/web/serve.py FOLDER [--listen 127.0.0.1:8080]
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

COMPRESSED_TYPES = (".html", ".js", ".wasm", ".data", ".css")


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}
    cache = {}
    cache_lock = threading.Lock()

    def end_headers(self):
        # SharedArrayBuffer, which threads in WebAssembly share memory through, needs an isolated page.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if (not path.endswith(COMPRESSED_TYPES) or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().do_GET()
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        with self.cache_lock:
            body = self.cache.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), compresslevel=6)
                self.cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass  # one line per file of every load would drown the address


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--listen", default="127.0.0.1:8080", help="ADDR:PORT (port 0 takes a free one)")
    args = parser.parse_args()
    host, _, port = args.listen.rpartition(":")
    if not host or not port.isdigit() or int(port) > 65535:
        sys.exit(f"error: --listen wants ADDR:PORT, not {args.listen!r}")
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"error: no page in {args.folder} (build it with ./dribbix.sh web --no-serve)")
    handler = lambda *a, **k: PageHandler(*a, directory=args.folder, **k)
    try:
        server = http.server.ThreadingHTTPServer((host.strip("[]"), int(port)), handler)
    except OSError as e:
        sys.exit(f"error: cannot listen on {args.listen}: {e.strerror}")
    shown = f"[{host.strip('[]')}]" if ":" in host.strip("[]") else host
    print(f"serving the game on http://{shown}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

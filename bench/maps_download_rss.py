#!/usr/bin/python3
"""Memory of a map download: the services test server downloads a 300 MB archive from a local
HTTPS stand-in (127.0.0.1, test CA through the CA-bundle setting); the server's resident memory
is sampled during the download. Goal: growth under 50 MB.

    /usr/bin/python3 bench/maps_download_rss.py \\
        build/<dir>/tests/integration/system_health/services_test_server [megabytes]
"""

import http.server
import json
import os
import shutil
import ssl
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "integration", "maps"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "integration", "system_health"))
import test_health  # noqa: E402
import test_maps  # noqa: E402


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    test_health.SERVER = sys.argv[1]
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    size = megabytes * 1000 * 1000
    work = tempfile.mkdtemp(prefix="maps-bench-")
    os.chmod(work, 0o700)
    try:
        test_maps.make_certificates(work)
        piece = bytes(range(256)) * 256  # 64 KiB

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                if self.path.startswith("/search"):
                    body = json.dumps([{"boundingbox": ["1", "2", "3", "4"]}]).encode()
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                left = size
                while left > 0:
                    chunk = piece[:min(left, len(piece))]
                    self.wfile.write(chunk)
                    left -= len(chunk)

        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(work, "server.pem"), os.path.join(work, "server.key"))
        httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
        base = f"https://127.0.0.1:{httpd.server_address[1]}"
        threading.Thread(target=httpd.serve_forever, daemon=True).start()

        env = dict(os.environ, XDG_RUNTIME_DIR=work, HOME=work,
                   XDG_DATA_HOME=os.path.join(work, "data"), DEVODIZ_MAPS_GEOCODER_BASE=base,
                   TARNI_MAPS_EXTRACT_URL=base + "/x/{area}.pmtiles",
                   DEVODIZ_MAPS_CA_BUNDLE=os.path.join(work, "ca.pem"))
        server = test_health.ServicesServer(env)
        pid = server.process.pid
        before = rss_kib(pid)
        peak = [before]
        done = threading.Event()

        def sample():
            while not done.is_set():
                peak[0] = max(peak[0], rss_kib(pid))
                time.sleep(0.05)

        sampler = threading.Thread(target=sample)
        sampler.start()
        started = time.monotonic()
        status, text = server.post("/maps/download_offline", {"area_name": "Bench Area"})
        elapsed = time.monotonic() - started
        done.set()
        sampler.join()
        answer = json.loads(text)
        assert status == 200 and answer["success"], text
        stored = os.path.getsize(answer["path"])
        server.stop()
        httpd.shutdown()
        print(f"map download: {stored / 1e6:.0f} MB in {elapsed:.1f} s; server RSS {before / 1024:.1f}"
              f" MiB before, {peak[0] / 1024:.1f} MiB peak: growth {(peak[0] - before) / 1024:.1f}"
              f" MiB (goal < 50 MB)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

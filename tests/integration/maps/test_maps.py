#!/usr/bin/python3
"""The offline map download through the shell API of the services test server, against a local
HTTPS stand-in (127.0.0.1 only) for both the geocoding and the extract service. Its certificate
comes from a test CA made with openssl, trusted only through the download's CA-bundle setting.

    test_maps.py --server PATH [unittest arguments]
"""

import concurrent.futures
import http.client
import http.server
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                "system_health"))
import test_health  # noqa: E402
from test_health import ServicesServer  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

TIMEOUT = 30  # s
USER_AGENT = "DevodIZ/0.1 (maps offline extract)"
IDENTIFIER = "com.dorvelquist.devodiz"
NYC_BOX = ["40.4774", "40.9176", "-74.2591", "-73.7004"]
CERTS = None  # directory of the test CA and the stand-in's certificate


def make_certificates(directory):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True, timeout=TIMEOUT,
                       cwd=directory)
    run("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
        "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=DevodIZ test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=keyCertSign")
    run("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
        "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(directory, "san.ext"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "san.ext")


class StandIn:
    """Geocoder at /search, extracts under /x/ and /extract/v1, on https://127.0.0.1:<port>.
    Tests set `places` (body text of /search) and `extract` (status, body bytes, mode), where
    mode "cut" announces the whole body and closes after half, "slow" sends it in pieces, and
    "stall" sends half and then nothing (the connection stays open, as when Wi-Fi drops)."""

    def __init__(self):
        self.requests = []  # (path with query, headers dict, start, end)
        self.stalled = []  # the times at which a stalled answer saw its connection end
        self.lock = threading.Lock()
        self.places = json.dumps([{"boundingbox": NYC_BOX}])
        self.extract = (200, b"PMTiles" + bytes(range(256)) * 64, "whole")
        stand_in = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                started = time.monotonic()
                if self.path.startswith("/search"):
                    self.answer(200, stand_in.places.encode(), "whole")
                else:
                    self.answer(*stand_in.extract)
                with stand_in.lock:
                    stand_in.requests.append((self.path, dict(self.headers), started,
                                              time.monotonic()))

            def answer(self, status, body, mode):
                self.send_response(status)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                if mode == "cut":
                    self.wfile.write(body[:len(body) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                if mode == "stall":
                    self.wfile.write(body[:len(body) // 2])
                    self.wfile.flush()
                    # Nothing more, until the client gives up and closes (or 60 s pass).
                    self.connection.settimeout(60)
                    try:
                        while self.connection.recv(1024):
                            pass
                    except OSError:
                        pass
                    with stand_in.lock:
                        stand_in.stalled.append(time.monotonic())
                    self.close_connection = True
                    return
                if mode == "slow":
                    step = len(body) // 5
                    for i in range(0, len(body), step):
                        if i:
                            time.sleep(0.15)
                        self.wfile.write(body[i:i + step])
                        self.wfile.flush()
                    return
                self.wfile.write(body)

        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(CERTS, "server.pem"),
                                os.path.join(CERTS, "server.key"))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
        self.base = f"https://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def seen(self, prefix):
        with self.lock:
            return [r for r in self.requests if r[0].startswith(prefix)]

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class MapsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="maps-test-")
        os.chmod(self.dir, 0o700)
        self.maps_dir = os.path.join(self.dir, "data", IDENTIFIER, "maps")
        self.stand_in = StandIn()
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.stop()
        self.stand_in.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, template="/x/{area}.pmtiles?bbox={bbox}", key=None, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("TARNI_MAPS_EXTRACT_URL", "PROTOMAPS_API_KEY")}
        env.update(extra or {})
        env.update(XDG_RUNTIME_DIR=self.dir, HOME=self.dir,
                   XDG_DATA_HOME=os.path.join(self.dir, "data"),
                   DEVODIZ_MAPS_GEOCODER_BASE=self.stand_in.base,
                   DEVODIZ_MAPS_EXTRACT_BASE=self.stand_in.base,
                   DEVODIZ_MAPS_CA_BUNDLE=os.path.join(CERTS, "ca.pem"))
        if template is not None:
            env["TARNI_MAPS_EXTRACT_URL"] = (self.stand_in.base + template
                                             if template.startswith("/") else template)
        if key is not None:
            env["PROTOMAPS_API_KEY"] = key
        self.server = ServicesServer(env)

    def download(self, body):
        status, text = self.server.post("/maps/download_offline", body)
        self.assertEqual(status, 200, text)
        return json.loads(text)

    def files(self):
        return sorted(os.listdir(self.maps_dir)) if os.path.isdir(self.maps_dir) else None


class Download(MapsTest):
    def test_a_named_area_is_geocoded_streamed_and_stored(self):
        self.start()
        answer = self.download({"area_name": "  New York  "})
        path = os.path.join(self.maps_dir, "new-york.pmtiles")
        self.assertEqual(answer, {"area": "New York", "message":
                                  "Downloaded 'New York' for offline use.", "path": path,
                                  "success": True})
        with open(path, "rb") as f:
            self.assertEqual(f.read(), self.stand_in.extract[1])
        self.assertEqual(self.files(), ["new-york.pmtiles"])
        [geocode] = self.stand_in.seen("/search")
        self.assertEqual(geocode[0], "/search?format=jsonv2&limit=1&q=New%20York")
        self.assertEqual(geocode[1]["User-Agent"], USER_AGENT)
        [extract] = self.stand_in.seen("/x/")
        self.assertEqual(extract[0], "/x/New%20York.pmtiles?bbox=" + "%2C".join(NYC_BOX))
        self.assertEqual(extract[1]["User-Agent"], USER_AGENT)

    def test_slugs_name_the_files(self):
        self.start()
        for area, name in [("São Paulo", "s-o-paulo.pmtiles"), ("東京", "area.pmtiles"),
                           ("--Rio--de--Janeiro--", "rio-de-janeiro.pmtiles")]:
            with self.subTest(area):
                answer = self.download({"area_name": area})
                self.assertTrue(answer["success"], answer)
                self.assertEqual(answer["path"], os.path.join(self.maps_dir, name))
                self.assertEqual(answer["area"], area)
        self.assertEqual(self.stand_in.seen("/search?")[0][0],
                         "/search?format=jsonv2&limit=1&q=S%C3%A3o%20Paulo")

    def test_the_public_service_form_with_a_key(self):
        self.start(template="   ", key="K1")
        self.assertTrue(self.download({"area_name": "New York"})["success"])
        [extract] = self.stand_in.seen("/extract/v1")
        self.assertEqual(extract[0], "/extract/v1?key=K1&region=-74.2591,40.4774,-73.7004,40.9176")

    def test_downloads_of_one_area_take_turns(self):
        self.stand_in.extract = (200, bytes(range(256)) * 400, "slow")
        self.start()
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            answers = list(pool.map(self.download, [{"area_name": "Oslo"},
                                                    {"area_name": " oslo "}]))
        self.assertTrue(all(a["success"] for a in answers), answers)
        first, second = sorted(self.stand_in.seen("/x/"), key=lambda r: r[2])
        self.assertGreaterEqual(second[2], first[3] - 0.05, "the two streams overlapped")
        self.assertEqual(self.files(), ["oslo.pmtiles"])


class Failures(MapsTest):
    def test_no_area_name(self):
        self.start()
        for body in [{}, {"area_name": None}, {"area_name": 3}, {"area_name": "  \u3000 "},
                     [1], b"", b"junk"]:
            with self.subTest(body=body):
                self.assertEqual(self.download(body),
                                 {"message": "No area name provided.", "success": False})
        self.assertEqual(self.stand_in.requests, [])
        self.assertIsNone(self.files())

    def test_geocoding_answers(self):
        self.start()
        cases = [
            ("[]", "No location found for 'Atlantis'"),
            ('{"error": "rate limited"}', "No location found for 'Atlantis'"),
            ('[{"boundingbox": ["1", "2", "3", "4", "5"]}]', "Unexpected bounding box shape"),
            ('[{"name": "x"}]', "Geocoding result had no bounding box"),
            ('[{"boundingbox": "1,2,3,4"}]', "Geocoding result had no bounding box"),
        ]
        for places, message in cases:
            with self.subTest(places):
                self.stand_in.places = places
                self.assertEqual(self.download({"area_name": "Atlantis"}),
                                 {"message": message, "success": False})
        self.stand_in.places = "<html>busy</html>"
        answer = self.download({"area_name": "Atlantis"})
        self.assertTrue(answer["message"].startswith("Geocoding parse failed: "), answer)
        self.assertEqual(self.stand_in.seen("/x/"), [])
        # A box of numbers gives empty edges, and they still reach the template.
        self.stand_in.places = '[{"boundingbox": [1, 2, 3, 4]}]'
        self.assertTrue(self.download({"area_name": "Atlantis"})["success"])
        self.assertEqual(self.stand_in.seen("/x/")[0][0], "/x/Atlantis.pmtiles?bbox=%2C%2C%2C")

    def test_no_source_configured_after_geocoding(self):
        self.start(template=None)
        self.assertEqual(self.download({"area_name": "New York"}), {
            "message": "No offline map source configured. Set TARNI_MAPS_EXTRACT_URL or "
                       "PROTOMAPS_API_KEY.", "success": False})
        self.assertEqual(len(self.stand_in.seen("/search")), 1)
        self.assertEqual(self.files(), [])

    def test_a_refusal_touches_no_file(self):
        self.stand_in.extract = (404, b"gone", "whole")
        self.start()
        self.assertEqual(self.download({"area_name": "New York"}), {
            "message": "Extract service returned HTTP 404 Not Found", "success": False})
        self.assertEqual(self.files(), [])

    def test_a_cut_stream_leaves_the_older_archive_whole(self):
        os.makedirs(self.maps_dir)
        older = os.path.join(self.maps_dir, "new-york.pmtiles")
        with open(older, "wb") as f:
            f.write(b"older archive")
        self.stand_in.extract = (200, b"x" * 200000, "cut")
        self.start()
        answer = self.download({"area_name": "New York"})
        self.assertFalse(answer["success"])
        self.assertTrue(answer["message"].startswith("Download interrupted: "), answer)
        self.assertEqual(self.files(), ["new-york.pmtiles"])
        with open(older, "rb") as f:
            self.assertEqual(f.read(), b"older archive")

    def test_a_stalled_stream_fails_at_the_stall_limit_and_frees_its_area(self):
        # The stall limit is shortened to 2 s in this test build; the product waits 60 s.
        self.stand_in.extract = (200, b"x" * 200000, "stall")
        self.start(extra={"DEVODIZ_TEST_DOWNLOAD_STALL_SECONDS": "2"})
        stall = 2
        started = time.monotonic()

        def timed_download(area):
            answer = self.download({"area_name": area})
            return answer, time.monotonic()

        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            first = pool.submit(timed_download, "Oslo")
            time.sleep(0.5)  # the second asks while the first holds the area
            second = pool.submit(timed_download, "oslo")
            (first_answer, first_end), (second_answer, second_end) = first.result(), second.result()
        for answer in (first_answer, second_answer):
            self.assertFalse(answer["success"], answer)
            self.assertTrue(answer["message"].startswith("Download interrupted: "), answer)
            self.assertIn("Less than 1 bytes/sec transferred the last 2 seconds", answer["message"])
        # The stand-in records a request once its handler has seen the connection end, which
        # may come a moment after the shell's answer.
        deadline = time.monotonic() + 10
        while len(self.stand_in.seen("/x/")) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        streams = sorted(self.stand_in.seen("/x/"), key=lambda r: r[2])
        self.assertEqual(len(streams), 2, "the second download never started")
        # Each ends within its stall limit of its bytes stopping, plus the second in which the
        # watch looks and a little for a busy machine; the second starts once the first ends.
        slack = 1.8
        self.assertLess(streams[0][2] - started, 1.5)
        self.assertLess(first_end - streams[0][2], stall + slack)
        self.assertGreaterEqual(streams[1][2], first_end - 0.5)
        self.assertLess(second_end - streams[1][2], stall + slack)
        self.assertEqual(self.files(), [], "a partial file was left")
        # The transfers are gone, not parked on a thread: the stand-in saw both connections end.
        deadline = time.monotonic() + 5
        while len(self.stand_in.stalled) < 2 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(len(self.stand_in.stalled), 2)

    def test_an_untrusted_certificate_fails_the_request(self):
        self.start()
        self.server.stop()
        env = dict(self.server_env_without_ca())
        self.server = ServicesServer(env)
        answer = self.download({"area_name": "New York"})
        self.assertFalse(answer["success"])
        self.assertTrue(answer["message"].startswith("Geocoding request failed: "), answer)
        self.assertNotIn(self.stand_in.base, answer["message"])

    def server_env_without_ca(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, HOME=self.dir,
                   XDG_DATA_HOME=os.path.join(self.dir, "data"),
                   DEVODIZ_MAPS_GEOCODER_BASE=self.stand_in.base,
                   TARNI_MAPS_EXTRACT_URL=self.stand_in.base + "/x/{area}")
        env.pop("DEVODIZ_MAPS_CA_BUNDLE", None)
        return env


if __name__ == "__main__":
    options, argv = integration_support.parse_arguments("server")
    test_health.SERVER = options.server
    CERTS = tempfile.mkdtemp(prefix="maps-certs-")
    try:
        make_certificates(CERTS)
        program = unittest.main(argv=argv, exit=False)
    finally:
        shutil.rmtree(CERTS, ignore_errors=True)
    sys.exit(0 if program.result.wasSuccessful() else 1)

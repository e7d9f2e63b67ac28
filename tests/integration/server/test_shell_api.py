#!/usr/bin/python3
"""The shell API server over its socket, driven by curl (HTTP/1.1 and HTTP/2 with prior
knowledge) and by raw sockets, against the test server: the real server, routes and no-device
commands, with stand-ins for the commands that need a device.

    test_shell_api.py --server PATH [unittest arguments, e.g. a class name]
"""

import json
import os
import resource
import select
import shutil
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support as support  # noqa: E402

SERVER = ""  # the test server executable, from the command line
CHECKED_SERVER = ""  # the same server with the HTTP libraries' assertions on, or ""
NOBODY = 65534
OTHER_USER = 1  # a second unprivileged user ("daemon")
TIMEOUT = 20  # s, for every client command

ROUTES = [
    "/power/lock", "/power/logout", "/power/reboot", "/power/shutdown",
    "/network/wifi_status", "/network/toggle_wifi", "/network/list_networks",
    "/network/connect_wifi", "/network/disconnect_wifi", "/network/forget_network",
    "/network/network_info", "/network/list_saved", "/network/connection_test",
    "/network/list_interfaces",
    "/bluetooth/status", "/bluetooth/toggle", "/bluetooth/scan", "/bluetooth/list_paired",
    "/bluetooth/connect", "/bluetooth/disconnect", "/bluetooth/pair", "/bluetooth/remove",
    "/bluetooth/info",
    "/health/check", "/health/install",
    "/audio/get_volume", "/audio/set_volume", "/audio/toggle_mute", "/audio/list_sinks",
    "/audio/set_sink", "/audio/get_mic_volume", "/audio/set_mic_volume",
    "/audio/toggle_mic_mute", "/audio/list_sources", "/audio/set_source",
    "/audio/media_control",
    "/display/list_outputs", "/display/set_resolution", "/display/set_scale",
    "/display/get_brightness", "/display/set_brightness", "/display/rotate_display",
    "/display/set_layout", "/display/toggle_output", "/display/night_light",
    "/display/screen_off",
    "/maps/download_offline",
    "/window/list_windows", "/window/focus_window", "/window/close_window",
    "/window/tile_window",
]

SET_SINK_ANSWER = b'{"message":"Sink ID or name is required","success":false}'
SLEPT = '{"message":"slept","success":true}'


def is_root():
    return os.geteuid() == 0


PEER_PROBE = """
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(10)
try:
    s.connect(sys.argv[1])
except PermissionError:
    print("not connected"); sys.exit()
try:
    s.sendall(b"POST /audio/set_sink HTTP/1.1\\r\\nContent-Length: 0\\r\\n\\r\\n")
    print("answered" if s.recv(100) else "closed unanswered")
except (BrokenPipeError, ConnectionResetError):
    print("closed unanswered")
"""


def probe_as(uid, socket_path, dac_override):
    """What another user's process meets at the socket: "not connected", "closed unanswered"
    or "answered"."""
    done = subprocess.run(as_user(uid, dac_override) + ["/usr/bin/python3", "-c", PEER_PROBE,
                                                        socket_path],
                          capture_output=True, timeout=TIMEOUT)
    return done.stdout.decode().strip()


def as_user(uid, dac_override=False):
    """A command prefix that runs a program as `uid`; with `dac_override` the program may pass
    file permission checks, so only the server's own check of its peer can refuse it."""
    prefix = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups"]
    if dac_override:
        prefix += ["--inh-caps=+dac_override", "--ambient-caps=+dac_override"]
    return prefix + ["--"]


class Response:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers  # lower-case names
        self.body = body


def parse_curl_output(raw):
    """curl -i output: maybe a 100 Continue block, then the final head and the body."""
    while True:
        head, _, rest = raw.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        status = int(lines[0].split()[1])
        if status != 100:
            break
        raw = rest
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(b":")
        headers[name.strip().lower().decode()] = value.strip().decode()
    return Response(status, headers, rest)


class TestServer:
    """The test server in a private runtime directory, optionally as another user."""

    def __init__(self, xdg_runtime_dir=None, uid=None, prefix=(), env=None):
        self.prefix = list(prefix)
        self.extra_env = dict(env or {})
        self.workdir = tempfile.mkdtemp(prefix="shell-api-test.")
        os.chmod(self.workdir, 0o755)
        # A copy every user may run, wherever the build tree is.
        self.binary = os.path.join(self.workdir, "shell_api_test_server")
        shutil.copy(SERVER, self.binary)
        os.chmod(self.binary, 0o755)
        self.xdg = xdg_runtime_dir
        self.uid = uid
        self.process = None
        self.stderr_path = os.path.join(self.workdir, "stderr")

    @property
    def runtime_dir(self):
        if self.xdg is None:
            return f"/tmp/tarni-{self.uid if self.uid is not None else os.getuid()}"
        return os.path.join(self.xdg, "tarni")

    @property
    def socket_path(self):
        return os.path.join(self.runtime_dir, "shell.sock")

    def start(self):
        env = dict(os.environ)
        env.pop("XDG_RUNTIME_DIR", None)
        if self.xdg is not None:
            env["XDG_RUNTIME_DIR"] = self.xdg
        env.update(self.extra_env)
        command = self.prefix + [self.binary]
        if self.uid is not None:
            command = as_user(self.uid) + command
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr)
        return self

    def wait_until_serving(self):
        if support.wait_until_serving(self.socket_path, self.process):
            return
        if self.process.poll() is not None:
            raise AssertionError(f"the test server ended early: {self.stderr()}")
        raise AssertionError(f"the test server did not bind {self.socket_path}: {self.stderr()}")

    def wait_for_stderr_lines(self, count, seconds=5):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and len(self.stderr_lines()) < count:
            time.sleep(0.02)
        return self.stderr_lines()

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr_lines(self):
        return [line for line in self.stderr().split("\n") if line]

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.process is not None:
            support.stop_process(self.process)
        shutil.rmtree(self.workdir, ignore_errors=True)


def private_xdg(owner=None):
    xdg = tempfile.mkdtemp(prefix="shell-api-xdg.")
    os.chmod(xdg, 0o755)  # others may look inside: only the runtime directory keeps them out
    if owner is not None:
        os.chown(xdg, owner, owner)
    return xdg


def curl(socket_path, path, *, method="POST", data=None, http2=False, user_prefix=(),
         extra=()):
    """Runs curl once; returns (exit status, Response or None)."""
    command = list(user_prefix) + ["curl", "-s", "-i", "--max-time", str(TIMEOUT),
                                   "--unix-socket", socket_path, "-X", method]
    if http2:
        command.append("--http2-prior-knowledge")
    if data is not None:
        command += ["--data-binary", data]
    command += list(extra) + ["http://localhost" + path]
    done = subprocess.run(command, capture_output=True, timeout=TIMEOUT + 5)
    if done.returncode != 0 or not done.stdout:
        return done.returncode, None
    return 0, parse_curl_output(done.stdout)


class RawConnection:
    """A raw HTTP/1 client that reads answers one at a time."""

    def __init__(self, socket_path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(TIMEOUT)
        self.sock.connect(socket_path)
        self.buffered = b""

    def send(self, data):
        self.sock.sendall(data)

    def _fill(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise EOFError("connection closed")
        self.buffered += chunk

    def read_response(self):
        while b"\r\n\r\n" not in self.buffered:
            self._fill()
        head, _, self.buffered = self.buffered.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        version, status = lines[0].split()[0:2]
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(b":")
            headers[name.strip().lower().decode()] = value.strip().decode()
        length = int(headers["content-length"])
        while len(self.buffered) < length:
            self._fill()
        body, self.buffered = self.buffered[:length], self.buffered[length:]
        response = Response(int(status), headers, body)
        response.version = version.decode()
        return response

    def read_response_without_body(self):
        while b"\r\n\r\n" not in self.buffered:
            self._fill()
        head, _, self.buffered = self.buffered.partition(b"\r\n\r\n")
        lines = head.split(b"\r\n")
        return int(lines[0].split()[1]), head

    def closed_by_server(self):
        """True when the server ends the connection with nothing more to read."""
        try:
            return self.buffered == b"" and self.sock.recv(1) == b""
        except OSError:
            return True

    def close(self):
        self.sock.close()


def post(path, body=b"", extra_headers=b""):
    return (b"POST " + path + b" HTTP/1.1\r\nHost: localhost\r\nContent-Length: "
            + str(len(body)).encode() + b"\r\n" + extra_headers + b"\r\n" + body)


class SharedServerTest(unittest.TestCase):
    """One server for the class, in its own runtime directory; nothing may be logged."""

    @classmethod
    def setUpClass(cls):
        cls.xdg = private_xdg()
        cls.server = TestServer(cls.xdg).start()
        try:
            cls.server.wait_until_serving()
        except BaseException:
            cls.server.stop()
            shutil.rmtree(cls.xdg, ignore_errors=True)
            raise
        cls.sock = cls.server.socket_path

    @classmethod
    def tearDownClass(cls):
        log = cls.server.stderr()
        cls.server.stop()
        shutil.rmtree(cls.xdg, ignore_errors=True)
        if log:
            raise AssertionError(f"the server logged: {log}")


class AnswersAndRoutes(SharedServerTest):
    def test_set_sink_answers_the_same_body_on_both_protocols(self):
        status, h1 = curl(self.sock, "/audio/set_sink", data="x")
        self.assertEqual(status, 0)
        self.assertEqual(h1.status, 200)
        self.assertEqual(h1.headers.get("content-type"), "application/json")
        self.assertRegex(h1.headers.get("date", ""),
                         r"^[A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} GMT$")
        self.assertEqual(h1.headers.get("content-length"), str(len(SET_SINK_ANSWER)))
        self.assertEqual(h1.body, SET_SINK_ANSWER)

        status, h2 = curl(self.sock, "/audio/set_sink", data="x", http2=True)
        self.assertEqual(status, 0)
        self.assertEqual(h2.status, 200)
        self.assertEqual(h2.headers.get("content-type"), "application/json")
        self.assertEqual(h2.headers.get("content-length"), str(len(SET_SINK_ANSWER)))
        self.assertEqual(h2.body, h1.body)

    def test_steps_in_order_on_both_protocols(self):
        echo_empty = b'{"data":{},"message":"echo","success":true}'
        rows = [
            # method, path, body, status, content type, answer
            ("GET", "/nowhere", None, 405, None, b"Method not allowed"),
            ("GET", "/power/lock", None, 405, None, b"Method not allowed"),
            ("PUT", "/power/lock", "{}", 405, None, b"Method not allowed"),
            ("POST", "/power/lock?now=1", "", 200, "application/json",
             b'{"message":"ran lock","success":true}'),
            ("POST", "/power/lock/", "{}", 404, None, b"Not found"),
            ("POST", "/Power/lock", "{}", 404, None, b"Not found"),
            ("POST", "/power/%6Cock", "{}", 404, None, b"Not found"),
            ("POST", "//power/lock", "{}", 404, None, b"Not found"),
            ("POST", "/test/echo", "not json", 200, "application/json", echo_empty),
            ("POST", "/test/echo", "", 200, "application/json", echo_empty),
            ("POST", "/test/echo", "[40]", 200, "application/json",
             b'{"data":[40],"message":"echo","success":true}'),
            ("POST", "/test/echo", '{"b":{"y":1,"x":2},"a":"\u00e9\\u00e9"}', 200,
             "application/json",
             '{"data":{"a":"\u00e9\u00e9","b":{"x":2,"y":1}},"message":"echo","success":true}'
             .encode()),
            ("POST", "/health/install", "{}", 200, "application/json",
             b'{"message":"Dependency name required","success":false}'),
            ("POST", "/test/fail", "{}", 500, "application/json",
             b'{"message":"the test command failed","success":false}'),
        ]
        for http2 in (False, True):
            for method, path, body, status, content_type, answer in rows:
                with self.subTest(method=method, path=path, body=body, http2=http2):
                    code, response = curl(self.sock, path, method=method, data=body,
                                          http2=http2)
                    self.assertEqual(code, 0)
                    self.assertEqual(response.status, status)
                    self.assertEqual(response.headers.get("content-type"), content_type)
                    self.assertEqual(response.body, answer)
                    self.assertEqual(response.headers.get("content-length"), str(len(answer)))
                    self.assertEqual("date" in response.headers, not http2)

    def test_bodies_up_to_the_limit_are_read_and_larger_ones_refused(self):
        name = "n" * 200_000  # big enough for curl to ask for "100 Continue"
        fits = json.dumps({"name": name}).encode()
        with tempfile.NamedTemporaryFile() as big, tempfile.NamedTemporaryFile() as huge:
            big.write(fits)
            big.flush()
            huge.write(b" " * (1024 * 1024 + 1))
            huge.flush()
            for http2 in (False, True):
                with self.subTest(http2=http2):
                    _, response = curl(self.sock, "/health/install", data="@" + big.name,
                                       http2=http2)
                    self.assertEqual(response.status, 200)
                    self.assertIn(name.encode(), response.body)
                    _, response = curl(self.sock, "/health/install", data="@" + huge.name,
                                       http2=http2)
                    self.assertEqual(response.status, 400)
                    self.assertEqual(response.body, b"Bad request")
                    self.assertNotIn("content-type", response.headers)

    def test_every_route_answers_and_nothing_else_does(self):
        for path in ROUTES:
            with self.subTest(path=path):
                _, response = curl(self.sock, path, data="{}")
                self.assertNotEqual(response.status, 404)
        self.assertEqual(len(set(ROUTES)), 51)
        for path in ["/power", "/power/", "/audio/set_sinks", "/audio/SET_SINK", "/health",
                     "/maps/download_offline_map", "/network/wifi_status/x", "/lock"]:
            with self.subTest(path=path):
                _, response = curl(self.sock, path, data="{}")
                self.assertEqual(response.status, 404)
        _, response = curl(self.sock, "/maps/download_offline", data="{}", http2=True)
        self.assertEqual(response.body, b'{"message":"ran download_offline_map","success":true}')


class RawHttp1(SharedServerTest):
    def connect(self):
        connection = RawConnection(self.sock)
        self.addCleanup(connection.close)
        return connection

    def test_pipelined_requests_are_answered_in_order(self):
        c = self.connect()
        c.send(post(b"/test/slow", b'{"ms":300}') + post(b"/test/echo", b'{"n":2}')
               + post(b"/audio/set_sink"))
        self.assertEqual(c.read_response().body, b'{"message":"slept","success":true}')
        self.assertEqual(c.read_response().body,
                         b'{"data":{"n":2},"message":"echo","success":true}')
        self.assertEqual(c.read_response().body, SET_SINK_ANSWER)

    def test_http10_is_answered_in_kind_and_closed(self):
        c = self.connect()
        c.send(b"POST /audio/set_sink HTTP/1.0\r\nContent-Length: 2\r\n\r\n{}")
        response = c.read_response()
        self.assertEqual(response.version, "HTTP/1.0")
        self.assertEqual(response.status, 200)
        self.assertEqual(response.body, SET_SINK_ANSWER)
        self.assertIn("date", response.headers)
        self.assertTrue(c.closed_by_server())

    def test_a_broken_chunked_body_gives_400_and_ends_the_connection(self):
        for broken in [b"5\r\nab", b"zz\r\nab\r\n0\r\n\r\n", b"2\r\nabcd\r\n0\r\n\r\n"]:
            with self.subTest(body=broken):
                c = self.connect()
                c.send(b"POST /nowhere HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                       + broken)
                c.sock.shutdown(socket.SHUT_WR)
                response = c.read_response()
                self.assertEqual(response.status, 400)
                self.assertEqual(response.body, b"Bad request")
                self.assertNotIn("content-type", response.headers)
                self.assertTrue(c.closed_by_server())

    def test_a_refused_request_body_is_never_read_as_a_request(self):
        smuggled = b"POST /test/fail HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n"
        chunked = b"%x\r\n%s\r\n0\r\n\r\n" % (len(smuggled), smuggled)
        for framing, body in [(b"Content-Length: %d\r\n" % len(smuggled), smuggled),
                              (b"Transfer-Encoding: chunked\r\n", chunked)]:
            with self.subTest(framing=framing):
                c = self.connect()
                c.send(b"GET /power/lock HTTP/1.1\r\nHost: x\r\n" + framing + b"\r\n" + body
                       + post(b"/test/echo", b"[1]"))
                first = c.read_response()
                self.assertEqual((first.status, first.body), (405, b"Method not allowed"))
                second = c.read_response()
                self.assertEqual(second.status, 200)
                self.assertEqual(second.body, b'{"data":[1],"message":"echo","success":true}')

    def test_a_refusal_that_leaves_a_body_unsent_closes(self):
        c = self.connect()
        c.send(b"GET /power/lock HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n"
               b"Expect: 100-continue\r\n\r\n")
        self.assertEqual(c.read_response().status, 405)
        self.assertTrue(c.closed_by_server())

        c = self.connect()
        c.send(b"POST /test/echo HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n")
        response = c.read_response()
        self.assertEqual((response.status, response.body), (400, b"Bad request"))
        self.assertTrue(c.closed_by_server())

    def test_head_is_refused_without_a_body_and_the_connection_goes_on(self):
        c = self.connect()
        c.send(b"HEAD /power/lock HTTP/1.1\r\nHost: x\r\n\r\n" + post(b"/audio/set_sink"))
        status, head = c.read_response_without_body()
        self.assertEqual(status, 405)
        self.assertIn(b"Content-Length: 18", head)
        self.assertEqual(c.read_response().body, SET_SINK_ANSWER)

    def test_a_client_leaving_early_disturbs_nobody(self):
        c = RawConnection(self.sock)
        c.send(post(b"/test/slow", b'{"ms":300}'))
        c.close()
        _, response = curl(self.sock, "/audio/set_sink")
        self.assertEqual(response.body, SET_SINK_ANSWER)
        time.sleep(0.5)  # the abandoned command ends; nothing may be logged (checked at the end)


class Parallelism(SharedServerTest):
    """Each slow request sleeps 1.5 s; /test/peak tells how many ever slept at once."""

    SLOW = '{"ms":1500}'

    def peak(self):
        _, response = curl(self.sock, "/test/peak")
        return int(json.loads(response.body)["message"])

    def test_two_connections_run_at_once(self):
        transfer = ["--unix-socket", self.sock, "-w", " %{num_connects}\n", "-X", "POST",
                    "--data-binary", self.SLOW, "http://localhost/test/slow"]
        started = time.monotonic()
        done = subprocess.run(["curl", "-s", "--max-time", str(TIMEOUT), "--parallel",
                               "--parallel-immediate"] + transfer + ["--next"] + transfer,
                              capture_output=True, timeout=TIMEOUT + 5)
        elapsed = time.monotonic() - started
        self.assertEqual(done.returncode, 0, done.stderr)
        out = done.stdout.decode()
        self.assertEqual(out.count(SLEPT), 2)
        self.assertEqual(sum(int(n) for n in out.replace(SLEPT, "").split()), 2,
                         "two connections")
        self.assertEqual(self.peak(), 2, f"the two commands overlapped ({elapsed:.2f} s)")

    def test_two_streams_of_one_connection_run_at_once(self):
        # curl's --parallel loses the second stream of a prior-knowledge connection (against
        # any server); h2load multiplexes reliably.
        with tempfile.NamedTemporaryFile() as body:
            body.write(self.SLOW.encode())
            body.flush()
            done = subprocess.run(["h2load", "-B", "unix:" + self.sock, "-n", "2", "-c", "1",
                                   "-m", "2", "-d", body.name, "http://localhost/test/slow"],
                                  capture_output=True, timeout=TIMEOUT)
        out = done.stdout.decode()
        self.assertIn("2 succeeded, 0 failed, 0 errored", out)
        self.assertIn("status codes: 2 2xx", out)
        self.assertEqual(self.peak(), 2, "the two commands of one connection overlapped")

    def test_both_protocols_at_once(self):
        clients = [subprocess.Popen(["curl", "-s", "--max-time", str(TIMEOUT), "--unix-socket",
                                     self.sock, "-X", "POST", "--data-binary", self.SLOW]
                                    + (["--http2-prior-knowledge"] if http2 else [])
                                    + ["http://localhost/test/slow"], stdout=subprocess.PIPE)
                   for http2 in (False, True)]
        for client in clients:
            out, _ = client.communicate(timeout=TIMEOUT + 5)
            self.assertEqual(out.decode(), SLEPT)
        self.assertEqual(self.peak(), 2)


@unittest.skipUnless(is_root(), "switching users needs root")
class RuntimeDirectoryAndPeers(unittest.TestCase):
    def server(self, xdg, uid=None):
        server = TestServer(xdg, uid)
        self.addCleanup(server.stop)
        return server.start()

    def xdg(self, owner=None):
        xdg = private_xdg(owner)
        self.addCleanup(shutil.rmtree, xdg, True)
        return xdg

    def test_only_the_same_user_or_root_is_served(self):
        server = self.server(self.xdg())
        server.wait_until_serving()
        self.assertEqual(stat.S_IMODE(os.stat(server.runtime_dir).st_mode), 0o700)
        mode = os.stat(server.socket_path).st_mode
        self.assertTrue(stat.S_ISSOCK(mode))
        self.assertEqual(stat.S_IMODE(mode), 0o600)

        status, _ = curl(server.socket_path, "/audio/set_sink",
                         user_prefix=["runuser", "-u", "nobody", "--"])
        self.assertEqual(status, 7, "another user cannot even connect")
        self.assertEqual(probe_as(NOBODY, server.socket_path, dac_override=False),
                         "not connected")
        self.assertEqual(probe_as(NOBODY, server.socket_path, dac_override=True),
                         "closed unanswered", "past the file modes, the peer check refuses")
        _, response = curl(server.socket_path, "/audio/set_sink")
        self.assertEqual(response.body, SET_SINK_ANSWER)
        self.assertEqual(server.stderr(), "", "refusals are silent")

    def test_root_is_served_by_another_users_server(self):
        server = self.server(self.xdg(owner=NOBODY), uid=NOBODY)
        server.wait_until_serving()
        self.assertEqual(os.stat(server.socket_path).st_uid, NOBODY)
        _, response = curl(server.socket_path, "/audio/set_sink")
        self.assertEqual(response.body, SET_SINK_ANSWER)
        self.assertEqual(probe_as(OTHER_USER, server.socket_path, dac_override=True),
                         "closed unanswered")
        self.assertEqual(probe_as(NOBODY, server.socket_path, dac_override=False), "answered")

    def test_a_runtime_directory_of_another_user_is_refused(self):
        foreign = f"/tmp/tarni-{NOBODY}"
        if os.path.lexists(foreign):
            self.skipTest(f"{foreign} exists already")
        os.mkdir(foreign)
        os.chmod(foreign, 0o777)  # as an attacker would leave it
        self.addCleanup(shutil.rmtree, foreign, True)
        server = self.server(None, uid=NOBODY)
        lines = server.wait_for_stderr_lines(1)
        time.sleep(0.5)
        self.assertEqual(len(server.stderr_lines()), 1, server.stderr())
        self.assertIn(f"{foreign}", lines[0])
        self.assertIn("shell API stays off", lines[0])
        self.assertFalse(os.path.lexists(os.path.join(foreign, "shell.sock")))
        self.assertEqual(stat.S_IMODE(os.stat(foreign).st_mode), 0o777, "left untouched")
        self.assertTrue(server.alive())

    def test_a_symbolic_link_as_runtime_directory_is_refused(self):
        xdg = self.xdg()
        os.mkdir(os.path.join(xdg, "elsewhere"))
        os.symlink(os.path.join(xdg, "elsewhere"), os.path.join(xdg, "tarni"))
        server = self.server(xdg)
        self.assertEqual(len(server.wait_for_stderr_lines(1)), 1)
        self.assertFalse(os.path.lexists(os.path.join(xdg, "elsewhere", "shell.sock")))


class StaleSocket(unittest.TestCase):
    def prepared_runtime_dir(self):
        xdg = private_xdg()
        self.addCleanup(shutil.rmtree, xdg, True)
        runtime_dir = os.path.join(xdg, "tarni")
        os.mkdir(runtime_dir, 0o700)
        return xdg, os.path.join(runtime_dir, "shell.sock")

    def test_a_leftover_socket_or_file_is_replaced(self):
        for leftover in ("socket", "file"):
            with self.subTest(leftover=leftover):
                xdg, path = self.prepared_runtime_dir()
                if leftover == "socket":
                    old = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    old.bind(path)
                    old.close()  # as a crashed run leaves it
                else:
                    with open(path, "w") as f:
                        f.write("x")
                server = TestServer(xdg).start()
                self.addCleanup(server.stop)
                server.wait_until_serving()
                _, response = curl(path, "/audio/set_sink")
                self.assertEqual(response.body, SET_SINK_ANSWER)
                self.assertEqual(server.stderr(), "")

    def test_a_directory_in_its_place_gives_one_bind_failure(self):
        xdg, path = self.prepared_runtime_dir()
        os.mkdir(path)
        server = TestServer(xdg).start()
        self.addCleanup(server.stop)
        server.wait_for_stderr_lines(1)
        time.sleep(0.5)
        self.assertEqual(server.stderr_lines(), [f'Failed to bind UDS server to "{path}"'])
        self.assertTrue(server.alive(), "the process runs on")


MIB = 1024 * 1024
RSS_GROWTH_LIMIT = 64 * MIB  # bytes the attacks below may add to a server's peak RSS


def memory_of(pid):
    """(VmRSS, VmHWM) of a process in bytes: its resident size now and at its peak."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value
    return tuple(int(fields[name].split()[0]) * 1024 for name in ("VmRSS", "VmHWM"))


def raise_own_descriptor_limit(count):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < count:
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(count, hard), hard))


def started_server(test, **options):
    """A test server in a private runtime directory, serving; stopped at the test's end, when
    it must not have logged anything."""
    xdg = private_xdg()
    test.addCleanup(shutil.rmtree, xdg, True)
    server = TestServer(xdg, **options).start()
    test.addCleanup(server.stop)
    server.wait_until_serving()
    test.addCleanup(lambda: test.assertEqual(server.stderr(), "", "the server logged"))
    return server


def set_sink_answer_of(socket_path, http2=False):
    _, response = curl(socket_path, "/audio/set_sink", data="{}", http2=http2)
    return response.body if response else None


def send_for_a_while(sock, data, seconds=3.0, stall=1.0):
    """Sends as much of `data` as the peer takes, without ever reading: until all is sent, the
    peer has taken nothing for `stall` seconds, `seconds` have passed or the peer is gone.
    The bytes sent."""
    sock.setblocking(False)
    sent = 0
    deadline = time.monotonic() + seconds
    last_progress = time.monotonic()
    while sent < len(data) and time.monotonic() < deadline:
        try:
            sent += sock.send(data[sent:sent + 65536])
            last_progress = time.monotonic()
        except BlockingIOError:
            if time.monotonic() - last_progress > stall:
                break
            select.select([], [sock], [], 0.1)
        except OSError:
            break
    return sent


# HTTP/2 frames, enough for a client that writes requests by hand.
H2_PREFACE = b"PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n"
H2_DATA, H2_HEADERS, H2_RST_STREAM, H2_SETTINGS = 0, 1, 3, 4
H2_END_STREAM, H2_END_HEADERS = 0x1, 0x4


def h2_frame(kind, flags, stream, payload=b""):
    return struct.pack(">I", len(payload))[1:] + bytes([kind, flags]) + struct.pack(">I", stream) \
        + payload


def h2_request_block(path):
    """A header block of literal fields (no Huffman, no index): the request POST `path`."""
    block = b""
    for name, value in [(b":method", b"POST"), (b":scheme", b"http"), (b":path", path),
                        (b":authority", b"localhost")]:
        block += b"\x00" + bytes([len(name)]) + name + bytes([len(value)]) + value
    return block


def h2_read_frames(sock, until, seconds):
    """Reads frames until `until(kind, flags, stream)` holds; True if it did within `seconds`."""
    buffered = b""
    deadline = time.monotonic() + seconds
    sock.settimeout(0.2)
    while time.monotonic() < deadline:
        while len(buffered) >= 9:
            length = int.from_bytes(buffered[:3], "big")
            if len(buffered) < 9 + length:
                break
            kind, flags = buffered[3], buffered[4]
            stream = int.from_bytes(buffered[5:9], "big") & 0x7FFFFFFF
            buffered = buffered[9 + length:]
            if until(kind, flags, stream):
                return True
        try:
            chunk = sock.recv(65536)
        except TimeoutError:
            continue
        if not chunk:
            return False
        buffered += chunk
    return False


def closed_within(sock, seconds):
    """True when the peer closes within `seconds`, whatever it sends before."""
    sock.settimeout(seconds)
    deadline = time.monotonic() + seconds
    try:
        while time.monotonic() < deadline:
            if not sock.recv(65536):
                return True
    except TimeoutError:
        return False
    except OSError:
        return True
    return False


class ConnectionLimits(unittest.TestCase):
    """Connections beyond the descriptor limit or the connection cap, and requests that stall."""

    def open_connections(self, socket_path, count):
        connections = []
        for _ in range(count):
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sock.settimeout(TIMEOUT)
            sock.connect(socket_path)
            connections.append(sock)
        return connections

    def settled_descriptor_count(self, pid):
        """The server's open descriptors once it has taken all the connections it can."""
        counts = []
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and (len(counts) < 5 or len(set(counts[-5:])) > 1):
            counts.append(len(os.listdir(f"/proc/{pid}/fd")))
            time.sleep(0.05)
        return counts[-1]

    def test_more_connections_than_descriptors_leave_the_server_serving(self):
        raise_own_descriptor_limit(4096)
        # The cap is half the descriptor limit the server starts with, at most 512: at 1024 and
        # at 512 descriptors a flood meets the cap and an idle connection makes room. Lowered
        # to 256 while the server runs (its cap stays 512), accepting runs out of descriptors
        # and must pause, not end.
        cases = [  # (descriptors at start, lowered to, connections, held below)
            (1024, None, 1100, 512 + 88),
            (512, None, 700, 256 + 88),
            (None, 256, 400, 257),
        ]
        for start_limit, lowered, count, held_below in cases:
            with self.subTest(descriptors=start_limit, lowered=lowered):
                prefix = ["prlimit", f"--nofile={start_limit}", "--"] if start_limit else []
                server = started_server(self, prefix=prefix)
                if lowered:
                    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
                    resource.prlimit(server.process.pid, resource.RLIMIT_NOFILE, (lowered, hard))
                connections = self.open_connections(server.socket_path, count)
                held = self.settled_descriptor_count(server.process.pid)
                self.assertLess(held, held_below, "within the cap or limit")
                if not lowered:
                    self.assertEqual(set_sink_answer_of(server.socket_path), SET_SINK_ANSWER,
                                     "at the cap an idle connection makes room")
                for sock in connections:
                    sock.close()
                self.assertEqual(set_sink_answer_of(server.socket_path), SET_SINK_ANSWER)
                self.assertEqual(set_sink_answer_of(server.socket_path, http2=True),
                                 SET_SINK_ANSWER)
                self.assertTrue(server.alive())

    def test_a_stalled_request_is_closed_and_an_idle_connection_stays(self):
        stall_ms = 1000
        server = started_server(self, env={"DEVODIZ_TEST_REQUEST_STALL_MS": str(stall_ms)})
        idle = RawConnection(server.socket_path)
        self.addCleanup(idle.close)
        idle.send(post(b"/audio/set_sink"))
        self.assertEqual(idle.read_response().body, SET_SINK_ANSWER)

        half_header = RawConnection(server.socket_path)
        self.addCleanup(half_header.close)
        half_header.send(b"POST /audio/set_sink HTTP/1.1\r\nHost: local")
        half_body = RawConnection(server.socket_path)
        self.addCleanup(half_body.close)
        half_body.send(b"POST /audio/set_sink HTTP/1.1\r\nContent-Length: 10\r\n\r\n{}")
        h2 = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(h2.close)
        h2.connect(server.socket_path)
        h2.sendall(H2_PREFACE + h2_frame(H2_SETTINGS, 0, 0)
                   + h2_frame(H2_HEADERS, H2_END_HEADERS, 1, h2_request_block(b"/audio/set_sink"))
                   + h2_frame(H2_DATA, 0, 1, b"{"))
        started = time.monotonic()

        self.assertFalse(closed_within(half_header.sock, 0.2), "not before its time-out")
        self.assertTrue(closed_within(half_header.sock, stall_ms / 1000 + 5))
        self.assertGreaterEqual(time.monotonic() - started, stall_ms / 1000 * 0.9)
        self.assertTrue(closed_within(half_body.sock, 5))
        self.assertTrue(h2_read_frames(h2, lambda kind, _, stream: kind == H2_RST_STREAM
                                       and stream == 1, 5), "the stalled stream is reset")

        time.sleep(max(0.0, started + 2.5 * stall_ms / 1000 - time.monotonic()))
        idle.send(post(b"/audio/set_sink"))
        self.assertEqual(idle.read_response().body, SET_SINK_ANSWER, "the idle one stays")
        h2.sendall(h2_frame(H2_HEADERS, H2_END_HEADERS | H2_END_STREAM, 3,
                            h2_request_block(b"/audio/set_sink")))
        self.assertTrue(h2_read_frames(h2, lambda kind, flags, stream: kind == H2_DATA
                                       and stream == 3 and flags & H2_END_STREAM, 5),
                        "the connection of the reset stream is served on")


class MemoryBounds(unittest.TestCase):
    """Floods that must not grow a server's memory without bound; each on a server of its own,
    all at once."""

    def test_floods_on_one_connection_stay_within_their_budget(self):
        attacks = {
            "1,000 HTTP/2 streams of 1 MB": self.many_large_streams,
            "400,000 HTTP/1 requests never read": self.unread_http1,
            "400,000 HTTP/2 requests never read": self.unread_http2,
        }
        servers = {name: started_server(self) for name in attacks}
        baselines = {}
        for name, server in servers.items():
            for http2 in (False, True):  # both protocols warmed up before the baseline
                self.assertEqual(set_sink_answer_of(server.socket_path, http2), SET_SINK_ANSWER)
            baselines[name] = memory_of(server.process.pid)[0]
        outcomes = {}
        threads = [threading.Thread(target=lambda n=name, a=attack: outcomes.update(
            {n: a(servers[n].socket_path)})) for name, attack in attacks.items()]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(120)
        for name, server in servers.items():
            with self.subTest(attack=name):
                self.assertIn(name, outcomes, "the attack ended")
                connections, detail = outcomes[name]
                self.addCleanup(lambda c=connections: [sock.close() for sock in c])
                _, peak = memory_of(server.process.pid)
                print(f"{name}: peak RSS +{(peak - baselines[name]) / MIB:.1f} MiB; {detail}",
                      file=sys.stderr)
                self.assertLess(peak - baselines[name], RSS_GROWTH_LIMIT,
                                f"peak RSS grew by {(peak - baselines[name]) / MIB:.1f} MiB; "
                                f"{detail}")
                self.assertEqual(set_sink_answer_of(server.socket_path), SET_SINK_ANSWER)
                self.assertEqual(set_sink_answer_of(server.socket_path, True), SET_SINK_ANSWER)

    def many_large_streams(self, socket_path):
        with tempfile.NamedTemporaryFile() as body:
            body.write(b"x" * 1_000_000)
            body.flush()
            done = subprocess.run(["h2load", "-B", "unix:" + socket_path, "-n", "1000", "-c",
                                   "1", "-m", "1000", "-d", body.name,
                                   "http://localhost/audio/set_sink"],
                                  capture_output=True, timeout=100)
        out = done.stdout.decode()
        self.assertIn("1000 succeeded", out)
        return [], out[out.find("requests:"):].split("\n")[0]

    def unread_http1(self, socket_path):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.connect(socket_path)
        request = post(b"/audio/set_sink", b"{}")
        sent = send_for_a_while(sock, request * 400_000)
        return [sock], f"{sent // len(request)} requests sent"

    def unread_http2(self, socket_path):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.connect(socket_path)
        block = h2_request_block(b"/audio/set_sink")
        frames = b"".join(h2_frame(H2_HEADERS, H2_END_HEADERS | H2_END_STREAM, 2 * i + 1, block)
                          for i in range(400_000))
        sent = send_for_a_while(sock, H2_PREFACE + h2_frame(H2_SETTINGS, 0, 0) + frames)
        return [sock], f"{sent * 400_000 // len(frames)} requests sent"


CHUNKED = b"POST /audio/set_sink HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n"
ENDLESS = 1 * MIB  # bytes an "unending" part sends at most before it must have been refused

# name, head, body, what repeats after the body without end (or None), status, body of the answer
CHUNKED_ATTACKS = [
    ("unending chunk-size line", CHUNKED, b"", b"1", 400, b"Bad request"),
    ("unending chunk extension", CHUNKED, b"1;x=", b"a", 400, b"Bad request"),
    ("unending chunk line after a chunk", CHUNKED, b"2\r\n{}\r\n", b"0", 400, b"Bad request"),
    ("unending trailer", CHUNKED, b"2\r\n{}\r\n0\r\nX-Trailer: ", b"a", 400, b"Bad request"),
    ("trailer lines without end", CHUNKED, b"0\r\n", b"X-A: b\r\n", 400, b"Bad request"),
    ("gzip, chunked", CHUNKED.replace(b"chunked", b"gzip, chunked"), b"2\r\n{}\r\n0\r\n\r\n",
     None, 501, b"Not implemented"),
    ("gzip alone", CHUNKED.replace(b"chunked", b"gzip"), b"2\r\n{}\r\n0\r\n\r\n", None, 501,
     b"Not implemented"),
    ("chunk lines ended by bare LFs", CHUNKED, b"2\n{}\n0\n\n", None, 400, b"Bad request"),
    ("a bare LF after chunk data", CHUNKED, b"2\r\n{}\n", None, 400, b"Bad request"),
    ("a trailer ended by a bare LF", CHUNKED, b"0\r\nX-A: b\n\n", None, 400, b"Bad request"),
]


def run_chunked_attack(test, socket_path, attack):
    """Sends one attack and checks that it is answered as it must be and closed; the client
    never ends its side, so no answer can come from the end of the stream."""
    name, head, body, repeated, status, answer = attack
    c = RawConnection(socket_path)
    try:
        c.send(head + body)
        if repeated is not None:
            c.sock.settimeout(2)
            piece = repeated * (16384 // len(repeated))
            try:
                for _ in range(ENDLESS // len(piece)):
                    c.sock.sendall(piece)
            except OSError:
                pass  # refused, and closed before the client had finished
            c.sock.settimeout(TIMEOUT)
        response = c.read_response()
        test.assertEqual((response.status, response.body), (status, answer), name)
        test.assertTrue(c.closed_by_server(), name)
    finally:
        c.close()


def send_slowly(c, data):
    for byte in data:
        c.send(bytes([byte]))
        time.sleep(0.005)


class ChunkedFraming(unittest.TestCase):
    """Chunked bodies the parser alone would buffer without bound, wait on for ever or trip
    over; against the test server and against the server with the libraries' assertions on."""

    def servers(self):
        servers = [("test server", started_server(self), SET_SINK_ANSWER)]
        if CHECKED_SERVER:
            workdir = tempfile.mkdtemp(prefix="checked-server.")
            self.addCleanup(shutil.rmtree, workdir, True)
            path = os.path.join(workdir, "shell.sock")
            with open(os.path.join(workdir, "stderr"), "wb") as stderr:
                process = subprocess.Popen([CHECKED_SERVER, path], stderr=stderr,
                                           stdout=subprocess.DEVNULL)
            self.addCleanup(support.stop_process, process)
            self.assertTrue(support.wait_until_serving(path, process))
            self.addCleanup(lambda: self.assertIsNone(process.poll(), "it never aborts"))
            servers.append(("assertions on", path,
                            b'{"args":{},"command":"audio_set_sink"}'))
        return [(name, getattr(server, "socket_path", server), exact)
                for name, server, exact in servers]

    def test_each_attack_is_answered_and_closed_and_the_next_client_served(self):
        for server_name, path, exact in self.servers():
            for attack in CHUNKED_ATTACKS:
                with self.subTest(server=server_name, attack=attack[0]):
                    run_chunked_attack(self, path, attack)
                    self.assertEqual(set_sink_answer_of(path), exact)

    def test_bodies_arriving_a_byte_at_a_time_are_read(self):
        for server_name, path, exact in self.servers():
            for body in [b"0\r\n\r\n", b"2\r\n{}\r\n0\r\n\r\n", b"1\r\n{\r\n1\r\n}\r\n0\r\n\r\n",
                         b"2\r\n{}\r\n0\r\nX-A: b\r\n\r\n", b"0;x=y\r\n\r\n"]:
                with self.subTest(server=server_name, body=body):
                    c = RawConnection(path)
                    self.addCleanup(c.close)
                    c.send(CHUNKED)
                    send_slowly(c, body)
                    self.assertEqual(c.read_response().body, exact)
                    c.send(post(b"/audio/set_sink"))
                    self.assertEqual(c.read_response().body, exact, "the connection goes on")


def main():
    global SERVER, CHECKED_SERVER
    if "--checked-server" in sys.argv:
        at = sys.argv.index("--checked-server")
        CHECKED_SERVER = os.path.abspath(sys.argv[at + 1])
        del sys.argv[at:at + 2]
    options, argv = support.parse_arguments("server")
    SERVER = os.path.abspath(options.server)
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()

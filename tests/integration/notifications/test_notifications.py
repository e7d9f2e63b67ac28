#!/usr/bin/python3
"""The notification server (notification test server: the shell's server on an application
without windows) on the session bus of the environment; run under dbus-run-session. Each test
starts its own server, so ids start at 1, and where it needs one the stand-in agent (with its
test controls) on the agent socket of a private runtime directory.

    test_notifications.py --server PATH --agent PATH [unittest arguments]
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

from gi.repository import Gio, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support as support  # noqa: E402

SERVER = ""
AGENT = ""
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 15  # s, for every wait
NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
SUCCESS_LINE = ("DBus Interceptor started successfully. Listening for "
                "org.freedesktop.Notifications.")


def wait_for(predicate, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError(f"timed out waiting for {what}")


class Lines:
    """Collects the lines of a pipe on a thread of its own."""

    def __init__(self, pipe):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._pump, args=(pipe,), daemon=True)
        self.thread.start()

    def _pump(self, pipe):
        for raw in pipe:
            with self.lock:
                self.lines.append((time.monotonic(), raw.decode(errors="replace").rstrip("\n")))

    def snapshot(self):
        with self.lock:
            return [line for _, line in self.lines]

    def timed(self):
        with self.lock:
            return list(self.lines)

    def matching(self, prefix):
        return [line for line in self.snapshot() if line.startswith(prefix)]


class Environment:
    """A private runtime directory (and so agent socket path) for one test."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="notify-test-")
        os.chmod(self.dir, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.dir, HOME=self.dir)
        self.socket_dir = os.path.join(self.dir, "tarni")
        self.agent = None

    def start_agent(self):
        os.makedirs(self.socket_dir, mode=0o700, exist_ok=True)
        self.agent = subprocess.Popen([AGENT, "--test"], env=self.env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        sock = os.path.join(self.socket_dir, "tarni.sock")
        wait_for(lambda: os.path.exists(sock), "the agent socket")

    def agent_requests(self):
        connection = support.UnixHTTPConnection(os.path.join(self.socket_dir, "tarni.sock"),
                                                TIMEOUT)
        try:
            connection.request("GET", "/_test/requests")
            return json.loads(connection.getresponse().read())
        finally:
            connection.close()

    def notifications(self):
        return [r for r in self.agent_requests() if r["target"] == "/api/notifications/notify"]

    def close(self):
        if self.agent:
            self.agent.terminate()
            self.agent.wait(TIMEOUT)
        shutil.rmtree(self.dir, ignore_errors=True)


class Server:
    def __init__(self, env):
        self.process = subprocess.Popen([SERVER], env=env.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.out = Lines(self.process.stdout)
        self.err = Lines(self.process.stderr)

    def wait_serving(self, timeout=TIMEOUT):
        wait_for(lambda: SUCCESS_LINE in self.out.snapshot(), "the success line", timeout)

    def stop(self):
        support.stop_process(self.process, grace=TIMEOUT)


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(method, parameters, reply_type=None):
    return bus().call_sync(NAME, PATH, NAME, method, parameters,
                           GLib.VariantType(reply_type) if reply_type else None,
                           Gio.DBusCallFlags.NONE, TIMEOUT * 1000, None)


def notify(app="app", replaces=0, summary="S", body="B", actions=(), hints=None, expire=-1):
    parameters = GLib.Variant("(susssasa{sv}i)", (app, replaces, "", summary, body,
                                                  list(actions), hints or {}, expire))
    return call("Notify", parameters, "(u)").unpack()[0]


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.env = Environment()
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.stop()
        self.env.close()

    def start(self, agent=True):
        if agent:
            self.env.start_agent()
        self.server = Server(self.env)
        self.server.wait_serving()


class Serving(ServerTest):
    def test_introspection_lists_the_four_methods_with_their_arguments(self):
        self.start(agent=False)
        xml = subprocess.run(["gdbus", "introspect", "--session", "--xml", "--dest", NAME,
                              "--object-path", PATH], capture_output=True, text=True,
                             timeout=TIMEOUT, check=True).stdout
        info = Gio.DBusNodeInfo.new_for_xml(xml).lookup_interface(NAME)
        self.assertIsNotNone(info, xml)
        methods = {m.name: m for m in info.methods}
        self.assertEqual(sorted(methods), ["CloseNotification", "GetCapabilities",
                                           "GetServerInformation", "Notify"])
        def args(m, direction):
            return [(a.name, a.signature) for a in getattr(methods[m], direction)]

        self.assertEqual(args("Notify", "in_args"), [
            ("app_name", "s"), ("replaces_id", "u"), ("_app_icon", "s"), ("summary", "s"),
            ("body", "s"), ("actions", "as"), ("hints", "a{sv}"), ("_expire_timeout", "i")])
        self.assertEqual([a.signature for a in methods["Notify"].out_args], ["u"])
        self.assertEqual(args("CloseNotification", "in_args"), [("_id", "u")])
        self.assertEqual([a.signature for a in methods["GetCapabilities"].out_args], ["as"])
        self.assertEqual([a.signature for a in methods["GetServerInformation"].out_args],
                         ["s", "s", "s", "s"])
        self.assertEqual(len(info.signals), 0)
        self.assertEqual(len(info.properties), 0)

    def test_fixed_answers(self):
        self.start(agent=False)
        self.assertEqual(call("GetCapabilities", None, "(as)").unpack(), (["body", "actions"],))
        self.assertEqual(call("GetServerInformation", None, "(ssss)").unpack(),
                         ("Vividuv UR Ezarodavuvuv Ideriz", "Veldmark", "1.0", "1.2"))
        self.assertEqual(call("CloseNotification", GLib.Variant("(u)", (7,))).unpack(), ())
        with self.assertRaises(GLib.Error):
            call("Dismiss", None)
        with self.assertRaises(GLib.Error):
            bus().call_sync(NAME, PATH, "org.freedesktop.DBus.Properties", "Get",
                            GLib.Variant("(ss)", (NAME, "Anything")), None,
                            Gio.DBusCallFlags.NONE, TIMEOUT * 1000, None)
        self.assertEqual(bus().call_sync(NAME, PATH, "org.freedesktop.DBus.Properties", "GetAll",
                                         GLib.Variant("(s)", (NAME,)), None,
                                         Gio.DBusCallFlags.NONE, TIMEOUT * 1000,
                                         None).unpack(), ({},))
        self.assertEqual(self.server.out.matching("Intercepted"), [])


class Forwarding(ServerTest):
    def test_notify_send_reaches_the_agent_as_the_compact_record(self):
        self.start()
        subprocess.run(["notify-send", "T", "B"], env=self.env.env, timeout=TIMEOUT, check=True)
        [request] = wait_for(self.env.notifications, "the forwarded notification")
        self.assertEqual(request["method"], "POST")
        self.assertEqual(request["body"], '{"action_data":{},"body":"B","category":"system",'
                         '"priority":"normal","source_app":"notify-send","title":"T"}')
        headers = {name.lower(): value for name, value in request["headers"]}
        self.assertEqual(headers["host"], "localhost")
        self.assertEqual(headers["content-type"], "application/json")
        self.assertEqual(headers["content-length"], str(len(request["body"].encode())))
        self.assertIn("Intercepted DBus notification from notify-send: T - B",
                      self.server.out.snapshot())

    def test_outside_text_cannot_forge_a_log_line(self):
        self.start()
        subprocess.run(["notify-send", "-a", "mail\rer", "\n[agent] fake line", "\x1b[2Jbody\nmore"],
                       env=self.env.env, timeout=TIMEOUT, check=True)
        [request] = wait_for(self.env.notifications, "the forwarded notification")
        self.assertEqual(json.loads(request["body"])["title"], "\n[agent] fake line")
        wait_for(lambda: self.server.out.matching("Intercepted"), "the log line")
        self.assertEqual(self.server.out.matching("Intercepted"), [
            "Intercepted DBus notification from mail\\rer: \\n[agent] fake line - "
            "\\u{1b}[2Jbody\\nmore"])
        self.assertEqual(self.server.out.matching("[agent]"), [])

    def test_ids_labels_and_priorities(self):
        self.start()
        # The counter: new ids from 1; a replacing notification keeps its id and the counter.
        self.assertEqual(notify(summary="first"), 1)
        self.assertEqual(notify(summary="second"), 2)
        self.assertEqual(notify(summary="replacing", replaces=42), 42)
        self.assertEqual(notify(summary="third"), 3)
        cases = {
            # title: (actions, hints, expected action_data, expected priority)
            "five actions": (["a", "Yes", "b", "No", "c"], {},
                             {"intervention_options": ["Yes", "No"]}, "normal"),
            "one action": (["a"], {}, {}, "normal"),
            "byte 0": ([], {"urgency": GLib.Variant("y", 0)}, {}, "low"),
            "byte 1": ([], {"urgency": GLib.Variant("y", 1)}, {}, "normal"),
            "byte 2": ([], {"urgency": GLib.Variant("y", 2)}, {}, "critical"),
            "byte 255": ([], {"urgency": GLib.Variant("y", 255)}, {}, "normal"),
            "int32 2": ([], {"urgency": GLib.Variant("i", 2)}, {}, "normal"),
            "category and nesting": ([], {"category": GLib.Variant("s", "email"),
                                          "image-data": GLib.Variant("(iiibiiay)", (
                                              1, 1, 4, True, 8, 4, b"\x00\x01\x02\x03")),
                                          "nested": GLib.Variant("v", GLib.Variant("as", ["x"])),
                                          "urgency": GLib.Variant("y", 2)},
                                     {}, "critical"),
        }
        for title, (actions, hints, _, _) in cases.items():
            notify(summary=title, actions=actions, hints=hints)
        notify(app="", summary="", body="")
        records = wait_for(lambda: (lambda n: n if len(n) == 5 + len(cases) else None)(
            self.env.notifications()), "every forward")
        by_title = {json.loads(r["body"])["title"]: json.loads(r["body"]) for r in records}
        for title, (_, _, action_data, priority) in cases.items():
            with self.subTest(title):
                self.assertEqual(by_title[title]["action_data"], action_data)
                self.assertEqual(by_title[title]["priority"], priority)
                self.assertEqual(by_title[title]["category"], "system")
        self.assertEqual(by_title[""], {"action_data": {}, "body": "", "category": "system",
                                        "priority": "normal", "source_app": "", "title": ""})
        # The forward can reach the agent before the server's log line is read here.
        wait_for(lambda: "Intercepted DBus notification from :  - " in self.server.out.snapshot(),
                 "the log line of the empty notification")

    def test_a_call_with_the_wrong_signature_is_refused_and_takes_no_id(self):
        self.start()
        short = GLib.Variant("(susssasa{sv})", ("app", 0, "", "S", "B", [], {}))
        with self.assertRaises(GLib.Error):
            call("Notify", short, "(u)")
        with self.assertRaises(GLib.Error):
            call("CloseNotification", GLib.Variant("(s)", ("7",)))
        self.assertEqual(notify(summary="after"), 1)
        wait_for(self.env.notifications, "the forward")
        wait_for(lambda: self.server.out.matching("Intercepted"), "the log line")
        self.assertEqual(self.server.out.matching("Intercepted"),
                         ["Intercepted DBus notification from app: after - B"])

    def test_a_call_that_expects_no_reply_is_still_forwarded(self):
        self.start()
        self.assertEqual(notify(summary="before"), 1)  # the connection is up and routed
        message = Gio.DBusMessage.new_method_call(NAME, PATH, NAME, "Notify")
        message.set_body(GLib.Variant("(susssasa{sv}i)",
                                      ("quiet", 0, "", "S", "B", [], {}, -1)))
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        # One connection for both: GIO holds the shared bus weakly, so a wrapper dropped
        # between the send and the flush can close the connection with the call unsent.
        connection = bus()
        connection.send_message(message, Gio.DBusSendMessageFlags.NONE)
        connection.flush_sync(None)
        wait_for(lambda: self.server.out.matching("Intercepted DBus notification from quiet"),
                 "the log line")
        records = wait_for(lambda: (lambda n: n if len(n) == 2 else None)(
            self.env.notifications()), "both forwards")
        self.assertIn("quiet", [json.loads(r["body"])["source_app"] for r in records])
        self.assertEqual(notify(), 3)


class AgentDown(ServerTest):
    def test_notify_answers_at_once_and_the_failure_is_logged(self):
        self.start(agent=False)
        started = time.monotonic()
        self.assertEqual(notify(summary="lost"), 1)
        self.assertLess(time.monotonic() - started, 5)
        wait_for(lambda: self.server.err.matching(
            "Failed to forward DBus notification over UDS: "), "the forward failure")


class ForeignRuntimeDir(ServerTest):
    """The agent client checks the runtime directory before every connection: /tmp is shared,
    so the directory can be handed to another user after the shell has started."""

    def test_a_directory_given_away_after_start_refuses_the_next_forward(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to give a directory away")
        self.start()
        self.assertEqual(notify(summary="trusted"), 1)
        wait_for(self.env.notifications, "the first forward")
        nobody = 65534
        os.chown(self.env.socket_dir, nobody, nobody)
        self.assertEqual(notify(summary="after"), 2)  # Notify still answers at once
        line = wait_for(lambda: self.server.err.matching(
            "Failed to forward DBus notification over UDS: "), "the refusal")
        self.assertIn(f"the runtime directory {self.env.socket_dir} is not safe to use: "
                      f"it belongs to user {nobody}", line[0])
        os.chown(self.env.socket_dir, 0, 0)
        self.assertEqual([json.loads(r["body"])["title"] for r in self.env.notifications()],
                         ["trusted"])


class HungAgent:
    """An agent on the agent socket that takes every request and answers none until it comes
    back; then it answers the held connections and every later one at once. Like a real server
    it serves its connections concurrently, one thread each: it records the bodies in the order
    it finished reading them, which for requests sent at once on several connections need not
    be the order they were written in."""

    def __init__(self, socket_dir):
        os.makedirs(socket_dir, mode=0o700, exist_ok=True)
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(os.path.join(socket_dir, "tarni.sock"))
        self.listener.listen(64)
        self.lock = threading.Lock()
        self.bodies = []
        self.held = []
        self.answering = False
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    @staticmethod
    def _read_body(connection):
        data = b""
        while b"\r\n\r\n" not in data:
            piece = connection.recv(65536)
            if not piece:
                return None
            data += piece
        head, _, body = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(body) < length:
            piece = connection.recv(65536)
            if not piece:
                return None
            body += piece
        return body.decode()

    @staticmethod
    def _answer(connection):
        try:
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}")
        except OSError:
            pass
        connection.close()

    def _serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve_one, args=(connection,), daemon=True).start()

    def _serve_one(self, connection):
        connection.settimeout(TIMEOUT)
        try:
            body = self._read_body(connection)
        except OSError:
            body = None
        with self.lock:
            if body is not None:
                self.bodies.append(body)
            if self.answering:
                self._answer(connection)
            else:
                self.held.append(connection)

    def come_back(self):
        with self.lock:
            self.answering = True
            held, self.held = self.held, []
        for connection in held:
            self._answer(connection)

    def titles(self):
        with self.lock:
            return [json.loads(body)["title"] for body in self.bodies]

    def close(self):
        self.listener.close()
        with self.lock:
            for connection in self.held:
                connection.close()
            self.held = []


def open_fds(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


class HungAgentFlood(ServerTest):
    CALLS = 2000
    FD_BOUND = 32  # descriptors above the idle server's: the forward in flight and a few more

    def test_a_flood_stays_bounded_and_the_queue_arrives_in_order(self):
        agent = HungAgent(self.env.socket_dir)
        self.addCleanup(agent.close)
        self.start(agent=False)
        pid = self.server.process.pid
        idle_fds = open_fds(pid)

        peak = [idle_fds]
        flooding = threading.Event()
        flooding.set()

        def watch_fds():
            while flooding.is_set():
                peak[0] = max(peak[0], open_fds(pid))
                time.sleep(0.01)

        watcher = threading.Thread(target=watch_fds, daemon=True)
        watcher.start()

        def send(i):
            done = subprocess.run(["notify-send", "-p", "-a", "flood", f"n{i}", "B"],
                                  env=self.env.env, capture_output=True, text=True,
                                  timeout=TIMEOUT)
            return done.returncode, done.stdout.strip()

        try:
            with ThreadPoolExecutor(16) as pool:
                answers = list(pool.map(send, range(self.CALLS)))
        finally:
            flooding.clear()
            watcher.join()
        # Every call got its own id, although no forward got an answer.
        self.assertEqual([code for code, _ in answers], [0] * self.CALLS)
        self.assertEqual(sorted(int(out) for _, out in answers), list(range(1, self.CALLS + 1)))
        self.assertLessEqual(peak[0], idle_fds + self.FD_BOUND,
                             f"{peak[0]} descriptors open at the peak, {idle_fds} when idle")

        # The order in which the server took the calls.
        taken = wait_for(lambda: (lambda t: t if len(t) == self.CALLS else None)(
            [line.split(": ", 1)[1].split(" - ")[0]
             for line in self.server.out.matching("Intercepted DBus notification from flood")]),
            "every log line")
        agent.come_back()
        wait_for(lambda: agent.titles()[-1:] == [taken[-1]], "the last notification")
        titles = agent.titles()
        position = {title: i for i, title in enumerate(taken)}
        positions = [position[t] for t in titles]
        self.assertEqual(positions, sorted(positions), "forwards arrived out of order")
        self.assertEqual(len(set(titles)), len(titles))
        # The waiting queue was full: its 256 newest arrive last, one after the other. A forward
        # held past its answer limit lets the next one go, so on a slow machine the oldest of
        # them may go out before the agent comes back; they still arrive in order, and nothing
        # else comes after them.
        self.assertEqual(titles[-256:], taken[-256:])
        drops = self.server.err.matching("The agent is not taking notifications")
        self.assertEqual(len(drops), 1, drops)


class CompetingOwner(ServerTest):
    def test_retries_while_refused_and_serves_once_the_owner_is_gone(self):
        daemon = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "competing_daemon.py")],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            self.assertEqual(daemon.stdout.readline().strip(), b"ready")
            self.server = Server(self.env)
            prefix = ("Failed to start DBus Interceptor (another notification daemon running?). "
                      "Retrying in ")
            retries = wait_for(lambda: (lambda r: r if len(r) >= 2 else None)(
                [(t, line) for t, line in self.server.err.timed() if line.startswith(prefix)]),
                "two retry lines")
            self.assertTrue(retries[0][1].startswith(prefix + "2s. Error: "), retries[0][1])
            self.assertTrue(retries[1][1].startswith(prefix + "4s. Error: "), retries[1][1])
            self.assertGreaterEqual(retries[1][0] - retries[0][0], 1.9)  # slept out the 2 s
            self.assertNotIn(SUCCESS_LINE, self.server.out.snapshot())
        finally:
            daemon.kill()
            daemon.wait()
        self.server.wait_serving(timeout=10)
        self.assertEqual(notify(), 1)


if __name__ == "__main__":
    options, argv = support.parse_arguments("server", "agent")
    SERVER, AGENT = options.server, options.agent
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("run under dbus-run-session")
    unittest.main(argv=argv)

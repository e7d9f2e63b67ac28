#!/usr/bin/python3
"""Every call to a system service has a deadline: against peers that take their bus name and
then never answer (each mock stopped with SIGSTOP on a private bus), the commands answer their
own failure text with the bus library's time-out error within their limit plus a second. The
three peers are waited on at once, so the table takes as long as its longest row.

    test_deadlines.py --server PATH [unittest arguments]
"""

import concurrent.futures
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import integration_support as support  # noqa: E402

SERVER = ""
NM_TEMPLATE = os.path.join(HERE, "..", "..", "fixtures", "nm_template.py")
PLAYER = "org.mpris.MediaPlayer2.hung"
TIMED_OUT = "org.freedesktop.DBus.Error.Timeout"  # the bus library's time-out error


def private_bus(test):
    """The address of a dbus-daemon of the test's own, stopped at clean-up."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    test.addCleanup(support.stop_process, daemon)
    test.addCleanup(daemon.stdout.close)
    return daemon.stdout.readline().strip()


def wait_for_name(address, name):
    import dbus.bus  # Debian's python3-dbus, beside dbusmock
    connection = dbus.bus.BusConnection(address)
    try:
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if connection.name_has_owner(name):
                return connection
            time.sleep(0.05)
    except Exception:
        connection.close()
        raise
    connection.close()
    raise AssertionError(f"{name} never appeared on {address}")


class NeverAnsweringPeers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="deadlines-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        os.chmod(self.dir, 0o700)
        self.system = private_bus(self)
        self.session = private_bus(self)

    def mock(self, args, address, name, kind):
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.system,
                   DBUS_SESSION_BUS_ADDRESS=self.session)
        process = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", kind, *args],
                                   env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(support.stop_process, process)
        # A stopped process is ended with SIGKILL, which needs no SIGCONT.
        self.addCleanup(lambda: process.poll() is None and process.send_signal(signal.SIGCONT))
        connection = wait_for_name(address, name)
        self.addCleanup(connection.close)
        return process, connection

    def backlight(self):
        """A backlight whose attribute cannot be written, so the level goes to logind."""
        tree = os.path.join(self.dir, "backlight")
        device = os.path.join(tree, "panel")
        os.makedirs(device)
        for attribute, value in (("brightness", "10"), ("max_brightness", "100")):
            with open(os.path.join(device, attribute), "w", encoding="utf-8") as f:
                f.write(value)
        if os.geteuid() == 0:
            # File modes do not stop root: the tree is mounted read-only in a namespace of the
            # server's own.
            prefix = [shutil.which("unshare"), "--mount", "--propagation", "private", "/bin/sh",
                      "-c", f'{shutil.which("mount")} --bind -o ro "$0" "$0" && exec "$@"', tree]
        else:
            os.chmod(os.path.join(device, "brightness"), 0o444)
            prefix = []
        return tree, prefix

    def start_server(self, tree, prefix):
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=self.dir,
                   DBUS_SYSTEM_BUS_ADDRESS=self.system, DBUS_SESSION_BUS_ADDRESS=self.session,
                   DEVODIZ_TEST_BACKLIGHT_DIR=tree)
        process = subprocess.Popen(prefix + [SERVER], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(support.stop_process, process)
        socket_path = os.path.join(runtime, "tarni", "shell.sock")
        self.assertTrue(support.wait_until_serving(socket_path, process), "no server")
        return socket_path

    def test_each_command_gives_its_failure_text_at_its_deadline(self):
        network, _ = self.mock(["--template", NM_TEMPLATE], self.system,
                               "org.freedesktop.NetworkManager", "--system")
        logind, login1 = self.mock(["--template", "logind"], self.system,
                                   "org.freedesktop.login1", "--system")
        manager = login1.get_object("org.freedesktop.login1", "/org/freedesktop/login1")
        manager.AddObject("/org/freedesktop/login1/session/auto",
                          "org.freedesktop.login1.Session", {},
                          [("SetBrightness", "ssu", "", "")],
                          dbus_interface="org.freedesktop.DBus.Mock")
        player, _ = self.mock([PLAYER, "/org/mpris/MediaPlayer2",
                               "org.mpris.MediaPlayer2.Player"], self.session, PLAYER,
                              "--session")
        socket_path = self.start_server(*self.backlight())
        for process in (network, logind, player):
            process.send_signal(signal.SIGSTOP)  # holds its name, never answers

        # (route, body, limit in s, how the answer begins: the command's own failure text and
        # the library's error, as each area words it)
        table = [
            ("/network/wifi_status", {}, 10, f"Wi-Fi state unavailable: {TIMED_OUT}: "),
            ("/display/set_brightness", {"level": 40}, 5, f"Failed to set brightness: {TIMED_OUT}: "),
            ("/audio/media_control", {"action": "play"}, 10, f"Media control failed: [{TIMED_OUT}] "),
        ]

        def ask(row):
            route, body, limit, _ = row
            started = time.monotonic()
            status, text = support.post(socket_path, route, body, limit + 10)
            return status, json.loads(text), time.monotonic() - started

        with concurrent.futures.ThreadPoolExecutor(len(table)) as pool:
            answers = list(pool.map(ask, table))
        for (route, _, limit, prefix), (status, record, took) in zip(table, answers, strict=True):
            with self.subTest(route=route):
                self.assertEqual(status, 200)
                self.assertFalse(record["success"], record)
                self.assertTrue(record["message"].startswith(prefix), record)
                self.assertNotIn("data", record)
                self.assertLess(took, limit + 1, f"{route} took {took:.1f} s")
                self.assertGreater(took, limit - 1, f"{route} gave up early: {took:.1f} s")


if __name__ == "__main__":
    options, argv = support.parse_arguments("server")
    SERVER = options.server
    unittest.main(argv=argv)

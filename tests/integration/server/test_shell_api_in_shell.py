#!/usr/bin/python3
"""The shell API as the real shell serves it, under a private Xvfb: the setup hook starts it,
the routes reach the registered device commands, and a socket path that cannot be bound leaves
one log line while the shell runs on. Only routes that touch no device are called here: the
others would lock, power off or scan the machine for real.

    test_shell_api_in_shell.py --shell PATH --with-xvfb PATH [unittest arguments]
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_shell_api as api  # noqa: E402  (the attacks, shared with the test server's suite)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

SHELL = ""
WITH_XVFB = ""
NM_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures",
                           "nm_template.py")
TIMEOUT = 20  # s

SET_SINK_ANSWER = b'{"message":"Sink ID or name is required","success":false}'
INSTALL_ANSWER = (b'{"data":{"status":"manual_required"},"message":"Automatic installation is '
                  b'currently limited. Please use your package manager to install nmcli.",'
                  b'"success":true}')


class RealShell:
    def __init__(self, test, system_bus=None):
        self.system_bus = system_bus
        self.home = tempfile.mkdtemp(prefix="shell-api-home.")
        test.addCleanup(shutil.rmtree, self.home, True)
        self.xdg = os.path.join(self.home, "runtime")
        os.mkdir(self.xdg, 0o700)
        self.runtime_dir = os.path.join(self.xdg, "tarni")
        self.socket_path = os.path.join(self.runtime_dir, "shell.sock")
        self.stderr_path = os.path.join(self.home, "stderr")
        self.process = None
        test.addCleanup(self.stop)

    def start(self, descriptors=None):
        """Starts the shell on a private Xvfb; with `descriptors`, under that descriptor limit."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                             "DBUS_SESSION_BUS_ADDRESS")}
        env.update({
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.xdg,
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "TARNI_AGENT_MANAGED": "1",
            "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1",
        })
        if self.system_bus:
            env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus
        self.display_path = os.path.join(self.home, "display")
        # The wrapper notes the display Xvfb gave, for screenshots.
        command = [WITH_XVFB, "/bin/sh", "-c", 'echo "$DISPLAY" > "$0"; exec "$@"',
                   self.display_path]
        if descriptors:
            command += ["prlimit", f"--nofile={descriptors}", "--"]
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(command + [SHELL], env=env,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=stderr, start_new_session=True)
        return self

    def stderr_lines(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace").splitlines()

    def wait_for(self, condition, what, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return
            if self.process.poll() is not None:
                raise AssertionError(f"the shell ended: {self.stderr_lines()[-20:]}")
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}: {self.stderr_lines()[-20:]}")

    def alive(self):
        return self.process.poll() is None

    def screen_colours(self):
        """How many colours the screen shows now: a blank or black screen has one."""
        with open(self.display_path, encoding="utf-8") as f:
            display = f.read().strip()
        shot = subprocess.run(["import", "-display", display, "-window", "root", "png:-"],
                              capture_output=True, timeout=TIMEOUT, check=True).stdout
        counted = subprocess.run(["convert", "png:-", "-format", "%k", "info:"], input=shot,
                                 capture_output=True, timeout=TIMEOUT, check=True).stdout
        return int(counted)

    def stop(self):
        if self.process is None or self.process.poll() is not None:
            return
        os.killpg(self.process.pid, signal.SIGTERM)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


def curl(socket_path, path, data, http2=False):
    command = ["curl", "-s", "-i", "--max-time", str(TIMEOUT), "--unix-socket", socket_path,
               "-X", "POST", "--data-binary", data]
    if http2:
        command.append("--http2-prior-knowledge")
    done = subprocess.run(command + ["http://localhost" + path], capture_output=True,
                          timeout=TIMEOUT + 5)
    head, _, body = done.stdout.partition(b"\r\n\r\n")
    return head.decode(errors="replace"), body


class ShellApiInTheShell(unittest.TestCase):
    def test_the_shell_serves_its_api_on_both_protocols(self):
        shell = RealShell(self).start()
        shell.wait_for(lambda: os.path.exists(shell.socket_path), "shell.sock")
        mode = os.stat(shell.socket_path).st_mode & 0o777
        self.assertEqual(mode, 0o600)
        self.assertEqual(os.stat(shell.runtime_dir).st_mode & 0o777, 0o700)
        for http2 in (False, True):
            with self.subTest(http2=http2):
                head, body = curl(shell.socket_path, "/audio/set_sink", "x", http2)
                self.assertIn(" 200", head.splitlines()[0])
                self.assertIn("content-type: application/json", head.lower())
                self.assertEqual(body, SET_SINK_ANSWER)
                head, body = curl(shell.socket_path, "/health/install", '{"name":"nmcli"}',
                                  http2)
                self.assertEqual(body, INSTALL_ANSWER)
                head, body = curl(shell.socket_path, "/power/%6Cock", "{}", http2)
                self.assertIn(" 404", head.splitlines()[0])
        self.assertEqual([line for line in shell.stderr_lines() if "UDS server" in line], [])

    def test_chunked_framing_attacks_are_answered_and_closed(self):
        shell = RealShell(self).start()
        shell.wait_for(lambda: os.path.exists(shell.socket_path), "shell.sock")
        for attack in api.CHUNKED_ATTACKS:
            with self.subTest(attack=attack[0]):
                api.run_chunked_attack(self, shell.socket_path, attack)
                _, body = curl(shell.socket_path, "/audio/set_sink", "{}")
                self.assertEqual(body, SET_SINK_ANSWER)
        self.assertTrue(shell.alive())

    def test_a_directory_at_the_socket_path_leaves_one_line_and_the_shell_running(self):
        shell = RealShell(self)
        os.makedirs(shell.socket_path)
        shell.start()
        def failures():
            return [line for line in shell.stderr_lines() if "UDS server" in line]

        shell.wait_for(failures, "the bind failure line")
        time.sleep(2)
        self.assertEqual(failures(), [f'Failed to bind UDS server to "{shell.socket_path}"'])
        self.assertTrue(shell.alive(), "the shell runs on")


class DescriptorsForTheEngine(unittest.TestCase):
    def test_a_connection_flood_during_page_load_leaves_the_engine_its_descriptors(self):
        # Under a soft limit of 512 descriptors, idle connections opened as fast as the shell
        # takes them while its page loads: the shell API may take at most half, so the web
        # engine's own pipes and sockets are never refused and the shell goes on drawing.
        shell = RealShell(self).start(descriptors=512)
        shell.wait_for(lambda: os.path.exists(shell.socket_path), "shell.sock")
        flood = []
        self.addCleanup(lambda: [sock.close() for sock in flood])
        deadline = time.monotonic() + 8
        while time.monotonic() < deadline and len(flood) < 1500:
            sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sock.settimeout(1)
            try:
                sock.connect(shell.socket_path)
                flood.append(sock)
            except OSError:
                sock.close()
                time.sleep(0.01)
        self.assertGreater(len(flood), 512, "the flood did not outnumber the descriptors")
        held = len(os.listdir(f"/proc/{shell_pid(shell)}/fd"))
        time.sleep(3)
        self.assertTrue(shell.alive(), shell.stderr_lines()[-20:])
        shell.wait_for(lambda: shell.screen_colours() > 16, "the desktop to be drawn", 30)
        _, body = curl(shell.socket_path, "/audio/set_sink", "{}")
        self.assertEqual(body, SET_SINK_ANSWER)
        for sock in flood:
            sock.close()
        self.assertLess(held, 512, "the shell ran out of descriptors")
        time.sleep(1)
        self.assertTrue(shell.alive(), shell.stderr_lines()[-20:])
        self.assertEqual([line for line in shell.stderr_lines() if "Too many open files" in line],
                         [])


def shell_pid(shell):
    """The shell process under the Xvfb wrapper (the wrapper's child, which exec'd it)."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/exe", "rb"):
                pass
            if os.path.realpath(f"/proc/{pid}/exe") != os.path.realpath(SHELL):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"HOME={shell.home}".encode() in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    raise AssertionError("the shell process was not found")


class MockNetworkManager:
    """The project's NetworkManager mock (python3-dbusmock) on a private bus that stands in for
    the system bus."""

    def __init__(self, test):
        import dbus  # only this suite needs the bus bindings
        self.daemon = subprocess.Popen(["/usr/bin/dbus-daemon", "--session", "--nofork",
                                        "--print-address=1"], stdout=subprocess.PIPE)
        test.addCleanup(self._stop, self.daemon)
        self.address = self.daemon.stdout.readline().decode().strip()
        self.daemon.stdout.close()
        self.mock = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--system",
                                      "--template", NM_TEMPLATE],
                                     env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(self._stop, self.mock)
        self.bus = dbus.bus.BusConnection(self.address)
        deadline = time.monotonic() + TIMEOUT
        while not self.bus.name_has_owner("org.freedesktop.NetworkManager"):
            if time.monotonic() > deadline:
                raise AssertionError("the NetworkManager mock did not come up")
            time.sleep(0.05)
        self.control = dbus.Interface(
            self.bus.get_object("org.freedesktop.NetworkManager", "/org/freedesktop"),
            "org.freedesktop.DBus.Mock")
        self.dbus = dbus

    @staticmethod
    def _stop(process):
        process.terminate()
        process.wait(TIMEOUT)

    def home_and_guest(self):
        """wlan0 connected to the WPA network "Home", with the open network "Guest" in range."""
        self.control.Reset()
        wlan = self.control.AddDevice("wlan0", "wlan0", self.dbus.UInt32(2),
                                      self.dbus.UInt32(100), "11:22:33:44:55:66")
        home = self.control.AddRawAccessPoint(wlan, "home", self.dbus.ByteArray(b"Home"),
                                              self.dbus.Byte(70), 0, 0, 0x188)
        self.control.AddRawAccessPoint(wlan, "guest", self.dbus.ByteArray(b"Guest"),
                                       self.dbus.Byte(40), 0, 0, 0)
        self.control.SetActiveAccessPoint(wlan, home)

    def script_wrong_password(self):
        # NEED_AUTH held over the polls: the device asks for secrets again and again.
        self.control.ScriptActivation(self.dbus.Array([(0, 40, ""), (50, 50, ""), (50, 60, "")],
                                                      signature="(uus)"))


class NetworkThroughTheSocket(unittest.TestCase):
    """The network commands as the agent reaches them: the real shell's routes and commands
    against the NetworkManager mock, the same bodies over HTTP/1.1 and HTTP/2."""

    def test_network_commands_answer_alike_on_both_protocols(self):
        nm = MockNetworkManager(self)
        shell = RealShell(self, system_bus=nm.address).start()
        shell.wait_for(lambda: os.path.exists(shell.socket_path), "shell.sock")
        answers = {}
        for http2 in (False, True):
            nm.home_and_guest()
            calls = [("/network/wifi_status", "{}"),
                     ("/network/list_networks", '{"rescan":false}'),
                     ("/network/connect_wifi", '{"ssid":"Guest"}'),
                     ("/network/list_saved", "{}"),
                     ("/network/forget_network", '{"ssid":"Guest"}'),
                     ("/network/list_saved", "{}")]
            bodies = []
            for path, data in calls:
                head, body = curl(shell.socket_path, path, data, http2)
                self.assertIn(" 200", head.splitlines()[0], path)
                bodies.append(json.loads(body))
            nm.script_wrong_password()
            _, body = curl(shell.socket_path, "/network/connect_wifi",
                           '{"ssid":"Home","password":"wrong"}', http2)
            bodies.append(json.loads(body))
            answers[http2] = bodies
        self.assertEqual(answers[False], answers[True])
        status, networks, connect, saved, forget, saved_after, wrong = answers[False]
        self.assertTrue(status["success"], status)
        self.assertEqual(status["data"]["ssid"], "Home")
        self.assertEqual(sorted((n["ssid"], n["active"]) for n in networks["data"]["networks"]),
                         [("Guest", False), ("Home", True)])
        self.assertEqual(connect, {"success": True, "message": "Connected to Guest",
                                   "data": {"ssid": "Guest", "state": "connected"}})
        self.assertIn("Guest", json.dumps(saved))
        self.assertTrue(forget["success"], forget)
        self.assertNotIn("Guest", json.dumps(saved_after))
        self.assertEqual(wrong, {"success": False, "message": "Wrong password for Home"})


def main():
    global SHELL, WITH_XVFB
    args, argv = integration_support.parse_arguments("shell", "with-xvfb")
    SHELL = os.path.abspath(args.shell)
    WITH_XVFB = os.path.abspath(args.with_xvfb)
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The session power commands with stand-in tools first on PATH: through the session command
driver, and through the real shell's API on shell.sock under a private Xvfb.

    test_power.py --driver PATH [--shell PATH --with-xvfb PATH] [unittest arguments]

This runs as root in CI. No test may reach the machine's systemctl or loginctl: `guard` stops a
test unless both are stand-ins of this test (or absent) on the PATH every command gets. Only
pkill and pgrep are real in the log-out tests, and they can only match processes named labwc
of this user, which the tests start themselves (a test is skipped when another one exists).
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

DRIVER = ""
SHELL = ""
WITH_XVFB = ""
HERE = os.path.dirname(os.path.abspath(__file__))
FAKE_TOOL = os.path.join(HERE, "..", "window", "fake_tool.py")
TIMEOUT = 30  # s
GUARDED = ("systemctl", "loginctl")


class Tools:
    """A private bin directory of stand-ins (and chosen real tools), with the log of runs."""

    def __init__(self, test, fakes=("systemctl", "loginctl"), real=()):
        self.root = tempfile.mkdtemp(prefix="power-tools.")
        test.addCleanup(shutil.rmtree, self.root, True)
        self.bin = os.path.join(self.root, "bin")
        self.log = os.path.join(self.root, "tools.log")
        self.config_path = os.path.join(self.root, "tools.json")
        os.makedirs(self.bin)
        open(self.log, "w", encoding="utf-8").close()
        for name in fakes:
            self.fake(name)
        for name in real:
            os.symlink(shutil.which(name, path="/usr/bin:/bin"), os.path.join(self.bin, name))
        self.configure({})
        self.guard()

    def fake(self, name, path=None):
        target = path or os.path.join(self.bin, name)
        shutil.copy(FAKE_TOOL, target)
        os.chmod(target, 0o755)

    def guard(self):
        for name in GUARDED:
            found = shutil.which(name, path=self.bin)
            if found is None:
                continue
            with open(found, "rb") as f:
                if b"A stand-in for one outside tool" not in f.read(400):
                    raise AssertionError(f"{found} is not a stand-in: refusing to run")

    def configure(self, config):
        with open(self.config_path, "w", encoding="utf-8") as f:
            json.dump(config, f)

    def runs(self, tool=None):
        with open(self.log, encoding="utf-8") as f:
            entries = [json.loads(line) for line in f]
        return [e["args"] for e in entries if tool is None or e["tool"] == tool]

    def env(self, extra=None, drop=()):
        env = {k: v for k, v in os.environ.items() if k not in drop}
        env.update(PATH=self.bin, FAKE_TOOLS_LOG=self.log, FAKE_TOOLS_CONFIG=self.config_path)
        env.update(extra or {})
        return env

    def run(self, command, args=None, extra_env=None, drop=(), cwd=None):
        self.guard()
        argv = [DRIVER, command, json.dumps({} if args is None else args)]
        started = time.monotonic()
        done = subprocess.run(argv, env=self.env(extra_env, drop), capture_output=True,
                              text=True, timeout=TIMEOUT, cwd=cwd)
        if done.returncode != 0:
            raise AssertionError(f"driver failed: {done.stderr}")
        return json.loads(done.stdout), time.monotonic() - started


class SystemctlAndLock(unittest.TestCase):
    def test_power_off_and_restart_answer_or_fail_with_their_texts(self):
        tools = Tools(self)
        tools.configure({"systemctl poweroff": {"status": 1}, "systemctl reboot": {"status": 0}})
        self.assertEqual(tools.run("shutdown")[0], {"error": "Shutdown failed"})
        answer, _ = tools.run("reboot", [1, 2])
        self.assertEqual(json.dumps(answer["command"], separators=(",", ":")),
                         '{"success":true,"message":"System rebooting..."}')
        self.assertEqual(answer["api"], '{"message":"System rebooting...","success":true}')
        tools.configure({})
        self.assertEqual(tools.run("shutdown", "x")[0]["command"],
                         {"success": True, "message": "System powering off..."})
        self.assertEqual(tools.runs("systemctl"), [["poweroff"], ["reboot"], ["poweroff"]])

    def test_a_missing_systemctl_fails(self):
        tools = Tools(self, fakes=())
        self.assertEqual(tools.run("reboot")[0], {"error": "Reboot failed"})
        self.assertEqual(tools.run("shutdown")[0], {"error": "Shutdown failed"})

    def test_lock_falls_back_to_the_script_under_the_lock_root(self):
        tools = Tools(self)
        self.assertEqual(tools.run("lock")[0]["command"],
                         {"success": True, "message": "Session lock signal sent"})
        tools.configure({"loginctl lock-session": {"status": 1}})
        root = os.path.join(tools.root, "root")
        os.makedirs(os.path.join(root, "linux"))
        tools.fake("lock.sh", os.path.join(root, "linux", "lock.sh"))
        self.assertEqual(tools.run("lock", extra_env={"TARNI_ROOT": root})[0]["command"],
                         {"success": True, "message": "Lock screen launched"})
        # Without TARNI_ROOT the root is "..", relative to the working directory.
        work = os.path.join(root, "work")
        os.mkdir(work)
        self.assertEqual(tools.run("lock", drop=("TARNI_ROOT",), cwd=work)[0]["command"],
                         {"success": True, "message": "Lock screen launched"})
        self.assertEqual(tools.run("lock", extra_env={"TARNI_ROOT": work})[0],
                         {"error": "Lock failed and fallback also failed"})
        self.assertEqual(tools.runs("loginctl"), [["lock-session"]] * 4)
        self.assertEqual(tools.runs("lock.sh"), [[], []])


class Compositor:
    """A process named labwc of this user, reaped as soon as it ends."""

    def __init__(self, test, ignore_term):
        directory = tempfile.mkdtemp(prefix="labwc.")
        test.addCleanup(shutil.rmtree, directory, True)
        path = os.path.join(directory, "labwc")
        trap = "trap '' TERM\n" if ignore_term else ""
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"#!/bin/sh\n{trap}while :; do sleep 0.1; done\n")
        os.chmod(path, 0o755)
        self.process = subprocess.Popen([path], start_new_session=True)
        self.ended = threading.Event()
        threading.Thread(target=self._reap, daemon=True).start()
        test.addCleanup(self.stop)

    def _reap(self):
        self.process.wait()
        self.ended.set()

    def stop(self):
        if not self.ended.is_set():
            os.killpg(self.process.pid, signal.SIGKILL)
        self.ended.wait(5)


def other_labwc_running():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "labwc"],
                           capture_output=True)
    return found.returncode == 0


class Logout(unittest.TestCase):
    def setUp(self):
        if other_labwc_running():
            self.skipTest("a labwc of this user is running; the log-out tests would end it")

    def test_a_compositor_that_ends_on_term_is_logged_out(self):
        tools = Tools(self, real=("pkill", "pgrep"))
        compositor = Compositor(self, ignore_term=False)
        answer, took = tools.run("logout", extra_env={"XDG_SESSION_ID": "7"})
        self.assertEqual(answer["command"], {"success": True, "message": "Logging out..."})
        self.assertTrue(compositor.ended.is_set())
        self.assertLess(took, 3)
        self.assertEqual(tools.runs("loginctl"), [])

    def test_a_compositor_that_ignores_term_is_killed(self):
        tools = Tools(self, real=("pkill", "pgrep"))
        compositor = Compositor(self, ignore_term=True)
        answer, took = tools.run("logout", extra_env={"XDG_SESSION_ID": "7"})
        self.assertEqual(answer["command"],
                         {"success": True, "message": "Logging out (forced)..."})
        self.assertGreater(took, 3.5)
        self.assertTrue(compositor.ended.is_set())
        # It died of the kill signal, so the session is left alone.
        self.assertEqual(tools.runs("loginctl"), [])

    def test_the_session_is_terminated_only_when_the_compositor_survives_the_kill(self):
        uid = str(os.getuid())
        cases = [({"XDG_SESSION_ID": "7"}, [["terminate-session", "7"]]), ({}, [])]
        for extra, terminated in cases:
            with self.subTest(env=extra):
                tools = Tools(self, fakes=("systemctl", "loginctl", "pkill", "pgrep"))
                answer, _ = tools.run("logout", extra_env=extra, drop=("XDG_SESSION_ID",))
                self.assertEqual(answer["command"],
                                 {"success": True, "message": "Logging out (forced)..."})
                self.assertEqual(tools.runs("loginctl"), terminated)
                with open(tools.log, encoding="utf-8") as f:
                    order = [(e["tool"], e["args"][0]) for e in map(json.loads, f)]
                self.assertEqual(order[0], ("pkill", "-TERM"))
                self.assertEqual(order[1:7], [("pgrep", "-u")] * 6)
                self.assertEqual(order[7], ("pkill", "-KILL"))
                self.assertEqual(order[8], ("pgrep", "-u"))
                self.assertEqual(order[9:], [("loginctl", "terminate-session")] * len(terminated))
                self.assertEqual(tools.runs("pkill")[0], ["-TERM", "-u", uid, "-x", "labwc"])

    def test_without_pgrep_every_probe_counts_as_running(self):
        tools = Tools(self, fakes=("systemctl", "loginctl", "pkill"))
        answer, _ = tools.run("logout", extra_env={"XDG_SESSION_ID": "7"})
        self.assertEqual(answer["command"],
                         {"success": True, "message": "Logging out (forced)..."})
        self.assertEqual(tools.runs("pkill"), [["-TERM", "-u", str(os.getuid()), "-x", "labwc"],
                                               ["-KILL", "-u", str(os.getuid()), "-x", "labwc"]])
        self.assertEqual(tools.runs("loginctl"), [])


def curl(socket_path, path, data="{}"):
    done = subprocess.run(["curl", "-s", "-i", "--max-time", str(TIMEOUT), "--unix-socket",
                           socket_path, "-X", "POST", "--data-binary", data,
                           "http://localhost" + path], capture_output=True, timeout=TIMEOUT + 5)
    head, _, body = done.stdout.partition(b"\r\n\r\n")
    return head.decode(errors="replace").splitlines()[0], body


class ShellApi(unittest.TestCase):
    def setUp(self):
        if not SHELL or not WITH_XVFB:
            self.skipTest("needs --shell and --with-xvfb")

    def test_power_routes_of_the_real_shell(self):
        tools = Tools(self)
        tools.configure({"systemctl poweroff": {"status": 1}, "loginctl lock-session":
                         {"status": 1}})
        home = os.path.join(tools.root, "home")
        xdg = os.path.join(home, "runtime")
        os.makedirs(xdg, 0o700)
        socket_path = os.path.join(xdg, "tarni", "shell.sock")
        env = tools.env({
            "PATH": tools.bin + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home, "XDG_RUNTIME_DIR": xdg, "TARNI_AGENT_MANAGED": "1",
            "TARNI_ROOT": home,  # holds no lock script
            "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1",
        }, drop=("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS"))
        for name in GUARDED:
            found = shutil.which(name, path=env["PATH"])
            self.assertEqual(found, os.path.join(tools.bin, name))
        stderr_path = os.path.join(tools.root, "stderr")
        with open(stderr_path, "wb") as stderr:
            shell = subprocess.Popen([WITH_XVFB, SHELL], env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=stderr,
                                     start_new_session=True)

        def stop():
            if shell.poll() is None:
                os.killpg(shell.pid, signal.SIGTERM)
                try:
                    shell.wait(10)
                except subprocess.TimeoutExpired:
                    os.killpg(shell.pid, signal.SIGKILL)
                    shell.wait()
        self.addCleanup(stop)
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(socket_path):
            self.assertIsNone(shell.poll(), "the shell ended")
            self.assertLess(time.monotonic(), deadline, "no shell.sock")
            time.sleep(0.05)

        self.assertEqual(curl(socket_path, "/power/shutdown")[1],
                         b'{"message":"Shutdown failed","success":false}')
        self.assertIn(" 500", curl(socket_path, "/power/shutdown")[0])
        status, body = curl(socket_path, "/power/reboot", "[]")
        self.assertIn(" 200", status)
        self.assertEqual(body, b'{"message":"System rebooting...","success":true}')
        status, body = curl(socket_path, "/power/lock")
        self.assertIn(" 500", status)
        self.assertEqual(body, b'{"message":"Lock failed and fallback also failed",'
                               b'"success":false}')
        self.assertEqual(tools.runs("systemctl"), [["poweroff"], ["poweroff"], ["reboot"]])
        self.assertEqual(tools.runs("loginctl"), [["lock-session"]])
        with open(stderr_path, "rb") as f:
            lines = f.read().decode(errors="replace").splitlines()
        # Xvfb names no Wayland display, so the window tracker stays off.
        self.assertIn("[taskbar] no Wayland display, taskbar disabled: "
                      "Could not find wayland compositor", lines)


if __name__ == "__main__":
    args, argv = integration_support.parse_arguments("driver", optional=("shell", "with-xvfb"))
    DRIVER, SHELL, WITH_XVFB = args.driver, args.shell, args.with_xvfb
    unittest.main(argv=argv)

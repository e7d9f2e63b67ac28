#!/usr/bin/python3
"""The health check through the shell API of the services test server (the real routes and
device commands on an application without windows), with PATH set to stub directories: a
directory of empty stand-in tools beside a `which`, real or slow.

    test_health.py --server PATH [unittest arguments]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support as support  # noqa: E402

SERVER = ""
TIMEOUT = 30  # s
TOOLS = ["bluetoothctl", "nmcli", "wpctl", "pactl", "playerctl", "wlr-randr", "brightnessctl",
         "wlrctl"]
METHODS = {
    "audio_cli": "Please install 'wireplumber' (wpctl) or 'pulseaudio-utils' (pactl).",
    "bluetoothctl": "Please install 'bluez' via your package manager.",
    "brightnessctl": "Please install 'brightnessctl' via your package manager.",
    "nmcli": "Please install 'network-manager' via your package manager.",
    "playerctl": "Please install 'playerctl' via your package manager.",
    "wlr-randr": "Please install 'wlr-randr' via your package manager.",
    "wlrctl": "Please install 'wlrctl' via your package manager.",
}
SLOW_MARK = "3.0137"  # the slow probe's sleep, to find it among processes


class ServicesServer:
    """The services test server with its socket in `<XDG_RUNTIME_DIR>/tarni`."""

    def __init__(self, env):
        self.process = subprocess.Popen([SERVER], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket_path = os.path.join(env["XDG_RUNTIME_DIR"], "tarni", "shell.sock")
        if not support.wait_until_serving(self.socket_path, self.process):
            self.stop()
            raise AssertionError("the services test server did not serve")

    def post(self, path, body=b"{}"):
        return support.post(self.socket_path, path, body, TIMEOUT)

    def command_path(self, command, args):
        status, body = self.post("/test/command_path", {"command": command, "args": args})
        assert status == 200, body
        return json.loads(json.loads(body)["message"])

    def stop(self):
        self.process.terminate()
        self.process.wait(TIMEOUT)


class HealthTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="health-test-")
        os.chmod(self.dir, 0o700)
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.stop()
            self.server = None
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self, tools, which="real"):
        for tool in tools:
            path = os.path.join(self.bin, tool)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n")
            os.chmod(path, 0o755)
        which_path = os.path.join(self.bin, "which")
        if which == "real":
            os.symlink(shutil.which("which", path="/usr/bin:/bin"), which_path)
        elif which == "slow-nmcli":
            with open(which_path, "w") as f:
                f.write(f'#!/bin/sh\ncase "$1" in nmcli) exec /bin/sleep {SLOW_MARK};; esac\n'
                        f'exec {shutil.which("which", path="/usr/bin:/bin")} "$@"\n')
            os.chmod(which_path, 0o755)
        env = dict(os.environ, PATH=self.bin, XDG_RUNTIME_DIR=self.dir, HOME=self.dir)
        self.server = ServicesServer(env)

    def check(self):
        status, body = self.server.post("/health/check")
        self.assertEqual(status, 200)
        return body, json.loads(body)

    @staticmethod
    def expected_answer(installed):
        return {"data": {"dependencies": {key: {"installable": True, "installed": installed[key],
                                                "method": METHODS[key]} for key in METHODS},
                         "os": "linux",
                         "show_onboarding": not all(installed.values())},
                "message": "Checked Linux dependencies", "success": True}


class Check(HealthTest):
    def test_every_tool_present(self):
        self.start(TOOLS)
        text, answer = self.check()
        self.assertEqual(answer, self.expected_answer({key: True for key in METHODS}))
        # The shell API writes every object's keys sorted, compactly.
        self.assertEqual(text, json.dumps(answer, sort_keys=True, separators=(",", ":")))
        # Any args and any body give the same full answer.
        for body in [b"", b"not json", b"null", b"42", b'{"x":1}']:
            self.assertEqual(self.server.post("/health/check", body), (200, text), body)
        for args in [None, 7, {"x": 1}]:
            record = self.server.command_path("check_dependencies", args)
            self.assertEqual(list(record), ["success", "message", "data"])
            self.assertFalse(record["data"]["show_onboarding"])

    def test_missing_tools(self):
        cases = {
            "wpctl missing": ("wpctl", {}),
            "pactl missing": ("pactl", {}),
            "only wlrctl missing": ("wlrctl", {"wlrctl": False}),
            "nmcli missing": ("nmcli", {"nmcli": False}),
        }
        for name, (missing, not_installed) in cases.items():
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                self.start([tool for tool in TOOLS if tool != missing])
                installed = {key: key not in not_installed for key in METHODS}
                self.assertEqual(self.check()[1], self.expected_answer(installed))

    def test_without_which_nothing_is_installed(self):
        self.start(TOOLS, which=None)
        self.assertEqual(self.check()[1], self.expected_answer({key: False for key in METHODS}))

    def test_a_probe_past_the_limit_reads_missing_and_is_killed(self):
        self.start(TOOLS, which="slow-nmcli")
        installed = {key: key != "nmcli" for key in METHODS}
        self.assertEqual(self.check()[1], self.expected_answer(installed))
        # Right after the answer the slow probe is gone: it was killed and reaped, not left to
        # finish its 3 s.
        ps = subprocess.run(["ps", "-eo", "pid,ppid,stat,args"], capture_output=True, text=True,
                            check=True).stdout.splitlines()
        self.assertEqual([line for line in ps if SLOW_MARK in line and "ps -eo" not in line], [])
        server_pid = str(self.server.process.pid)
        zombies = [line for line in ps[1:] if line.split()[1] == server_pid
                   and line.split()[2].startswith("Z")]
        self.assertEqual(zombies, [])


class Install(HealthTest):
    def test_answers(self):
        self.start([])
        manual = "Automatic installation is currently limited. Please use your package manager " \
                 "to install {}."
        cases = [
            ({"name": "wlrctl"}, 200,
             {"data": {"status": "manual_required"}, "message": manual.format("wlrctl"),
              "success": True}),
            ({"name": "  not-a-tool "}, 200,
             {"data": {"status": "manual_required"}, "message": manual.format("  not-a-tool "),
              "success": True}),
        ]
        refusal = {"message": "Dependency name required", "success": False}
        for body in [{}, {"name": ""}, {"name": 3}, [1], b"", b"junk"]:
            cases.append((body, 200, refusal))
        for body, status, expected in cases:
            with self.subTest(body=body):
                got_status, text = self.server.post("/health/install", body)
                self.assertEqual((got_status, json.loads(text)), (status, expected))
        record = self.server.command_path("install_dependency", {})
        self.assertEqual(record, {"success": False, "message": "Dependency name required"})


if __name__ == "__main__":
    options, argv = support.parse_arguments("server")
    SERVER = options.server
    unittest.main(argv=argv)

#!/usr/bin/python3
"""The display commands against real peers and stand-ins, through the command driver:

    test_display.py --driver PATH [--compositor PATH] [unittest arguments, e.g. a class name]

UnderSway must run inside scripts/with-sway (a private headless sway); OutputManagement starts
the test compositor given by --compositor and runs the real wlr-randr against it. The other
suites need no compositor. No suite can reach the machine's own tools that change state: every command runs
with PATH set to a private directory that holds only stand-ins (plus `which`, and in UnderSway
the real wlr-randr, which only reaches the private sway), and `only_stand_ins` stops a test
before it runs anything else. The backlight suites use a stand-in tree through the test build's
DEVODIZ_TEST_BACKLIGHT_DIR and a private bus with a mock logind, never the machine's buses.
"""

import json
import os
import queue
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

DRIVER = ""  # the command driver, from the command line
COMPOSITOR = ""  # the test compositor with output management, from the command line
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 30  # s, for one driver run
STATE_CHANGING_TOOLS = ["wlr-randr", "wlopm", "gammastep", "wlsunset", "pkill", "pidwait",
                        "wlrctl", "swaymsg"]


class Tools:
    """A private bin directory of stand-ins, their configuration and the log of their runs."""

    def __init__(self, root):
        self.bin = os.path.join(root, "bin")
        self.log = os.path.join(root, "tools.log")
        self.config_path = os.path.join(root, "tools.json")
        os.makedirs(self.bin)
        open(self.log, "w", encoding="utf-8").close()
        os.symlink(shutil.which("which", path="/usr/bin:/bin"), os.path.join(self.bin, "which"))
        self.configure({})

    def fake(self, *names):
        for name in names:
            target = os.path.join(self.bin, name)
            shutil.copy(os.path.join(HERE, "fake_tool.py"), target)
            os.chmod(target, 0o755)

    def link(self, name, path):
        os.symlink(path, os.path.join(self.bin, name))

    def remove(self, name):
        os.unlink(os.path.join(self.bin, name))

    def configure(self, config):
        with open(self.config_path, "w", encoding="utf-8") as f:
            json.dump(config, f)

    def runs(self, tool=None):
        with open(self.log, encoding="utf-8") as f:
            entries = [json.loads(line) for line in f]
        return [e for e in entries if tool is None or e["tool"] == tool]

    def env(self, extra=None):
        env = dict(os.environ)
        env.update(PATH=self.bin, FAKE_TOOLS_LOG=self.log, FAKE_TOOLS_CONFIG=self.config_path)
        env.update(extra or {})
        return env


def only_stand_ins(tools, real=()):
    """Fails fast unless every state-changing tool on the commands' PATH is a stand-in of this
    test (or one of `real`, allowed by name) or absent."""
    for name in STATE_CHANGING_TOOLS:
        found = shutil.which(name, path=tools.bin)
        if found is None or name in real:
            continue
        with open(found, "rb") as f:
            is_stand_in = f.read(200).startswith(b"#!/usr/bin/python3\n\"\"\"A stand-in")
        if os.path.islink(found) or not is_stand_in:
            raise AssertionError(f"{found} is not a stand-in; refusing to run a real {name}")


def run(command, args=None, env=None, prefix=(), together=()):
    """The command's record; with `together`, the command runs at once for `args` and each of
    those arguments too, and the answer is the list of their records in that order."""
    argv = [*prefix, DRIVER, command]
    for each in ([args] if args is not None else []) + list(together):
        argv.append(each if isinstance(each, str) else json.dumps(each))
    done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=TIMEOUT)
    if done.returncode != 0:
        raise AssertionError(f"driver failed ({done.returncode}): {done.stderr}")
    records = [json.loads(line) for line in done.stdout.splitlines()]
    return records if together else records[0]


def answer(success, message, data=None):
    record = {"success": success, "message": message}
    if data is not None:
        record["data"] = data
    return record


def pid_gone(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
            return f.read().split(")")[-1].split()[0] == "Z"
    except OSError:
        return True


def wait_until(predicate, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.02)
    return predicate()


class StandInTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="display-test.")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.tools = Tools(self.root)
        self.addCleanup(self.end_daemons)

    def end_daemons(self):
        for entry in self.tools.runs():
            if entry["tool"] in ("gammastep", "wlsunset", "wlr-randr") and not pid_gone(entry["pid"]):
                os.kill(entry["pid"], signal.SIGKILL)

    def run_command(self, command, args=None, extra_env=None):
        only_stand_ins(self.tools)
        return run(command, args, self.tools.env(extra_env))


LISTING = (
    "eDP-1 Built-in panel\n"
    "  Physical size: 294x165 mm\n"
    "  Modes:\n"
    "    1920x1080 px, 60.020000 Hz (preferred, current)\n"
    "HDMI-A-1 External monitor\n"
    "  Modes:\n"
    "    2560x1440 px, 59.951000 Hz (current)\n")


class FakeWlrRandr(StandInTest):
    def test_failures_name_the_tools_error(self):
        self.tools.fake("wlr-randr")
        self.tools.configure({"wlr-randr": {"status": 1, "stderr": "  compositor says no \n"}})
        cases = [
            ("display_list_outputs", {}, "wlr-randr failed: compositor says no"),
            ("display_set_layout", {"output": "A", "position": "left-of", "relative_to": "B"},
             "Layout failed: compositor says no"),
            ("display_set_scale", {"output": "A"}, "Failed: compositor says no"),
            ("display_set_resolution", {"output": "A", "width": 800, "height": 600},
             "Failed: compositor says no"),
            ("display_rotate_display", {}, "Failed: compositor says no"),
            ("display_toggle_output", {"state": "off"}, "Toggle failed: compositor says no"),
        ]
        for command, args, message in cases:
            with self.subTest(command=command):
                self.assertEqual(self.run_command(command, args), answer(False, message))
        self.tools.configure({"wlr-randr": {"status": 3}})
        self.assertEqual(self.run_command("display_toggle_output", {"state": "on"}),
                         answer(False, "Toggle failed: "))

    def test_a_missing_tool_gives_the_start_failure(self):
        missing = "No such file or directory (os error 2)"
        self.assertEqual(self.run_command("display_list_outputs"),
                         answer(False, "wlr-randr failed: " + missing))
        self.assertEqual(self.run_command("display_set_scale", {"output": "A"}),
                         answer(False, "Failed: " + missing))
        self.assertEqual(self.run_command("display_toggle_output", {"state": "ON"}),
                         answer(False, "Toggle failed: " + missing))
        self.assertEqual(
            self.run_command("display_set_layout",
                             {"output": "A", "position": "mirror", "relative_to": "B"}),
            answer(False, "Layout failed: " + missing))

    def test_a_hung_tool_is_killed_after_the_time_out(self):
        self.tools.fake("wlr-randr")
        self.tools.configure({"wlr-randr": {"stdout": "HEADLESS-1\n", "hang": True}})
        started = time.monotonic()
        self.assertEqual(self.run_command("display_list_outputs"),
                         answer(False, "wlr-randr failed: Command timed out"))
        self.assertGreaterEqual(time.monotonic() - started, 5)
        [hung] = self.tools.runs("wlr-randr")
        self.assertTrue(pid_gone(hung["pid"]), "the timed-out wlr-randr is still running")

    def test_listing_and_layout_read_the_listing(self):
        self.tools.fake("wlr-randr")
        self.tools.configure({"wlr-randr": {"stdout": LISTING}})
        listed = self.run_command("display_list_outputs", {"ignored": True})
        self.assertTrue(listed["success"])
        self.assertEqual([o["name"] for o in listed["data"]["outputs"]], ["eDP-1", "HDMI-A-1"])
        self.assertEqual(list(listed["data"]["outputs"][0]),
                         ["active_mode", "description", "modes", "name"])

        layouts = [
            ({"output": "HDMI-A-1", "position": "right-of", "relative_to": "eDP-1"},
             "Set HDMI-A-1 right-of eDP-1", ["1920,0", "0,0"]),
            ({"output": "HDMI-A-1", "position": "Above", "relative_to": "eDP-1"},
             "Set HDMI-A-1 above eDP-1", ["0,0", "0,1440"]),
            ({"output": "HDMI-A-1", "position": "left-of", "relative_to": "unlisted"},
             "Set HDMI-A-1 left-of unlisted", ["0,0", "2560,0"]),
            ({"output": "eDP-1", "position": "below", "relative_to": "unlisted"},
             "Set eDP-1 below unlisted", ["0,1080", "0,0"]),
        ]
        for args, message, (p1, p2) in layouts:
            with self.subTest(args=args):
                before = len(self.tools.runs("wlr-randr"))
                self.assertEqual(self.run_command("display_set_layout", args),
                                 answer(True, message))
                listing_run, layout_run = self.tools.runs("wlr-randr")[before:]
                self.assertEqual(listing_run["args"], [])
                self.assertEqual(layout_run["args"],
                                 ["--output", args["output"], "--on", "--pos", p1,
                                  "--output", args["relative_to"], "--pos", p2])

    def test_layout_goes_on_with_default_sizes_when_the_listing_fails(self):
        self.tools.fake("wlr-randr")
        self.tools.configure({"wlr-randr": {"status": 1}, "wlr-randr+args": {"status": 0}})
        self.assertEqual(
            self.run_command("display_set_layout",
                             {"output": "A", "position": "right-of", "relative_to": "B"}),
            answer(True, "Set A right-of B"))
        self.assertEqual(self.tools.runs("wlr-randr")[-1]["args"],
                         ["--output", "A", "--on", "--pos", "1920,0", "--output", "B", "--pos",
                          "0,0"])

    def test_bad_options_answer_without_running_anything(self):
        self.tools.fake("wlr-randr")
        required = "Output, position, and relative_to are required"
        choices = ('Position must be one of: ["left-of", "right-of", "above", "below", '
                   '"mirror"]')
        cases = [
            ("display_set_layout", {"output": "A", "relative_to": "B"}, required),
            ("display_set_layout", {"output": "A", "position": "", "relative_to": "B"},
             required),
            ("display_set_layout", {"output": "A", "position": " left-of", "relative_to": "B"},
             choices),
            ("display_set_layout", {"output": "A", "position": "left", "relative_to": "B"},
             choices),
            ("display_set_layout", {"output": 1, "position": "left-of", "relative_to": "B"},
             required),
            ("display_set_scale", {"output": ""}, "Output name is required"),
            ("display_set_scale", {"output": 3, "scale": 2}, "Output name is required"),
            ("display_set_resolution", {"output": "A", "width": 1920.0, "height": 1080},
             "Output, width, and height are required"),
            ("display_set_resolution", {"output": "A", "width": "1920", "height": 1080},
             "Output, width, and height are required"),
            ("display_set_resolution", {"width": 1920, "height": 1080},
             "Output, width, and height are required"),
            ("display_rotate_display", {"output": "A", "degrees": 45},
             "Degrees must be 0, 90, 180, or 270"),
            ("display_rotate_display", {"output": "A", "degrees": -90},
             "Degrees must be 0, 90, 180, or 270"),
            ("display_rotate_display", {"output": "A", "degrees": 360},
             "Degrees must be 0, 90, 180, or 270"),
            ("display_toggle_output", {"output": "A", "state": True},
             "State must be 'on' or 'off'"),
            ("display_toggle_output", {"output": "A", "state": "enable"},
             "State must be 'on' or 'off'"),
            ("display_toggle_output", [], "State must be 'on' or 'off'"),
        ]
        for command, args, message in cases:
            with self.subTest(command=command, args=args):
                self.assertEqual(self.run_command(command, args), answer(False, message))
        self.assertEqual(self.tools.runs("wlr-randr"), [])

    def test_settings_pass_their_values_literally(self):
        self.tools.fake("wlr-randr")
        cases = [
            ("display_set_scale", {"output": "A"}, ["--output", "A", "--scale", "1"],
             "Set A scale to 1"),
            ("display_set_scale", {"output": "A", "scale": 1.5},
             ["--output", "A", "--scale", "1.5"], "Set A scale to 1.5"),
            ("display_set_scale", {"output": "A", "scale": 2.0},
             ["--output", "A", "--scale", "2"], "Set A scale to 2"),
            ("display_set_scale", {"output": "A", "scale": "1.5"},
             ["--output", "A", "--scale", "1"], "Set A scale to 1"),
            ("display_set_resolution",
             {"output": "A", "width": 1920, "height": 1080, "refresh_rate": 59.94},
             ["--output", "A", "--mode", "1920x1080@59.94"], "Set A to 1920x1080@59.94"),
            ("display_set_resolution",
             {"output": "A", "width": -1, "height": 1080, "refresh_rate": "60"},
             ["--output", "A", "--mode", "-1x1080"], "Set A to -1x1080"),
            ("display_rotate_display", {"output": "A", "degrees": 90.0},
             ["--output", "A", "--transform", "normal"], "Rotated A to 0\u00b0"),
            ("display_rotate_display", {"output": "A", "degrees": 270},
             ["--output", "A", "--transform", "270"], "Rotated A to 270\u00b0"),
            ("display_toggle_output", {"output": "A B*", "state": "ON"},
             ["--output", "A B*", "--on"], "Display A B* turned on"),
            ("display_toggle_output", {"state": "Off"}, ["--output", "", "--off"],
             "Display  turned off"),
        ]
        for command, args, argv, message in cases:
            with self.subTest(command=command, args=args):
                self.assertEqual(self.run_command(command, args), answer(True, message))
                self.assertEqual(self.tools.runs("wlr-randr")[-1]["args"], argv)


class ScreenOff(StandInTest):
    TWO_OUTPUTS = "HDMI-A-1 \"first\"\n  Enabled: yes\n eDP-1 indented\nDP-2 second\n"
    NO_TOOL = "No supported DPMS tool found (try wlopm or wlr-randr)"

    def test_wlopm_blanks_every_output_with_a_literal_star(self):
        self.tools.fake("wlopm", "wlr-randr")
        self.assertEqual(self.run_command("display_screen_off", {"whatever": 1}),
                         answer(True, "Screen turned off (wlopm)"))
        self.assertEqual([r["args"] for r in self.tools.runs("wlopm")], [["--off", "*"]])
        self.assertEqual(self.tools.runs("wlr-randr"), [])

    def test_falls_back_to_switching_off_the_first_output(self):
        self.tools.fake("wlopm", "wlr-randr")
        self.tools.configure({"wlopm": {"status": 1}, "wlr-randr": {"stdout": self.TWO_OUTPUTS}})
        self.assertEqual(self.run_command("display_screen_off"),
                         answer(True, "Screen HDMI-A-1 turned off"))
        self.assertEqual([r["args"] for r in self.tools.runs("wlr-randr")],
                         [[], ["--output", "HDMI-A-1", "--off"]])

    def test_a_failing_fallback_is_reported_as_a_failure(self):
        self.tools.fake("wlr-randr")
        self.tools.configure({"wlr-randr": {"stdout": self.TWO_OUTPUTS},
                              "wlr-randr+args": {"status": 1, "stderr": "no such head\n"}})
        self.assertEqual(self.run_command("display_screen_off"),
                         answer(False, "Failed to turn off screen HDMI-A-1: no such head"))

    def test_without_a_usable_tool_nothing_is_switched(self):
        self.assertEqual(self.run_command("display_screen_off"), answer(False, self.NO_TOOL))
        self.tools.fake("wlr-randr")
        self.tools.configure({"wlr-randr": {"stdout": " \n\n"}})
        self.assertEqual(self.run_command("display_screen_off"), answer(False, self.NO_TOOL))
        self.tools.configure({"wlr-randr": {"status": 1, "stdout": "A\n"}})
        self.assertEqual(self.run_command("display_screen_off"), answer(False, self.NO_TOOL))
        self.assertTrue(all(r["args"] == [] for r in self.tools.runs("wlr-randr")))


class NightLight(StandInTest):
    def setUp(self):
        super().setUp()
        self.tools.fake("pkill", "pidwait")
        self.tools.configure({"gammastep": {"daemon": True}, "wlsunset": {"daemon": True}})
        self.uid = str(os.geteuid())

    def running(self, tool):
        return [r for r in self.tools.runs(tool) if not pid_gone(r["pid"])]

    def wait_started(self, tool, count):
        self.assertTrue(wait_until(lambda: len(self.tools.runs(tool)) >= count),
                        f"{tool} was not started")

    def test_on_starts_gammastep_first_and_replaces_a_running_instance(self):
        self.tools.fake("gammastep", "wlsunset")
        self.assertEqual(self.run_command("display_night_light",
                                          {"state": "ON", "temperature": 4500}),
                         answer(True, "Night light ON (4500K)"))
        self.wait_started("gammastep", 1)
        self.assertEqual(self.tools.runs("gammastep")[0]["args"], ["-O", "4500"])
        first = self.tools.runs("gammastep")[0]["pid"]

        self.assertEqual(self.run_command("display_night_light",
                                          {"state": "on", "temperature": 5200}),
                         answer(True, "Night light ON (5200K)"))
        self.wait_started("gammastep", 2)
        self.assertTrue(pid_gone(first), "the earlier gammastep still runs beside the new one")
        [now] = self.running("gammastep")
        self.assertEqual(now["args"], ["-O", "5200"])
        self.assertEqual(self.tools.runs("wlsunset"), [])
        self.assertIn(["-x", "-u", self.uid, "gammastep"],
                      [r["args"] for r in self.tools.runs("pkill")])

        self.assertEqual(self.run_command("display_night_light", {"state": "off"}),
                         answer(True, "Night light OFF"))
        self.assertTrue(wait_until(lambda: not self.running("gammastep")))

    def test_wlsunset_when_gammastep_is_missing(self):
        self.tools.fake("wlsunset")
        self.assertEqual(self.run_command("display_night_light",
                                          {"state": "on", "temperature": 4500}),
                         answer(True, "Night light ON (4500K)"))
        self.wait_started("wlsunset", 1)
        # The high temperature must lie above the low one, or the tool refuses to run.
        self.assertEqual(self.tools.runs("wlsunset")[0]["args"], ["-T", "4501", "-t", "4500"])
        self.assertEqual(self.run_command("display_night_light", {"state": "OFF"}),
                         answer(True, "Night light OFF"))
        self.assertTrue(wait_until(lambda: not self.running("wlsunset")))
        self.assertEqual([r["args"] for r in self.tools.runs("pkill")][-2:],
                         [["-x", "-u", self.uid, "gammastep"], ["-x", "-u", self.uid, "wlsunset"]])

    def test_temperature_and_state_options(self):
        self.tools.fake("gammastep")
        for temperature, text in [(4500.0, "3500"), ("4500", "3500"), (None, "3500"),
                                  (-100, "-100")]:
            with self.subTest(temperature=temperature):
                args = {"state": "on"}
                if temperature is not None:
                    args["temperature"] = temperature
                self.assertEqual(self.run_command("display_night_light", args),
                                 answer(True, f"Night light ON ({text}K)"))
                self.wait_started("gammastep", 1)
                self.assertTrue(wait_until(
                    lambda text=text: [r["args"] for r in self.running("gammastep")] == [["-O", text]]))
        for state in [None, True, "enable", " on"]:
            with self.subTest(state=state):
                args = {} if state is None else {"state": state}
                self.assertEqual(self.run_command("display_night_light", args),
                                 answer(False, "State must be 'on' or 'off'"))

    def test_a_tool_that_exits_at_once_is_a_failure_with_its_first_error_line(self):
        # A plain sh script, not the Python stand-in: its start must fit well inside the 500 ms
        # window even on a loaded machine.
        cases = [
            ("printf 'gammastep: no gamma control\\nsecond line\\n' >&2; exit 1",
             "gammastep: no gamma control"),
            ("exit 0", "exited with status 0"),  # gone is gone: no tint is left
        ]
        quick = os.path.join(self.tools.bin, "gammastep")
        for script, reason in cases:
            with self.subTest(reason=reason):
                with open(quick, "w", encoding="utf-8") as f:
                    f.write("#!/bin/sh\n# A gammastep that gives up at once.\n" + script + "\n")
                os.chmod(quick, 0o755)
                only_stand_ins(self.tools, real=("gammastep",))
                self.assertEqual(run("display_night_light", {"state": "on"}, self.tools.env()),
                                 answer(False, "Night light failed (gammastep): " + reason))

    def test_the_real_wlsunset_without_a_compositor_fails_with_its_own_line(self):
        real = shutil.which("wlsunset", path="/usr/bin:/bin")
        if real is None:
            self.skipTest("wlsunset is not installed (scripts/install-deps)")
        self.tools.link("wlsunset", real)
        only_stand_ins(self.tools, real=("wlsunset",))
        env = self.tools.env()
        env.pop("WAYLAND_DISPLAY", None)
        # What the tool itself says first, run directly with the arguments the command passes.
        direct = subprocess.run([real, "-T", "4501", "-t", "4500"], env=env, capture_output=True,
                                text=True, timeout=10)
        self.assertNotEqual(direct.returncode, 0)
        first = direct.stderr.strip().splitlines()[0].strip()
        self.assertNotIn("must be higher", first)
        self.assertEqual(run("display_night_light", {"state": "on", "temperature": 4500}, env),
                         answer(False, "Night light failed (wlsunset): " + first))

    def test_neither_tool_starts_nothing(self):
        self.assertEqual(self.run_command("display_night_light", {"state": "on"}),
                         answer(False, "Install gammastep or wlsunset for night light"))
        self.assertEqual(self.tools.runs("pkill"), [])
        self.assertEqual(self.run_command("display_night_light", {"state": "off"}),
                         answer(True, "Night light OFF"))


class BacklightTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="backlight-test.")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.tree = os.path.join(self.root, "backlight")
        os.makedirs(self.tree)

    def device(self, name, brightness, maximum, linked=False):
        where = os.path.join(self.root, "devices", name) if linked else os.path.join(self.tree, name)
        os.makedirs(where)
        for attribute, value in (("brightness", brightness), ("max_brightness", maximum)):
            with open(os.path.join(where, attribute), "w", encoding="utf-8") as f:
                f.write(value)
        if linked:
            os.symlink(where, os.path.join(self.tree, name))
        return os.path.join(where, "brightness")

    def env(self, extra=None):
        env = dict(os.environ, PATH="/nonexistent", DEVODIZ_TEST_BACKLIGHT_DIR=self.tree,
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent/bus",
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus")
        env.update(extra or {})
        return env


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class Backlight(BacklightTest):
    def test_get_reports_the_percentage(self):
        self.device("intel_backlight", "128\n", "255\n", linked=True)
        self.assertEqual(run("display_get_brightness", {"x": 1}, self.env()),
                         answer(True, "Brightness: 50%", {"level": 50}))

    def test_set_writes_the_raw_level(self):
        attribute = self.device("panel", "0", "+255")
        cases = [
            ({"level": 70}, "179", 70), ({"level": 150}, "255", 100), ({"level": -5}, "0", 0),
            ({"level": 37.5}, "128", 50), ({"level": "70"}, "128", 50),
            ({"level": True}, "128", 50), ({"level": None}, "128", 50), ({}, "128", 50),
            ([], "128", 50), ({"level": 1}, "3", 1),
        ]
        for args, written, level in cases:
            with self.subTest(args=args):
                self.assertEqual(run("display_set_brightness", args, self.env()),
                                 answer(True, f"Brightness set to {level}%", {"level": level}))
                self.assertEqual(read(attribute), written)
        self.assertEqual(run("display_get_brightness", None, self.env()),
                         answer(True, "Brightness: 1%", {"level": 1}))

    def test_small_maximum_rounds_but_never_to_nothing(self):
        attribute = self.device("panel", "10", "10")
        run("display_set_brightness", {"level": 1}, self.env())
        self.assertEqual(read(attribute), "1")
        run("display_set_brightness", {"level": 33}, self.env())
        self.assertEqual(read(attribute), "3")
        self.assertEqual(run("display_get_brightness", {}, self.env()),
                         answer(True, "Brightness: 30%", {"level": 30}))
        run("display_set_brightness", {"level": 0}, self.env())
        self.assertEqual(read(attribute), "0")

    def test_devices_that_fail_the_tests_are_passed_over(self):
        self.device("zero", "5", "0")
        self.device("signed", "-1", "255")
        self.device("hex", "0x10", "255")
        self.device("empty", "", "255")
        self.assertEqual(run("display_get_brightness", {}, self.env()),
                         answer(False, "No backlight device found"))
        self.device("good", "255", "255\n")
        self.assertEqual(run("display_get_brightness", {}, self.env()),
                         answer(True, "Brightness: 100%", {"level": 100}))

    def test_two_valid_devices_take_the_first_listed(self):
        self.device("a", "255", "255")
        self.device("b", "0", "255")
        first = os.listdir(self.tree)[0]
        expected = 100 if first == "a" else 0
        self.assertEqual(run("display_get_brightness", {}, self.env())["data"],
                         {"level": expected})
        run("display_set_brightness", {"level": 10}, self.env())
        self.assertEqual(read(os.path.join(self.tree, first, "brightness")), "26")

    def test_no_backlight_class(self):
        shutil.rmtree(self.tree)
        for command in ("display_get_brightness", "display_set_brightness"):
            with self.subTest(command=command):
                self.assertEqual(run(command, {"level": 40}, self.env()),
                                 answer(False, "No backlight device found"))


class BacklightLogind(BacklightTest):
    """The attribute is read-only, so the level goes to a mock logind on a private bus."""

    REFUSE = ("raise dbus.exceptions.DBusException('Operation not permitted', "
              "name='org.freedesktop.DBus.Error.AccessDenied')")

    def setUp(self):
        super().setUp()
        self.attribute = self.device("x", "128", "255")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(self.stop, self.bus)
        self.addCleanup(self.bus.stdout.close)
        self.address = self.bus.stdout.readline().strip()
        self.mock = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"],
            env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.address),
            stdout=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.mock)
        import dbus.bus  # Debian's python3-dbus, beside dbusmock
        self.connection = dbus.bus.BusConnection(self.address)
        self.addCleanup(self.connection.close)
        self.assertTrue(wait_until(lambda: self.connection.name_has_owner(
            "org.freedesktop.login1"), 10), "the mock logind did not start")

    @staticmethod
    def stop(process):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    def add_session(self, code):
        manager = self.connection.get_object("org.freedesktop.login1", "/org/freedesktop/login1")
        manager.AddObject("/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session",
                          {}, [("SetBrightness", "ssu", "", code)],
                          dbus_interface="org.freedesktop.DBus.Mock")
        session = self.connection.get_object("org.freedesktop.login1",
                                             "/org/freedesktop/login1/session/auto")
        return session

    def calls(self, session):
        return [(str(name), [a if isinstance(a, str) else int(a) for a in args])
                for _, name, args in session.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")]

    def set_read_only(self, args, env=None, together=()):
        """Runs the set command with the backlight tree mounted read-only (as root, whom file
        modes do not stop) or with the attribute's write bits removed."""
        env = env or self.env({"DBUS_SYSTEM_BUS_ADDRESS": self.address})
        if os.geteuid() == 0:
            # A mount namespace of its own: the read-only mount never shows outside it.
            prefix = [shutil.which("unshare"), "--mount", "--propagation", "private", "/bin/sh",
                      "-c", f'{shutil.which("mount")} --bind -o ro "$0" "$0" && exec "$@"',
                      self.tree]
            return run("display_set_brightness", args, env, prefix, together)
        os.chmod(self.attribute, 0o444)
        return run("display_set_brightness", args, env, together=together)

    def test_logind_sets_the_level_when_the_attribute_is_read_only(self):
        session = self.add_session("")
        self.assertEqual(self.set_read_only({"level": 70}),
                         answer(True, "Brightness set to 70%", {"level": 70}))
        self.assertEqual(self.calls(session), [("SetBrightness", ["backlight", "x", 179])])
        self.assertEqual(read(self.attribute), "128")

    def test_concurrent_changes_reach_logind_in_the_order_asked(self):
        # A slider dragged fast: six changes at once, each on a bus connection of its own; logind
        # answers after a random short while. What reaches it must follow the order asked (an
        # overtaken change may be left out), so the last level asked for is the one that stays.
        session = self.add_session("import random, time\ntime.sleep(random.random() * 0.03)")
        levels = [41, 40, 44, 45, 43, 42]
        raw = {round(level * 255 / 100 + 1e-9): level for level in levels}
        for attempt in range(20):
            with self.subTest(attempt=attempt):
                session.ClearCalls(dbus_interface="org.freedesktop.DBus.Mock")
                records = self.set_read_only({"level": levels[0]},
                                             together=[{"level": n} for n in levels[1:]])
                applied = [raw[args[2]] for _, args in self.calls(session)]
                self.assertEqual(applied[-1], levels[-1], applied)
                order = [levels.index(level) for level in applied]
                self.assertEqual(order, sorted(set(order)), f"reached logind as {applied}")
                for level, record in zip(levels, records, strict=True):
                    self.assertTrue(record["success"], record)
                    self.assertIn(record["message"], (
                        f"Brightness set to {level}%",
                        f"Brightness change to {level}% replaced by a newer change"))
                    self.assertEqual(level in applied, "data" in record, record)
                self.assertEqual(records[-1], answer(True, "Brightness set to 42%", {"level": 42}))

    def test_a_refusal_is_named(self):
        session = self.add_session(self.REFUSE)
        self.assertEqual(
            self.set_read_only({"level": 40}),
            answer(False, "Failed to set brightness: org.freedesktop.DBus.Error.AccessDenied: "
                          "Operation not permitted"))
        self.assertEqual(self.calls(session), [("SetBrightness", ["backlight", "x", 102])])

    def test_no_session_object_is_a_failed_call(self):
        message = self.set_read_only({"level": 40})["message"]
        self.assertTrue(message.startswith("Failed to set brightness: org.freedesktop.DBus.Error."),
                        message)

    def test_no_system_bus(self):
        record = self.set_read_only({"level": 40}, self.env())  # its bus address names nothing
        self.assertFalse(record["success"])
        self.assertTrue(record["message"].startswith("D-Bus system bus unavailable: "), record)
        self.assertNotIn("data", record)


class OutputManagement(unittest.TestCase):
    """The real wlr-randr against the test compositor's output management, which applies whole
    configurations as a wlroots compositor does, switching an output off included (headless
    sway cannot). Its outputs: the panel eDP-1 (1920x1080, preferred, or 1280x720) at 0,0 and
    the monitor HDMI-A-1 (2560x1440, preferred, or 1920x1080) at 1920,0."""

    PANEL = {"name": "eDP-1", "enabled": True, "mode": "1920x1080@60000", "position": [0, 0],
             "transform": 0, "scale": 1.0}
    MONITOR = {"name": "HDMI-A-1", "enabled": True, "mode": "2560x1440@59951",
               "position": [1920, 0], "transform": 0, "scale": 1.0}

    def setUp(self):
        if not COMPOSITOR:
            self.fail("run with --compositor")
        real = shutil.which("wlr-randr", path="/usr/bin:/bin")
        if real is None:
            self.skipTest("wlr-randr is not installed (scripts/install-deps)")
        self.root = tempfile.mkdtemp(prefix="display-outputs.")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.tools = Tools(self.root)
        self.tools.link("wlr-randr", real)
        # The real tool reaches only the compositor of this test, by its socket path.
        only_stand_ins(self.tools, real=("wlr-randr",))
        self.compositor = subprocess.Popen([COMPOSITOR], stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.stop_compositor)
        self.lines = queue.Queue()
        threading.Thread(target=self.read_compositor, daemon=True).start()
        socket = self.next_line()["socket"]
        self.env = self.tools.env({"WAYLAND_DISPLAY": socket, "XDG_RUNTIME_DIR": self.root})

    def read_compositor(self):
        for line in self.compositor.stdout:
            self.lines.put(json.loads(line))

    def stop_compositor(self):
        self.compositor.stdin.close()
        try:
            self.compositor.wait(10)
        except subprocess.TimeoutExpired:
            self.compositor.kill()
            self.compositor.wait()
        self.compositor.stdout.close()

    def next_line(self):
        try:
            return self.lines.get(timeout=10)
        except queue.Empty:
            raise AssertionError("the test compositor reported nothing") from None

    def command(self, name, args=None):
        return run(name, args, self.env)

    def assert_applied(self, *outputs):
        """The command made exactly one configuration, applied with these outputs."""
        self.assertEqual(self.next_line(), {"result": "succeeded", "outputs": list(outputs)})
        self.assertTrue(self.lines.empty(), self.lines.queue)

    def enabled_in_listing(self):
        """What the real wlr-randr lists afterwards: output name to its "Enabled" line."""
        done = subprocess.run(["wlr-randr"], env=self.env, capture_output=True, text=True,
                              timeout=10, check=True)
        found, name = {}, None
        for line in done.stdout.splitlines():
            if line and not line[0].isspace():
                name = line.split()[0]
            elif line.strip().startswith("Enabled:"):
                found[name] = line.split(":", 1)[1].strip()
        return found

    def test_toggle_switches_an_output_off_and_on_again(self):
        self.assertEqual(self.command("display_toggle_output",
                                      {"output": "HDMI-A-1", "state": "off"}),
                         answer(True, "Display HDMI-A-1 turned off"))
        self.assert_applied(self.PANEL, {**self.MONITOR, "enabled": False})
        self.assertEqual(self.enabled_in_listing(), {"eDP-1": "yes", "HDMI-A-1": "no"})

        self.assertEqual(self.command("display_toggle_output",
                                      {"output": "HDMI-A-1", "state": "On"}),
                         answer(True, "Display HDMI-A-1 turned on"))
        # A switched-off head has no position to list, so the tool asks for 0,0 (the
        # compositor's to rearrange); the mode is the one it had.
        self.assert_applied(self.PANEL, {**self.MONITOR, "position": [0, 0]})
        self.assertEqual(self.enabled_in_listing(), {"eDP-1": "yes", "HDMI-A-1": "yes"})

    def test_screen_off_switches_off_the_first_listed_output(self):
        # No wlopm on PATH: the command lists the outputs and switches off the first one, which
        # for this wlr-randr is the last head the compositor announced.
        self.assertEqual(list(self.enabled_in_listing()), ["HDMI-A-1", "eDP-1"])
        self.assertEqual(self.command("display_screen_off"),
                         answer(True, "Screen HDMI-A-1 turned off"))
        self.assert_applied(self.PANEL, {**self.MONITOR, "enabled": False})
        self.assertEqual(self.enabled_in_listing(), {"eDP-1": "yes", "HDMI-A-1": "no"})

    def test_layout_scale_rotation_and_mode_reach_the_compositor(self):
        self.assertEqual(self.command("display_set_layout", {
            "output": "HDMI-A-1", "position": "left-of", "relative_to": "eDP-1"}),
            answer(True, "Set HDMI-A-1 left-of eDP-1"))
        panel = {**self.PANEL, "position": [2560, 0]}
        monitor = {**self.MONITOR, "position": [0, 0]}
        self.assert_applied(panel, monitor)

        self.assertEqual(self.command("display_set_scale", {"output": "HDMI-A-1", "scale": 1.5}),
                         answer(True, "Set HDMI-A-1 scale to 1.5"))
        monitor["scale"] = 1.5
        self.assert_applied(panel, monitor)

        self.assertEqual(self.command("display_rotate_display",
                                      {"output": "eDP-1", "degrees": 270}),
                         answer(True, "Rotated eDP-1 to 270\u00b0"))
        panel["transform"] = 3  # wl_output's 270
        self.assert_applied(panel, monitor)

        self.assertEqual(self.command("display_set_resolution",
                                      {"output": "HDMI-A-1", "width": 1920, "height": 1080,
                                       "refresh_rate": 60}),
                         answer(True, "Set HDMI-A-1 to 1920x1080@60"))
        monitor["mode"] = "1920x1080@60000"
        self.assert_applied(panel, monitor)

    def test_a_change_the_tool_refuses_is_a_failure_and_changes_nothing(self):
        toggled = self.command("display_toggle_output", {"output": "DP-9", "state": "off"})
        self.assertFalse(toggled["success"], toggled)
        self.assertEqual(toggled["message"].rstrip(), "Toggle failed: unknown output DP-9")

        resized = self.command("display_set_resolution",
                               {"output": "eDP-1", "width": 800, "height": 600})
        self.assertFalse(resized["success"], resized)
        self.assertEqual(resized["message"].rstrip(), "Failed: unknown mode: 800x600")
        time.sleep(0.2)
        self.assertTrue(self.lines.empty(), self.lines.queue)
        self.assertEqual(self.enabled_in_listing(), {"eDP-1": "yes", "HDMI-A-1": "yes"})


class UnderSway(unittest.TestCase):
    """A private headless sway with two outputs; the commands reach it by WAYLAND_DISPLAY."""

    @classmethod
    def setUpClass(cls):
        if "SWAYSOCK" not in os.environ:
            raise unittest.SkipTest("run inside scripts/with-sway")
        subprocess.run(["swaymsg", "create_output"], check=True, capture_output=True, timeout=10)
        wait_until(lambda: len(cls.outputs()) == 2)
        # Over a headless sway 1.7 the real wlr-randr sees no mode and may change nothing.
        listing = subprocess.run(["wlr-randr"], capture_output=True, text=True, timeout=10)
        cls.real_tool_works = "Enabled: yes" in listing.stdout

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="display-sway.")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.tools = Tools(self.root)
        self.real_tools = Tools(os.path.join(self.root, "real"))
        self.real_tools.link("wlr-randr", shutil.which("wlr-randr"))
        if self.real_tool_works:
            self.tools.link("wlr-randr", shutil.which("wlr-randr"))
        else:
            target = os.path.join(self.tools.bin, "wlr-randr")
            shutil.copy(os.path.join(HERE, "sway_wlr_randr.py"), target)
            os.chmod(target, 0o755)
            self.tools.link("swaymsg", shutil.which("swaymsg"))
        # Only the private sway's own tools, which cannot reach any other compositor.
        only_stand_ins(self.tools, real=("wlr-randr", "swaymsg"))
        # The absolute socket path, as the shell may be given it.
        self.display = os.environ["WAYLAND_DISPLAY"]
        if not self.display.startswith("/"):
            self.display = os.path.join(os.environ["XDG_RUNTIME_DIR"], self.display)
        self.env = self.tools.env({"WAYLAND_DISPLAY": self.display})

    @staticmethod
    def outputs():
        done = subprocess.run(["swaymsg", "-t", "get_outputs", "--raw"], capture_output=True,
                              text=True, timeout=10, check=True)
        return {o["name"]: o for o in json.loads(done.stdout)}

    def command(self, name, args=None):
        return run(name, args, self.env)

    def test_1_real_wlr_randr_lists_both_outputs(self):
        only_stand_ins(self.real_tools, real=("wlr-randr",))
        listed = run("display_list_outputs", {}, self.real_tools.env({"WAYLAND_DISPLAY": self.display}))
        self.assertTrue(listed["success"], listed)
        self.assertEqual([o["name"] for o in listed["data"]["outputs"]],
                         ["HEADLESS-1", "HEADLESS-2"])
        self.assertTrue(listed["message"].startswith("**Displays** (2 found)\n\n- **HEADLESS-1**"))

    def test_2_outputs_are_listed_with_their_active_mode(self):
        listed = self.command("display_list_outputs")
        self.assertTrue(listed["success"], listed)
        outputs = {o["name"]: o for o in listed["data"]["outputs"]}
        self.assertEqual(sorted(outputs), ["HEADLESS-1", "HEADLESS-2"])
        self.assertIn("1280x800", outputs["HEADLESS-1"]["active_mode"])
        self.assertIsNotNone(outputs["HEADLESS-2"]["active_mode"])

    def test_3_layout_scale_and_rotate_reach_the_compositor(self):
        width = self.outputs()["HEADLESS-1"]["rect"]["width"]
        self.assertEqual(self.command("display_set_layout", {
            "output": "HEADLESS-2", "position": "right-of", "relative_to": "HEADLESS-1"}),
            answer(True, "Set HEADLESS-2 right-of HEADLESS-1"))
        self.assertTrue(wait_until(lambda: self.outputs()["HEADLESS-2"]["rect"]["x"] == width),
                        self.outputs()["HEADLESS-2"]["rect"])
        self.assertEqual(self.outputs()["HEADLESS-1"]["rect"]["x"], 0)

        self.assertEqual(self.command("display_set_scale", {"output": "HEADLESS-2", "scale": 1.5}),
                         answer(True, "Set HEADLESS-2 scale to 1.5"))
        self.assertTrue(wait_until(lambda: self.outputs()["HEADLESS-2"]["scale"] == 1.5))

        self.assertEqual(self.command("display_rotate_display",
                                      {"output": "HEADLESS-2", "degrees": 90}),
                         answer(True, "Rotated HEADLESS-2 to 90\u00b0"))
        self.assertTrue(wait_until(lambda: self.outputs()["HEADLESS-2"]["transform"] == "90"))

    def test_4_toggle_switches_an_output_off(self):
        self.assertEqual(self.command("display_toggle_output",
                                      {"output": "HEADLESS-2", "state": "off"}),
                         answer(True, "Display HEADLESS-2 turned off"))
        self.assertEqual(self.tools.runs("wlr-randr")[-1]["args"],
                         ["--output", "HEADLESS-2", "--off"])
        self.assert_switched_off("HEADLESS-2")

    def test_5_screen_off_switches_off_the_first_output(self):
        self.assertEqual(self.command("display_screen_off"),
                         answer(True, "Screen HEADLESS-1 turned off"))
        self.assertEqual([r["args"] for r in self.tools.runs("wlr-randr")],
                         [[], ["--output", "HEADLESS-1", "--off"]])
        self.assert_switched_off("HEADLESS-1")

    def test_6_real_wlsunset_stays_up_and_is_reported_on(self):
        real = shutil.which("wlsunset", path="/usr/bin:/bin")
        if real is None:
            self.skipTest("wlsunset is not installed (scripts/install-deps)")
        self.tools.link("wlsunset", real)
        only_stand_ins(self.tools, real=("wlr-randr", "swaymsg", "wlsunset"))
        self.addCleanup(self.end_real_wlsunset)
        self.assertEqual(self.command("display_night_light", {"state": "on", "temperature": 4500}),
                         answer(True, "Night light ON (4500K)"))
        self.assertTrue(self.real_wlsunset(), "wlsunset is not running")

    def real_wlsunset(self):
        """The wlsunset processes this test started (their environment names its log)."""
        found = []
        for name in os.listdir("/proc"):
            if not name.isdigit() or pid_gone(int(name)):
                continue
            try:
                with open(f"/proc/{name}/comm", encoding="utf-8") as f:
                    comm = f.read().strip()
                with open(f"/proc/{name}/environ", "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if comm == "wlsunset" and f"FAKE_TOOLS_LOG={self.tools.log}".encode() in environ:
                found.append(int(name))
        return found

    def end_real_wlsunset(self):
        for pid in self.real_wlsunset():
            os.kill(pid, signal.SIGKILL)

    def assert_switched_off(self, name):
        """The output goes inactive. Some sway builds cannot switch a headless output off at all
        (the commit fails and the output stays on); then only the request can be checked, which
        is told apart from a fault of the command by asking sway directly. OutputManagement
        runs the same commands against a compositor that can switch outputs off."""
        if wait_until(lambda: not self.outputs()[name]["active"], 3):
            return
        subprocess.run(["swaymsg", "output", name, "disable"], capture_output=True, timeout=10)
        if not wait_until(lambda: not self.outputs()[name]["active"], 2):
            self.skipTest(f"this sway cannot switch off the headless output {name}")
        self.fail(f"the command did not switch off {name}, though sway can")


def main():
    global DRIVER, COMPOSITOR
    options, argv = integration_support.parse_arguments("driver", optional=("compositor",))
    DRIVER = os.path.abspath(options.driver)
    COMPOSITOR = os.path.abspath(options.compositor) if options.compositor else ""
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()

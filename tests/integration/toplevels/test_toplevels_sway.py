#!/usr/bin/python3
"""The window tracker against headless sway and real foot windows, through the tracker driver:

    scripts/with-sway test_toplevels_sway.py --driver PATH [unittest arguments]

It needs WAYLAND_DISPLAY and SWAYSOCK of a private sway (scripts/with-sway sets both).
"""

import json
import os
import queue
import shutil
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

DRIVER = ""
TIMEOUT = 10  # s, for any one thing to happen


class Driver:
    """The tracker driver, its emissions and its answers."""

    def __init__(self, test):
        self.process = subprocess.Popen([DRIVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        test.addCleanup(self.stop)
        self.events = queue.Queue()
        self.answers = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            kind, _, rest = line.rstrip("\n").partition(" ")
            if kind == "event":
                self.events.put(json.loads(rest))
            else:
                self.answers.put((kind, rest))

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.answers.get(timeout=TIMEOUT)

    def list(self):
        kind, rest = self.ask("list")
        assert kind == "list", (kind, rest)
        return json.loads(rest)

    def next_event(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            try:
                event = self.events.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                break
            if condition(event):
                return event
        raise AssertionError(f"no toplevels_changed event with {what}")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        for stream in (self.process.stdin, self.process.stdout):
            stream.close()


def foot(test, app_id, title):
    process = subprocess.Popen(["foot", "--app-id", app_id, "--title", title, "--", "sleep", "600"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop():
        if process.poll() is None:
            process.kill()
        process.wait()
    test.addCleanup(stop)
    return process


def entry(windows, app_id):
    found = [w for w in windows if w["app_id"] == app_id]
    return found[0] if found else None


def focused_app_id():
    tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], capture_output=True,
                                     text=True, check=True, timeout=TIMEOUT).stdout)
    nodes = [tree]
    while nodes:
        node = nodes.pop()
        if node.get("focused") and node.get("app_id"):
            return node["app_id"]
        nodes.extend(node.get("nodes", []) + node.get("floating_nodes", []))
    return None


def wait_until(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class UnderSway(unittest.TestCase):
    def setUp(self):
        for name in ("WAYLAND_DISPLAY", "SWAYSOCK"):
            if not os.environ.get(name):
                self.fail(f"{name} is not set: run this under scripts/with-sway")
        if not shutil.which("foot"):
            self.fail("foot is not installed")

    def test_real_windows_are_listed_activated_and_closed(self):
        driver = Driver(self)
        self.assertEqual(driver.list(), [])

        first = foot(self, "demo", "Hello")
        event = driver.next_event(lambda e: entry(e, "demo"), "the first foot")
        demo = entry(event, "demo")
        # The page receives these fields as an object: their names count, not their order.
        self.assertEqual(sorted(demo), ["activated", "app_id", "id", "minimized", "title"])
        self.assertEqual((demo["title"], demo["minimized"]), ("Hello", False))
        self.assertIn(demo, driver.list())

        foot(self, "other", "Two")
        event = driver.next_event(
            lambda e: entry(e, "other") and entry(e, "other")["activated"], "the second foot active")
        wait_until(lambda: focused_app_id() == "other", "sway to focus the second foot")
        # Every window the compositor announces is listed: nothing is filtered out.
        self.assertEqual(sorted(w["app_id"] for w in driver.list()), ["demo", "other"])
        self.assertEqual([w["id"] for w in event], sorted(w["id"] for w in event))

        self.assertEqual(driver.ask(f"activate {demo['id']}"), ("ok", ""))
        wait_until(lambda: focused_app_id() == "demo", "sway to focus the first foot")
        driver.next_event(lambda e: entry(e, "demo") and entry(e, "demo")["activated"],
                          "the first foot active again")

        self.assertEqual(driver.ask(f"close {demo['id']}"), ("ok", ""))
        first.wait(TIMEOUT)
        event = driver.next_event(lambda e: entry(e, "demo") is None, "the first foot gone")
        self.assertEqual([w["app_id"] for w in event], ["other"])
        self.assertEqual(driver.ask(f"close {demo['id']}"), ("error", "unknown toplevel"))


if __name__ == "__main__":
    args, argv = integration_support.parse_arguments("driver")
    DRIVER = args.driver
    unittest.main(argv=argv)

#!/usr/bin/python3
"""The window commands against a stand-in wlrctl, through the session command driver:

    test_window.py --driver PATH [unittest arguments]

Every run has PATH set to a private directory that holds only stand-ins, so no real tool is
ever reached.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support  # noqa: E402

DRIVER = ""
HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = 30  # s, for one driver run
NOT_FOUND = "No such file or directory (os error 2)"


class Tools:
    """A private bin directory of stand-ins, their configuration and the log of their runs."""

    def __init__(self, test, *names):
        root = tempfile.mkdtemp(prefix="window-tools.")
        test.addCleanup(shutil.rmtree, root, True)
        self.bin = os.path.join(root, "bin")
        self.log = os.path.join(root, "tools.log")
        self.config_path = os.path.join(root, "tools.json")
        os.makedirs(self.bin)
        open(self.log, "w", encoding="utf-8").close()
        for name in names:
            target = os.path.join(self.bin, name)
            shutil.copy(os.path.join(HERE, "fake_tool.py"), target)
            os.chmod(target, 0o755)
        self.configure({})

    def configure(self, config):
        with open(self.config_path, "w", encoding="utf-8") as f:
            json.dump(config, f)

    def runs(self):
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def run(self, command, args=None, extra_env=None, cwd=None):
        env = dict(os.environ, PATH=self.bin, FAKE_TOOLS_LOG=self.log,
                   FAKE_TOOLS_CONFIG=self.config_path)
        env.update(extra_env or {})
        argv = [DRIVER, command] + ([] if args is None else [json.dumps(args)])
        done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=TIMEOUT,
                              cwd=cwd)
        if done.returncode != 0:
            raise AssertionError(f"driver failed: {done.stderr}")
        return json.loads(done.stdout)


def record(answer):
    return answer["command"]


class Listing(unittest.TestCase):
    def test_lines_become_entries_in_order(self):
        tools = Tools(self, "wlrctl")
        cases = [
            ("foot: Hello\nfirefox: Docs: part 2\nno colon here\n",
             [{"app_id": "foot", "title": "Hello"},
              {"app_id": "firefox", "title": "Docs: part 2"}]),
            ("  foot :  Hello \r\n\r\n\nfoot: Hello\r\n",
             [{"app_id": "foot", "title": "Hello"}, {"app_id": "foot", "title": "Hello"}]),
            (":\nalone:\n", [{"app_id": "", "title": ""}, {"app_id": "alone", "title": ""}]),
            ("one: window", [{"app_id": "one", "title": "window"}]),
            ("", []),
        ]
        for output, entries in cases:
            with self.subTest(output=output):
                tools.configure({"wlrctl toplevel list": {"stdout": output}})
                self.assertEqual(record(tools.run("window_list_windows", {})), {
                    "success": True, "message": f"Found {len(entries)} windows", "data": entries})
        self.assertEqual({tuple(r["args"]) for r in tools.runs()}, {("toplevel", "list")})

    def test_args_of_any_kind_are_ignored(self):
        tools = Tools(self, "wlrctl")
        tools.configure({"wlrctl": {"stdout": "a: b\n"}})
        for args in (None, [1, 2], "text", {"query": "x"}):
            with self.subTest(args=args):
                self.assertEqual(record(tools.run("window_list_windows", args))["message"],
                                 "Found 1 windows")

    def test_a_failed_run_has_no_data(self):
        tools = Tools(self, "wlrctl")
        tools.configure({"wlrctl": {"status": 1, "stderr": "compositor says no\n"}})
        self.assertEqual(record(tools.run("window_list_windows", {})), {
            "success": False, "message": "Failed to list windows: compositor says no"})


class FocusCloseTile(unittest.TestCase):
    def test_focus_tries_the_title_then_the_app_id(self):
        tools = Tools(self, "wlrctl")
        tools.configure({
            "wlrctl toplevel focus title:demo": {"status": 1, "stderr": "no title match"},
            "wlrctl toplevel focus app_id:demo": {"status": 0},
            "wlrctl toplevel focus title:Hello": {"status": 0},
        })
        self.assertEqual(record(tools.run("window_focus_window", {"query": "Hello"})),
                         {"success": True, "message": "Focused window matching 'Hello'"})
        self.assertEqual(record(tools.run("window_focus_window", {"query": "demo"})),
                         {"success": True, "message": "Focused app_id matching 'demo'"})
        self.assertEqual([r["args"] for r in tools.runs()], [
            ["toplevel", "focus", "title:Hello"],
            ["toplevel", "focus", "title:demo"],
            ["toplevel", "focus", "app_id:demo"],
        ])
        tools.configure({"wlrctl toplevel focus title:x": {"status": 1, "stderr": "first"},
                         "wlrctl toplevel focus app_id:x": {"status": 2, "stderr": "second"}})
        self.assertEqual(record(tools.run("window_focus_window", {"query": "x"})),
                         {"success": False, "message": "Failed to focus window: second"})

    def test_the_query_is_one_argument_used_as_given(self):
        tools = Tools(self, "wlrctl")
        for query in (" ", "a b: c:d"):
            with self.subTest(query=query):
                self.assertEqual(record(tools.run("window_close_window", {"query": query})),
                                 {"success": True,
                                  "message": f"Closed window matching '{query}'"})
        self.assertEqual([r["args"] for r in tools.runs()], [
            ["toplevel", "close", "title: "], ["toplevel", "close", "title:a b: c:d"]])

    def test_close_and_tile_try_the_title_only(self):
        tools = Tools(self, "wlrctl")
        tools.configure({"wlrctl": {"status": 1}})
        self.assertEqual(record(tools.run("window_close_window", {"query": "q"})),
                         {"success": False, "message": "Failed to close window: "})
        self.assertEqual(record(tools.run("window_tile_window", {"query": "q"})),
                         {"success": False, "message": "Failed to tile window: "})
        self.assertEqual([r["args"] for r in tools.runs()], [
            ["toplevel", "close", "title:q"], ["toplevel", "maximize", "title:q"]])

    def test_tile_maximizes_only_for_the_maximize_region(self):
        tools = Tools(self, "wlrctl")
        for region_args in ({}, {"region": 3}, {"region": "maximize"}):
            with self.subTest(region=region_args):
                self.assertEqual(
                    record(tools.run("window_tile_window", {"query": "q", **region_args})),
                    {"success": True, "message": "Maximized window"})
        for region in ("left", "MAXIMIZE", " maximize", ""):
            with self.subTest(region=region):
                self.assertEqual(
                    record(tools.run("window_tile_window", {"query": "q", "region": region})),
                    {"success": False,
                     "message": "Tiling to specific regions requires ydotool or custom IPC"})
        self.assertEqual(len(tools.runs()), 3)
        self.assertTrue(all(r["args"] == ["toplevel", "maximize", "title:q"]
                            for r in tools.runs()))

    def test_an_empty_query_runs_nothing(self):
        tools = Tools(self, "wlrctl")
        cases = [("window_focus_window", {}), ("window_close_window", {"query": ""}),
                 ("window_tile_window", {"region": "left"}), ("window_focus_window", [1]),
                 ("window_close_window", "query"), ("window_tile_window", {"query": 5})]
        for command, args in cases:
            with self.subTest(command=command, args=args):
                self.assertEqual(record(tools.run(command, args)),
                                 {"success": False, "message": "Query required"})
        self.assertEqual(tools.runs(), [])


class WithoutWlrctl(unittest.TestCase):
    def test_every_command_that_runs_the_tool_fails_with_the_system_text(self):
        tools = Tools(self)
        cases = [
            ("window_list_windows", {}, f"Failed to list windows: {NOT_FOUND}"),
            ("window_focus_window", {"query": "q"}, f"Failed to focus window: {NOT_FOUND}"),
            ("window_close_window", {"query": "q"}, f"Failed to close window: {NOT_FOUND}"),
            ("window_tile_window", {"query": "q"}, f"Failed to tile window: {NOT_FOUND}"),
        ]
        for command, args, message in cases:
            with self.subTest(command=command):
                self.assertEqual(record(tools.run(command, args)),
                                 {"success": False, "message": message})

    def test_a_hanging_tool_times_out(self):
        tools = Tools(self, "wlrctl")
        tools.configure({"wlrctl": {"hang": True}})
        self.assertEqual(record(tools.run("window_list_windows", {})),
                         {"success": False, "message": "Failed to list windows: Command timed out"})


if __name__ == "__main__":
    args, argv = integration_support.parse_arguments("driver")
    DRIVER = args.driver
    unittest.main(argv=argv)

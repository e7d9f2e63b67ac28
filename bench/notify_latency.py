#!/usr/bin/python3
"""Notify answer time of the notification server while the agent is down: p50 and p99 over
200 calls on a private session bus. Goal: p99 under 5 ms.

    dbus-run-session -- /usr/bin/python3 bench/notify_latency.py \\
        build/<dir>/tests/integration/notifications/notification_test_server [calls]
"""

import os
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


def main():
    server_path = sys.argv[1]
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    runtime_dir = tempfile.mkdtemp(prefix="notify-bench-")
    os.chmod(runtime_dir, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)  # no agent socket there
    server = subprocess.Popen([server_path], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    try:
        line = server.stdout.readline().decode()
        assert "started successfully" in line, line
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        samples = []
        for i in range(calls + 10):
            parameters = GLib.Variant("(susssasa{sv}i)",
                                      ("bench", 0, "", f"n{i}", "body", [], {}, -1))
            started = time.perf_counter()
            bus.call_sync(NAME, PATH, NAME, "Notify", parameters, GLib.VariantType("(u)"),
                          Gio.DBusCallFlags.NONE, 5000, None)
            if i >= 10:  # the first calls warm the connection
                samples.append((time.perf_counter() - started) * 1000)
        samples.sort()
        p50 = samples[len(samples) // 2]
        p99 = samples[min(len(samples) - 1, int(len(samples) * 0.99))]
        print(f"Notify with the agent down: {calls} calls, p50 {p50:.3f} ms, p99 {p99:.3f} ms, "
              f"max {samples[-1]:.3f} ms (goal: p99 < 5 ms)")
    finally:
        server.terminate()
        server.wait(10)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Time of `list_paired_devices` against `bluetoothctl devices Paired`, side by side on one BlueZ
mock (python3-dbusmock with the Bluetooth tests' template) on a private system bus, with 100
paired devices. Goal: ours at most 0.5 x bluetoothctl's.

Needs bluez (for /usr/bin/bluetoothctl), which the project does not install; not run by ctest.

    taskset -c 2-7 /usr/bin/python3 bench/bluetooth_bench.py \\
        build/<dir>/tests/integration/bluetooth/bluetooth_test_server [calls]

Our figure is one call of the shell API's route on its own connection (the command with its own
bus connection and every read, plus the HTTP exchange); bluetoothctl's is one run of the
program, which is how a script would ask the same question. Both lists must name the same
addresses, or the figures mean nothing and the bench fails.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "integration", "bluetooth"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "integration", "support"))
import integration_support as support  # noqa: E402
import test_bluetooth as bluetooth  # noqa: E402

DEVICES = 100
CALL_TIMEOUT = 30  # s, for one call of either side: far above either's normal time
BLUETOOTHCTL = "/usr/bin/bluetoothctl"


def our_addresses(server):
    status, text = support.post(server.socket_path, "/bluetooth/list_paired", {}, CALL_TIMEOUT)
    record = json.loads(text)
    if status != 200 or not record.get("success"):
        raise SystemExit(f"list_paired_devices failed ({status}): {text}")
    return [device["mac"] for device in record["data"]["devices"]]


def their_addresses(env):
    done = subprocess.run([BLUETOOTHCTL, "devices", "Paired"], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=CALL_TIMEOUT, check=False)
    if done.returncode != 0:
        raise SystemExit(f"bluetoothctl exited {done.returncode}: {done.stdout.decode()!r} "
                         f"{done.stderr.decode()!r}")
    return [line.split()[1] for line in done.stdout.decode().splitlines()
            if line.startswith("Device ")]


def alternating_medians(calls, *sides):
    """[(median ms, last result)] for each side; the sides' calls alternate, so a change in the
    machine's load falls on all alike."""
    results = [side() for side in sides]  # untimed: the first calls warm caches
    samples = [[] for _ in sides]
    for _ in range(calls):
        for i, side in enumerate(sides):
            started = time.perf_counter()
            results[i] = side()
            samples[i].append((time.perf_counter() - started) * 1000)
    return [(statistics.median(s), r) for s, r in zip(samples, results, strict=True)]


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    if not shutil.which(BLUETOOTHCTL):
        raise SystemExit(f"{BLUETOOTHCTL} is missing: install bluez to run this bench")
    bluetooth.SERVER = sys.argv[1]
    calls = max(1, int(sys.argv[2])) if len(sys.argv) > 2 else 20

    bus = bluetooth.PrivateBus()
    bluez = server = None
    try:
        bluez = bluetooth.BlueZMock(bus)
        bluez.add_adapter("hci0")
        expected = [f"AA:BB:CC:00:{i // 256:02X}:{i % 256:02X}" for i in range(DEVICES)]
        for i, mac in enumerate(expected):
            bluez.add_device("hci0", mac, f"Device {i}")
            bluez.control.PairDevice("hci0", mac, 0)
        server = bluetooth.BluetoothServer(bus.address)
        env = {k: v for k, v in os.environ.items() if not k.startswith("DBUS_")}
        env["DBUS_SYSTEM_BUS_ADDRESS"] = bus.address

        (ours, our_list), (theirs, their_list) = alternating_medians(
            calls, lambda: our_addresses(server), lambda: their_addresses(env))
        for name, listed in (("list_paired_devices", our_list), ("bluetoothctl", their_list)):
            if sorted(listed) != expected:
                raise SystemExit(f"{name} listed {len(listed)} addresses, not the {DEVICES} "
                                 f"paired ones: {listed}")

        print(f"{DEVICES} paired devices, {calls} calls each, median per call")
        print(f"{'list_paired_devices':<28} {ours:9.2f} ms")
        print(f"{'bluetoothctl devices Paired':<28} {theirs:9.2f} ms")
        print(f"{'ratio':<28} {ours / theirs:9.3f}    {'met' if ours <= theirs / 2 else 'MISSED'}"
              " (goal: at most 0.5)")
    finally:
        if server:
            server.stop()
        if bluez:
            bluez.stop()
        bus.stop()


if __name__ == "__main__":
    main()

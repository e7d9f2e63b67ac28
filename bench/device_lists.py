#!/usr/bin/python3
"""The device lists as users get them, through the real shell's API, against their floor and the
command-line tools, on one private system bus with NetworkManager and BlueZ played by
python3-dbusmock (the tests' templates):

  list_networks       POST /network/list_networks {"rescan": false}, 200 access points,
                      against `nmcli -t dev wifi list --rescan no`;
  list_paired_devices POST /bluetooth/list_paired, 100 paired devices,
                      against `bluetoothctl devices Paired`.

The lists read their objects one after another, never in parallel, so their floor is one bus
round trip per read they make. In the same run, alternated with the other sides, a plain client
(bus_round_trip, built with the benches: one open connection, the bus library's blocking call)
makes exactly the calls each list makes, in the same order. Each list's time is printed against
reads x the median GetAll round trip of that client (goal: at most 1.2) and against the client's
whole walk (what one round trip per read costs on this mock as it is: python-dbusmock's slow
calls, its object list above all, count there), and against the tool (one run of the program, as
a script would ask). Every round calls each side in turn, call by call, so a change in the
machine's load falls on all alike; the load average is printed beside the figures.

    /usr/bin/python3 bench/device_lists.py [--build DIR] [--baseline DIR] [--calls N]

--baseline DIR adds a second shell (another build's), alternated with the first. Needs Xvfb,
dbus-daemon, nmcli (network-manager) and bluetoothctl (bluez); not run by ctest.
"""

import argparse
import json
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "integration", "support"))
import integration_support as support  # noqa: E402

NM_TEMPLATE = os.path.join(ROOT, "tests", "fixtures", "nm_template.py")
BLUEZ_TEMPLATE = os.path.join(ROOT, "tests", "integration", "bluetooth", "bluez_mock.py")
PRIVATE_BUS_CONFIG = os.path.join(ROOT, "tests", "fixtures", "private_bus.conf")
ACCESS_POINTS = 200
DEVICES = 100
CALL_TIMEOUT = 30  # s, for one call of any side: far above any side's normal time
SETTLE = 5  # s after the shell's socket appears: its page loads meanwhile
MOCK_IFACE = "org.freedesktop.DBus.Mock"
AP_IFACE = "org.freedesktop.NetworkManager.AccessPoint"
DEVICE_IFACE = "org.bluez.Device1"
NM_SERVICE = "org.freedesktop.NetworkManager"
NM_ROOT = "/org/freedesktop/NetworkManager"
PROPERTIES = "org.freedesktop.DBus.Properties"


def load():
    return open("/proc/loadavg", encoding="ascii").read().split()[0]


def call_mock(env, service, path, interface, method, *args):
    """A mock control through gdbus, as a user of the bus would make it."""
    subprocess.run(["gdbus", "call", "--system", "--dest", service, "--object-path", path,
                    "--method", f"{interface}.{method}", *args], env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=CALL_TIMEOUT)


class Peers:
    """The private bus, both mocks on it, and the lists they are filled with."""

    def __init__(self, work):
        self.processes = []
        bus = self.start(["dbus-daemon", f"--config-file={PRIVATE_BUS_CONFIG}", "--nofork",
                          "--print-address=1"], stdout=subprocess.PIPE)
        self.address = bus.stdout.readline().decode().strip()
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("DBUS_")}
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.address
        for name, template in (("org.freedesktop.NetworkManager", NM_TEMPLATE),
                               ("org.bluez", BLUEZ_TEMPLATE)):
            self.start(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", template,
                        "--logfile", os.path.join(work, name + ".log")], env=self.env)
            deadline = time.monotonic() + 20
            while subprocess.run(["gdbus", "introspect", "--system", "--dest", name,
                                  "--object-path", "/"], env=self.env, capture_output=True,
                                 check=False).returncode != 0:
                if time.monotonic() > deadline:
                    raise SystemExit(f"the {name} mock did not come up")
                time.sleep(0.1)
        self.fill()

    def start(self, argv, **options):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL,
                                   stdout=options.pop("stdout", subprocess.DEVNULL),
                                   stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def fill(self):
        nm = ("org.freedesktop.NetworkManager", "/org/freedesktop", MOCK_IFACE)
        wlan = "/org/freedesktop/NetworkManager/Devices/wlan0"
        call_mock(self.env, *nm, "AddDevice", "wlan0", "wlan0", "2", "100", "11:22:33:44:55:66")
        self.access_point = "/org/freedesktop/NetworkManager/AccessPoint/ap0"
        self.ssids = {f"Network {i % 150}" for i in range(ACCESS_POINTS)}
        for i in range(ACCESS_POINTS):
            ssid = "[" + ", ".join(str(b) for b in f"Network {i % 150}".encode()) + "]"
            call_mock(self.env, *nm, "AddRawAccessPoint", wlan, f"ap{i}", ssid, str(i % 100),
                      "1", "0", str(0x188 if i % 3 else 0))
        call_mock(self.env, *nm, "SetActiveAccessPoint", wlan, self.access_point)
        bluez = ("org.bluez", "/", "org.bluez.Mock")
        call_mock(self.env, *bluez, "AddAdapter", "hci0", "Laptop")
        self.macs = [f"AA:BB:CC:00:{i // 256:02X}:{i % 256:02X}" for i in range(DEVICES)]
        for i, mac in enumerate(self.macs):
            call_mock(self.env, *bluez, "AddDevice", "hci0", mac, f"Device {i}")
            call_mock(self.env, *bluez, "PairDevice", "hci0", mac, "0")
        # The calls each list makes, in its order: NetworkManager's device list, the device's
        # properties, the active access point, the access point list, then each access point;
        # BlueZ's object list, then each device in path order.
        self.network_calls = [
            f"{NM_ROOT} {NM_SERVICE} GetDevices",
            f"{wlan} {PROPERTIES} GetAll {NM_SERVICE}.Device",
            f"{wlan} {PROPERTIES} Get {NM_SERVICE}.Device.Wireless ActiveAccessPoint",
            f"{wlan} {NM_SERVICE}.Device.Wireless GetAllAccessPoints",
        ] + [f"{NM_ROOT}/AccessPoint/ap{i} {PROPERTIES} GetAll {AP_IFACE}"
             for i in range(ACCESS_POINTS)]
        self.paired_calls = ["/ org.freedesktop.DBus.ObjectManager GetManagedObjects"] + sorted(
            f"/org/bluez/hci0/dev_{mac.replace(':', '_')} {PROPERTIES} GetAll {DEVICE_IFACE}"
            for mac in self.macs)

    def stop(self):
        for process in reversed(self.processes):
            support.stop_process(process)


def shell_process(root, program):
    """The pid below `root` (with-xvfb, the session bus) whose program is `program`."""
    waiting = [root]
    while waiting:
        pid = waiting.pop()
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == program:
                return pid
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/children", encoding="ascii") as children:
                    waiting.extend(int(child) for child in children.read().split())
        except OSError:
            continue
    raise SystemExit(f"no process of {program} under {root}")


class Shell:
    """One shell on a private Xvfb display with a session bus of its own and the private bus as
    its system bus, as the Xvfb end-to-end suites start it."""

    def __init__(self, program, work, system_bus):
        home = tempfile.mkdtemp(prefix="home.", dir=work)
        runtime = os.path.join(home, "xdg")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), TARNI_AGENT_MANAGED="1",
                   WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS="1",
                   DBUS_SYSTEM_BUS_ADDRESS=system_bus)
        self.log = open(os.path.join(home, "shell.log"), "wb")
        self.process = subprocess.Popen(
            [os.path.join(ROOT, "scripts", "with-xvfb"), "dbus-run-session", "--", program],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.log,
            start_new_session=True)
        self.socket = os.path.join(runtime, "tarni", "shell.sock")
        if not support.wait_until_serving(self.socket, self.process, 60):
            self.stop()
            raise SystemExit(f"{program} did not serve its API")
        self.pid = shell_process(self.process.pid, os.path.realpath(program))

    def cpu_ms(self):
        return process_cpu_ms(self.pid)

    def post(self, route, body):
        status, text = support.post(self.socket, route, body, CALL_TIMEOUT)
        record = json.loads(text)
        if status != 200 or not record.get("success"):
            raise SystemExit(f"{route} failed ({status}): {text}")
        return record["data"]

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.log.close()


def run_tool(argv, env):
    done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=CALL_TIMEOUT, check=False)
    if done.returncode != 0:
        raise SystemExit(f"{argv[0]} exited {done.returncode}: {done.stderr.decode()!r}")
    return done.stdout.decode()


def children_cpu_ms():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (usage.ru_utime + usage.ru_stime) * 1000


def process_cpu_ms(pid):
    """User + system CPU time of a process so far, all its threads."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def walk(tool, env, service, calls):
    """(whole walk ms, median GetAll ms, ms of the calls that are not GetAll, CPU ms) of a plain
    client making `calls`."""
    cpu = children_cpu_ms()
    done = subprocess.run([tool, service], env=env, input="\n".join(calls).encode(),
                          capture_output=True, timeout=CALL_TIMEOUT, check=False)
    cpu = children_cpu_ms() - cpu
    if done.returncode != 0:
        raise SystemExit(f"{tool} exited {done.returncode}: {done.stderr.decode()!r}")
    total, median_us, _, others = done.stdout.decode().split()
    return float(total), float(median_us) / 1000, float(others), cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    parser.add_argument("--baseline", help="a second build whose shell is measured beside")
    parser.add_argument("--calls", type=int, default=15)
    options = parser.parse_args()
    for tool in ("Xvfb", "dbus-daemon", "gdbus"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing")
    # A missing command-line tool drops only its own column.
    missing = [tool for tool in ("nmcli", "bluetoothctl") if not shutil.which(tool)]
    for tool in missing:
        print(f"{tool} is not installed: its figures are left out")
    builds = [("shell", options.build)]
    if options.baseline:
        builds.append(("baseline", options.baseline))
    round_trip_tool = os.path.join(options.build, "bus_round_trip")

    work = tempfile.mkdtemp(prefix="device-lists-bench.")
    peers = None
    shells = {}
    try:
        print(f"load average at start {load()}")
        peers = Peers(work)
        for name, build in builds:
            shells[name] = Shell(os.path.join(build, "shell"), work, peers.address)
        time.sleep(SETTLE)
        env = peers.env

        def networks(shell):
            return lambda: shell.post("/network/list_networks", {"rescan": False})["networks"]

        def paired(shell):
            return lambda: [d["mac"] for d in shell.post("/bluetooth/list_paired", {})["devices"]]

        lists = {
            "list_networks": {
                "reads": len(peers.network_calls),
                "sides": {name: networks(shell) for name, shell in shells.items()},
                "tool": ("nmcli", lambda: run_tool(
                    ["nmcli", "-t", "dev", "wifi", "list", "--rescan", "no"], env)),
                "floor": lambda: walk(round_trip_tool, env, NM_SERVICE, peers.network_calls),
            },
            "list_paired_devices": {
                "reads": len(peers.paired_calls),
                "sides": {name: paired(shell) for name, shell in shells.items()},
                "tool": ("bluetoothctl", lambda: run_tool(
                    ["bluetoothctl", "devices", "Paired"], env)),
                "floor": lambda: walk(round_trip_tool, env, "org.bluez", peers.paired_calls),
            },
        }
        # Untimed first calls: caches warm, and the answers are checked.
        for name in shells:
            networks_listed = len(lists["list_networks"]["sides"][name]())
            if networks_listed != len(peers.ssids):
                raise SystemExit(f"{name}: list_networks listed {networks_listed} networks, "
                                 f"not {len(peers.ssids)}")
            if sorted(lists["list_paired_devices"]["sides"][name]()) != peers.macs:
                raise SystemExit(f"{name}: list_paired_devices did not list the paired devices")
        for entry in lists.values():
            if entry["tool"][0] in missing:
                entry["tool"] = None
        if lists["list_paired_devices"]["tool"]:
            listed = [line.split()[1]
                      for line in lists["list_paired_devices"]["tool"][1]().splitlines()
                      if line.startswith("Device ")]
            if sorted(listed) != peers.macs:
                raise SystemExit(f"bluetoothctl listed {len(listed)} addresses, "
                                 "not the paired ones")

        samples = {(kind, side): [] for kind, entry in lists.items()
                   for side in list(entry["sides"]) + ["tool", "floor"]}
        cpu = {(kind, side): [] for kind, entry in lists.items() for side in entry["sides"]}
        loads = []
        for round_number in range(options.calls):
            for list_name, entry in lists.items():
                calls = list(entry["sides"].items())
                if entry["tool"]:
                    calls.append(("tool", entry["tool"][1]))
                calls.append(("floor", entry["floor"]))
                # Each round starts at the next side, so no side always follows the same one.
                shift = round_number % len(calls)
                for side, call in calls[shift:] + calls[:shift]:
                    shell = shells.get(side)
                    cpu_before = shell.cpu_ms() if shell else 0
                    started = time.perf_counter()
                    result = call()
                    took = (time.perf_counter() - started) * 1000
                    samples[(list_name, side)].append(result if side == "floor" else took)
                    if shell:
                        cpu[(list_name, side)].append(shell.cpu_ms() - cpu_before)
            loads.append(float(load()))

        print(f"{options.calls} rounds, each side once per round in turn; median ms per call; "
              f"load average during the rounds {min(loads):.1f} to {max(loads):.1f}")
        for list_name, entry in lists.items():
            walks = samples[(list_name, "floor")]
            trip = statistics.median(w[1] for w in walks)
            whole = statistics.median(w[0] for w in walks)
            others = statistics.median(w[2] for w in walks)
            client_cpu = statistics.mean(w[3] for w in walks)
            floor = trip * entry["reads"]
            if entry["tool"]:
                tool_name = entry["tool"][0]
                tool = statistics.median(samples[(list_name, "tool")])
                tool_text = f"; {tool_name} {tool:.2f} ms"
            else:
                tool_text = ""
            print(f"{list_name}: {entry['reads']} reads x GetAll round trip {trip * 1000:.0f} µs"
                  f" = floor {floor:.2f} ms; the plain client's walk {whole:.2f} ms, of which"
                  f" {others:.2f} ms in its calls other than GetAll, CPU {client_cpu:.1f} ms"
                  f" (the whole process){tool_text}")
            for side in entry["sides"]:
                ours = statistics.median(samples[(list_name, side)])
                best = min(samples[(list_name, side)])
                side_cpu = statistics.mean(cpu[(list_name, side)])
                versus_tool = f"   {tool_name} x {ours / tool:5.2f}" if entry["tool"] else ""
                print(f"  {side:<9} {ours:9.2f} ms (best {best:.2f})  floor x {ours / floor:5.2f}"
                      f" {'met' if ours <= 1.2 * floor else 'MISSED'} (goal 1.2)"
                      f"   walk x {ours / whole:5.2f}{versus_tool}   CPU {side_cpu:.1f} ms")
        print(f"load average at end {load()}")
    finally:
        for shell in shells.values():
            shell.stop()
        if peers:
            peers.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

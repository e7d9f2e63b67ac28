#!/usr/bin/python3
"""The Bluetooth commands of the Bluetooth test server (the real routes and device commands on an
application without windows), each answer taken twice: through the command path, in the form the
interface receives it, and through the shell API with curl --unix-socket. The peers:

  OnMock   a private bus with BlueZ played by python3-dbusmock (the bluez5 template and the
           project's extension, bluez_mock.py beside this file);
  NoBlueZ  a private bus on which nothing owns org.bluez;
  NoBus    a system bus address that leads nowhere.

    test_bluetooth.py --server PATH [unittest arguments, e.g. a class name]
"""

import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support as support  # noqa: E402

SERVER = ""  # the Bluetooth test server executable, from the command line
MOCK_TEMPLATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bluez_mock.py")
PRIVATE_BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                  "fixtures", "private_bus.conf")
TIMEOUT = 60  # s, for every request and helper step

ADAPTER_IFACE = "org.bluez.Adapter1"
DEVICE_IFACE = "org.bluez.Device1"
HEADSET = "AA:BB:CC:DD:EE:01"
HEADSET_LOWER = HEADSET.lower()
HCI0_ADDRESS = "00:01:02:03:04:05"  # the mock derives it from the name's last digit
HCI2_ADDRESS = "02:03:04:05:06:07"

ROUTES = {
    "bluetooth_status": "/bluetooth/status",
    "toggle_bluetooth": "/bluetooth/toggle",
    "scan_bluetooth": "/bluetooth/scan",
    "list_paired_devices": "/bluetooth/list_paired",
    "device_info": "/bluetooth/info",
    "pair_device": "/bluetooth/pair",
    "connect_device": "/bluetooth/connect",
    "disconnect_device": "/bluetooth/disconnect",
    "remove_device": "/bluetooth/remove",
}


def record(success, message, data=None):
    """A record as the command path writes it: success, message, then data when present."""
    fields = {"success": success, "message": message}
    if data is not None:
        fields["data"] = data
    return json.dumps(fields, separators=(",", ":"), ensure_ascii=False)


def api_form(command_text):
    """The shell API's form of a record: every object's keys sorted."""
    return json.dumps(json.loads(command_text), sort_keys=True, separators=(",", ":"),
                      ensure_ascii=False)


def device_record(mac, name, connected=False, paired=False, trusted=False, kind=""):
    return {"connected": connected, "mac": mac, "name": name, "paired": paired,
            "trusted": trusted, "type": kind}


def device_path(adapter, mac):
    return f"/org/bluez/{adapter}/dev_" + mac.replace(":", "_").upper()


class PrivateBus:
    """A dbus-daemon of its own; never the machine's buses."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["dbus-daemon", f"--config-file={PRIVATE_BUS_CONFIG}", "--nofork",
             "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.address = self.process.stdout.readline().decode().strip()
        if not self.address:
            self.stop()
            raise AssertionError("dbus-daemon gave no address")

    def stop(self):
        support.stop_process(self.process)


class BlueZMock:
    """BlueZ played by python3-dbusmock on `bus`, and its controls."""

    def __init__(self, bus):
        self.log = tempfile.NamedTemporaryFile(prefix="bluez-mock.", suffix=".log")
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=bus.address)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", MOCK_TEMPLATE,
             "--logfile", self.log.name],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.connection = dbus.bus.BusConnection(bus.address)
        deadline = time.monotonic() + 20
        while not self.connection.name_has_owner("org.bluez"):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.stop()
                raise AssertionError("the BlueZ mock did not come up")
            time.sleep(0.05)
        root = self.connection.get_object("org.bluez", "/")
        self.control = dbus.Interface(root, "org.bluez.Mock")
        self.mock = dbus.Interface(root, "org.freedesktop.DBus.Mock")

    def reset(self):
        """Back to a BlueZ without adapters, devices or refusals; the call log emptied."""
        self.mock.Reset()
        self.mock.ClearCalls()

    def object_list_reads(self):
        """How often GetManagedObjects was called since the last reset: every command that
        reaches BlueZ starts with it."""
        return len(self.mock.GetMethodCalls("GetManagedObjects"))

    def add_adapter(self, name):
        return str(self.control.AddAdapter(name, "Laptop"))

    def add_device(self, adapter, mac, alias):
        return str(self.control.AddDevice(adapter, mac, alias))

    def refuse(self, member, error_name, message=""):
        self.control.SetRefusal(member, error_name, message)

    def remove_property(self, path, interface, name):
        self.control.RemoveProperty(path, interface, name)

    def update(self, path, interface, values):
        dbus.Interface(self.connection.get_object("org.bluez", path),
                       "org.freedesktop.DBus.Mock").UpdateProperties(interface, values)

    def get(self, path, interface, name):
        return self.connection.get_object("org.bluez", path).Get(
            interface, name, dbus_interface=dbus.PROPERTIES_IFACE)

    def exists(self, path):
        objects = dbus.Interface(self.connection.get_object("org.bluez", "/"),
                                 "org.freedesktop.DBus.ObjectManager").GetManagedObjects()
        return path in objects

    def stop(self):
        self.connection.close()
        support.stop_process(self.process)
        self.log.close()


class BluetoothServer:
    """The Bluetooth test server with its socket in `<XDG_RUNTIME_DIR>/tarni` and
    `system_bus_address` as its system bus."""

    def __init__(self, system_bus_address):
        self.work = tempfile.mkdtemp(prefix="bluetooth-test.")
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith("DBUS_")}
        env.update(HOME=self.work, XDG_RUNTIME_DIR=runtime,
                   DBUS_SYSTEM_BUS_ADDRESS=system_bus_address)
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([SERVER], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr_file)
        self.socket_path = os.path.join(runtime, "tarni", "shell.sock")
        if not support.wait_until_serving(self.socket_path, self.process):
            self.stop()
            raise AssertionError("the Bluetooth test server did not serve")

    def post(self, path, body):
        """(status, body text) of one POST made by curl; `body` is bytes or a JSON value."""
        if not isinstance(body, bytes):
            body = json.dumps(body).encode()
        done = subprocess.run(
            ["curl", "-sS", "--max-time", str(TIMEOUT), "--unix-socket", self.socket_path,
             "-X", "POST", "-H", "Content-Type: application/json", "--data-binary", "@-",
             "-w", "\n%{http_code}", "http://localhost" + path],
            input=body, capture_output=True, timeout=TIMEOUT + 5, check=True)
        text, _, status = done.stdout.decode().rpartition("\n")
        return int(status), text

    def api(self, command, args):
        """The record of the command's route (which must answer 200), as sent."""
        status, text = self.post(ROUTES[command], args)
        if status != 200:
            raise AssertionError(f"{ROUTES[command]} answered {status}: {text}")
        return text

    def command(self, command, args):
        """The record through the command path, in the form the interface receives it."""
        status, text = self.post("/test/command_path", {"command": command, "args": args})
        if status != 200:
            raise AssertionError(f"{command} through the command path answered {status}: {text}")
        return json.loads(text)["message"]

    def stop(self):
        support.stop_process(self.process)
        self.stderr_file.close()
        shutil.rmtree(self.work, ignore_errors=True)


class BluetoothTestCase(unittest.TestCase):
    server = None

    def answer(self, command, args):
        """The command's record, checked to be the same on both paths; parsed."""
        on_command_path = self.server.command(command, args)
        self.assertEqual(self.server.api(command, args), api_form(on_command_path),
                         f"{command} {args!r}: the shell API's form differs")
        return json.loads(on_command_path)

    def assert_answers(self, command, args, expected):
        """Both paths give exactly `expected` (a command-path text), in their own key order."""
        with self.subTest(command=command, args=args):
            self.assertEqual(self.server.command(command, args), expected)
            self.assertEqual(self.server.api(command, args), api_form(expected))

    def assert_once(self, command, args, expected, path="command"):
        """One call (it changes BlueZ, so it is not repeated) on one path gives `expected`."""
        if path == "command":
            self.assertEqual(self.server.command(command, args), expected)
        else:
            self.assertEqual(self.server.api(command, args), api_form(expected))

    def timed(self, command, args):
        """(seconds taken, parsed record) of one call on the shell API."""
        started = time.monotonic()
        text = self.server.api(command, args)
        return time.monotonic() - started, json.loads(text)


class OnMock(BluetoothTestCase):
    """BlueZ with the adapter hci0 and one unpaired device, the headset."""

    @classmethod
    def setUpClass(cls):
        cls.bus = PrivateBus()
        try:
            cls.bluez = BlueZMock(cls.bus)
            cls.server = BluetoothServer(cls.bus.address)
        except BaseException:
            cls.bus.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.bluez.stop()
        cls.bus.stop()

    def setUp(self):
        self.bluez.reset()
        self.hci0 = self.bluez.add_adapter("hci0")
        self.headset = self.bluez.add_device("hci0", HEADSET, "Headset")
        self.bluez.mock.ClearCalls()

    def powered(self, adapter=None):
        return bool(self.bluez.get(adapter or self.hci0, ADAPTER_IFACE, "Powered"))

    def connected(self, device=None):
        return bool(self.bluez.get(device or self.headset, DEVICE_IFACE, "Connected"))

    # ------------------------------------------------------------------ status, switch, scan

    def test_status_reports_power_and_address(self):
        self.assertEqual(self.server.command("bluetooth_status", {}), record(
            True, "Bluetooth is ON", {"address": HCI0_ADDRESS, "powered": True}))
        self.assertEqual(
            self.server.api("bluetooth_status", {}),
            '{"data":{"address":"00:01:02:03:04:05","powered":true},'
            '"message":"Bluetooth is ON","success":true}')
        # Values that cannot be read count as off and empty, not as a failure.
        self.bluez.remove_property(self.hci0, ADAPTER_IFACE, "Powered")
        self.bluez.remove_property(self.hci0, ADAPTER_IFACE, "Address")
        self.assert_answers("bluetooth_status", None, record(
            True, "Bluetooth is OFF", {"address": "", "powered": False}))

    def test_toggle_writes_the_power_switch(self):
        self.assert_answers("toggle_bluetooth", {"state": "off"},
                            record(True, "Bluetooth turned OFF"))
        self.assertFalse(self.powered())
        self.assertEqual(self.answer("bluetooth_status", {})["message"], "Bluetooth is OFF")
        self.assertEqual(self.answer("toggle_bluetooth", {"state": "On", "enable": False}),
                         json.loads(record(True, "Bluetooth turned ON")))
        self.assertTrue(self.powered())

        self.bluez.refuse("Powered", "org.bluez.Error.Blocked", "Blocked through rfkill")
        self.assert_answers("toggle_bluetooth", {"state": "OFF"}, record(
            False, "Toggle failed: org.bluez.Error.Blocked: Blocked through rfkill"))
        self.assertTrue(self.powered())

    def test_toggle_judges_the_state_before_any_bus_traffic(self):
        refusal = record(False, "State must be 'on' or 'off'.")
        for args in [{}, {"enable": True}, {"state": " on"}, {"state": "1"}, {"state": "true"},
                     {"state": True}, {"state": None}, {"state": "on\u0000"}, "on", [], None]:
            self.assert_answers("toggle_bluetooth", args, refusal)
        self.assertEqual(self.bluez.object_list_reads(), 0)
        self.assertTrue(self.powered())

    def test_scan_lists_a_device_found_during_the_scan(self):
        self.bluez.update(self.hci0, ADAPTER_IFACE, {"Powered": dbus.Boolean(False)})
        self.bluez.control.AddDeviceDuringDiscovery("hci0", "AA:BB:CC:DD:EE:02", "Phone")
        took, answer = self.timed("scan_bluetooth", {"timeout": 1})
        self.assertGreaterEqual(took, 1.0)
        self.assertLess(took, 4.0, "a timeout of 1 s scans for 1 s, not the 5 s default")
        self.assertEqual(answer, json.loads(record(True, "**Bluetooth Scan** (2 devices found)", {
            "devices": [device_record(HEADSET, "Headset"),
                        device_record("AA:BB:CC:DD:EE:02", "Phone")]})))
        # The scan powered the adapter on, left it on and stopped its discovery.
        self.assertTrue(self.powered())
        self.assertFalse(bool(self.bluez.get(self.hci0, ADAPTER_IFACE, "Discovering")))

    def test_scan_ignores_refused_power_and_discovery(self):
        self.bluez.update(self.hci0, ADAPTER_IFACE, {"Powered": dbus.Boolean(False)})
        for member in ["Powered", "StartDiscovery", "StopDiscovery"]:
            self.bluez.refuse(member, "org.bluez.Error.NotReady", "Resource Not Ready")
        took, answer = self.timed("scan_bluetooth", {"timeout": 0})
        self.assertGreaterEqual(took, 1.0, "a timeout of 0 scans for 1 s")
        self.assertEqual(answer, json.loads(record(True, "**Bluetooth Scan** (1 devices found)", {
            "devices": [device_record(HEADSET, "Headset")]})))
        self.assertFalse(self.powered())

    def test_scans_wait_without_holding_a_thread(self):
        # More scans than the runtime has threads of either kind: if a waiting scan held one,
        # the status calls behind them would wait for the scans to end.
        scans, statuses = 12, 10
        with concurrent.futures.ThreadPoolExecutor(scans + statuses) as pool:
            started = [pool.submit(self.finished_at, "scan_bluetooth", {"timeout": 3})
                       for _ in range(scans)]
            time.sleep(0.5)
            polled = [pool.submit(self.finished_at, "bluetooth_status", {})
                      for _ in range(statuses)]
            scan_ends = [future.result() for future in started]
            status_ends = [future.result() for future in polled]
        for _, answer in status_ends:
            self.assertEqual(answer["message"], "Bluetooth is ON")
        for _, answer in scan_ends:
            self.assertTrue(answer["success"], answer)
        self.assertLess(max(end for end, _ in status_ends), min(end for end, _ in scan_ends))

    def test_status_answers_at_once_while_four_pairings_wait(self):
        # Four pairings held by BlueZ (the user has not compared the codes yet), each for up to a
        # minute: they must not take what the status queries run on.
        macs = [f"AA:BB:CC:DD:EE:{i:02X}" for i in range(0x10, 0x14)]
        for mac in macs:
            self.bluez.add_device("hci0", mac, "Phone " + mac[-2:])
        self.bluez.control.HoldPairing(dbus.UInt32(60_000))
        self.addCleanup(self.bluez.control.ReleasePairings)
        with concurrent.futures.ThreadPoolExecutor(len(macs)) as pool:
            pairings = [pool.submit(self.timed, "pair_device", {"mac": mac}) for mac in macs]
            deadline = time.monotonic() + TIMEOUT
            while self.bluez.control.HeldPairings() < len(macs):
                self.assertLess(time.monotonic(), deadline, "the pairings did not reach BlueZ")
                time.sleep(0.05)
            for _ in range(3):
                took, answer = self.timed("bluetooth_status", {})
                self.assertEqual(answer["message"], "Bluetooth is ON")
                self.assertLess(took, 1.0, f"the status took {took:.2f} s")
            self.assertFalse(any(p.done() for p in pairings), "a pairing was not held")
            self.bluez.control.ReleasePairings()
            for mac, pairing in zip(macs, pairings, strict=True):
                self.assertEqual(pairing.result()[1]["message"], "Paired with " + mac)

    def finished_at(self, command, args):
        text = self.server.api(command, args)
        return time.monotonic(), json.loads(text)

    def test_without_an_adapter(self):
        self.bluez.reset()
        no_adapter = record(False, "No Bluetooth adapter found")
        for command, args in [("bluetooth_status", {}), ("toggle_bluetooth", {"state": "on"}),
                              ("scan_bluetooth", {"timeout": 1}), ("remove_device", {"mac": "x"})]:
            self.assert_answers(command, args, no_adapter)
        self.assert_answers("list_paired_devices", {}, record(
            True, "**Paired Devices** (0 found)", {"devices": []}))

    def test_the_first_adapter_by_path_text_is_used(self):
        self.bluez.reset()
        hci2 = self.bluez.add_adapter("hci2")
        hci10 = self.bluez.add_adapter("hci10")
        self.assertEqual(self.answer("bluetooth_status", {})["data"]["address"], HCI0_ADDRESS)
        self.assertEqual(self.answer("toggle_bluetooth", {"state": "off"})["success"], True)
        self.assertFalse(self.powered(hci10))
        self.assertTrue(self.powered(hci2))
        self.assertEqual(str(self.bluez.get(hci2, ADAPTER_IFACE, "Address")), HCI2_ADDRESS)
        # The same address under both adapters: the device under hci10 is the one acted on.
        twin_on_2 = self.bluez.add_device("hci2", HEADSET, "Headset")
        twin_on_10 = self.bluez.add_device("hci10", HEADSET, "Headset")
        self.assert_once("connect_device", {"mac": HEADSET}, record(True, "Connected to " + HEADSET))
        self.assertTrue(self.connected(twin_on_10))
        self.assertFalse(self.connected(twin_on_2))

    # ------------------------------------------------------------------- devices and actions

    def test_pair_with_a_lower_case_address(self):
        self.assert_once("pair_device", {"mac": HEADSET_LOWER},
                         record(True, "Paired with " + HEADSET_LOWER))
        self.assertTrue(bool(self.bluez.get(self.headset, DEVICE_IFACE, "Paired")))
        self.assertFalse(self.connected(), "pairing does not connect")
        self.assert_answers("pair_device", {"mac": HEADSET}, record(
            False, "Pair failed: org.bluez.Error.AlreadyExists: Device already paired"))
        self.assert_answers("list_paired_devices", {}, record(
            True, "**Paired Devices** (1 found)",
            {"devices": [device_record(HEADSET, "Headset", paired=True)]}))

    def test_connect_disconnect_and_device_info(self):
        self.bluez.add_device("hci0", "AA:BB:CC:DD:EE:02", "Phone")
        summary = "**Headset**\nMAC: {}\nStatus: {}\nPaired: No"
        self.assert_answers("device_info", {"mac": HEADSET_LOWER}, record(
            True, summary.format(HEADSET_LOWER, "Not connected"), device_record(HEADSET, "Headset")))

        # `mac` decides when `name` names another device.
        self.assert_once("connect_device", {"mac": HEADSET_LOWER, "name": "Phone"},
                         record(True, "Connected to " + HEADSET_LOWER), path="api")
        self.assertTrue(self.connected())
        self.assertFalse(self.connected(device_path("hci0", "AA:BB:CC:DD:EE:02")))
        self.assertEqual(self.answer("device_info", {"mac": HEADSET})["message"],
                         summary.format(HEADSET, "Connected"))
        self.assert_answers("connect_device", {"mac": HEADSET}, record(
            False, "Connect failed: org.bluez.Error.AlreadyConnected: Already Connected"))

        self.assert_once("disconnect_device", {"mac": HEADSET_LOWER},
                         record(True, "Disconnected " + HEADSET_LOWER))
        self.assertFalse(self.connected())
        self.assertEqual(self.answer("device_info", {"mac": HEADSET})["data"]["connected"], False)
        self.assert_answers("disconnect_device", {"mac": HEADSET}, record(
            False, "Disconnect failed: org.bluez.Error.NotConnected: Not Connected"))

    def test_refusals_carry_bluez_error_texts(self):
        self.bluez.refuse("Pair", "org.bluez.Error.AuthenticationFailed", "")
        self.bluez.refuse("Connect", "org.bluez.Error.Failed", "br-connection-page-timeout")
        self.bluez.refuse("RemoveDevice", "org.bluez.Error.InProgress", "Busy")
        for command, text in [
                ("pair_device", "Pair failed: org.bluez.Error.AuthenticationFailed: no details"),
                ("connect_device", "Connect failed: org.bluez.Error.Failed: "
                                   "br-connection-page-timeout"),
                ("remove_device", "Remove failed: org.bluez.Error.InProgress: Busy")]:
            self.assert_answers(command, {"mac": HEADSET}, record(False, text))
        self.assertFalse(self.connected())
        self.assertFalse(bool(self.bluez.get(self.headset, DEVICE_IFACE, "Paired")))
        self.assertTrue(self.bluez.exists(self.headset))

    def test_remove_deletes_the_device(self):
        self.assert_once("remove_device", {"mac": HEADSET_LOWER},
                         record(True, "Removed " + HEADSET_LOWER), path="api")
        self.assertFalse(self.bluez.exists(self.headset))
        self.assert_answers("remove_device", {"mac": HEADSET_LOWER},
                            record(False, "Device not found: " + HEADSET_LOWER))

    def test_remove_goes_to_the_devices_own_adapter(self):
        self.bluez.add_adapter("hci1")
        other = self.bluez.add_device("hci1", "AA:BB:CC:DD:EE:03", "Keyboard")
        self.assert_once("remove_device", {"mac": "AA:BB:CC:DD:EE:03"},
                         record(True, "Removed AA:BB:CC:DD:EE:03"))
        self.assertFalse(self.bluez.exists(other))
        self.assertTrue(self.bluez.exists(self.headset))

    def test_addresses_that_match_no_device(self):
        for mac in [" " + HEADSET, HEADSET + " ", HEADSET.replace(":", "-"), "11:22:33:44:55:66"]:
            for command in ["device_info", "pair_device", "connect_device", "disconnect_device",
                            "remove_device"]:
                self.assert_answers(command, {"mac": mac}, record(False, "Device not found: " + mac))
        self.assertFalse(self.connected())

    def test_records_fall_back_for_missing_properties(self):
        self.bluez.update(self.headset, DEVICE_IFACE, {"Alias": "Office Headset",
                                                       "Trusted": dbus.Boolean(True),
                                                       "Icon": "audio-headset"})
        speaker = self.bluez.add_device("hci0", "AA:BB:CC:DD:EE:02", "Speaker")
        self.bluez.update(speaker, DEVICE_IFACE, {"Alias": ""})
        nameless = self.bluez.add_device("hci0", "AA:BB:CC:DD:EE:03", "Nameless")
        for name in ["Alias", "Name", "Icon"]:
            self.bluez.remove_property(nameless, DEVICE_IFACE, name)
        unaddressed = self.bluez.add_device("hci0", "AA:BB:CC:DD:EE:04", "Mouse")
        self.bluez.add_device("hci0", "AA:BB:CC:DD:EE:05", "Unpaired")
        for mac in [HEADSET, "AA:BB:CC:DD:EE:02", "AA:BB:CC:DD:EE:03", "AA:BB:CC:DD:EE:04"]:
            self.bluez.control.PairDevice("hci0", mac, 0)
        self.bluez.remove_property(unaddressed, DEVICE_IFACE, "Address")
        self.assert_answers("list_paired_devices", {"ignored": True}, record(
            True, "**Paired Devices** (4 found)", {"devices": [
                device_record(HEADSET, "Office Headset", paired=True, trusted=True,
                              kind="audio-headset"),
                device_record("AA:BB:CC:DD:EE:02", "Speaker", paired=True),
                device_record("AA:BB:CC:DD:EE:03", "Unknown Device", paired=True),
                device_record("", "Mouse", paired=True)]}))

    def test_the_list_is_answered_exactly_when_devices_vanish_mid_list(self):
        # Paired devices with and without their optional properties, an unpaired one, and two
        # paired ones that leave the bus right after the object list: the whole answer, in both
        # written forms, byte for byte.
        def scene():
            self.setUp()
            self.bluez.update(self.headset, DEVICE_IFACE, {"Alias": "Kopfh\u00f6rer \u00e9",
                                                           "Trusted": dbus.Boolean(True),
                                                           "Icon": "audio-headset"})
            macs = [f"AA:BB:CC:DD:EE:0{i}" for i in range(2, 8)]
            paths = [self.bluez.add_device("hci0", mac, "Device " + mac[-1]) for mac in macs]
            for mac in [HEADSET] + macs[:4] + macs[5:]:
                self.bluez.control.PairDevice("hci0", mac, 0)
            self.bluez.update(paths[0], DEVICE_IFACE, {"Alias": "",
                                                       "Connected": dbus.Boolean(True)})
            for name in ["Alias", "Name", "Icon"]:
                self.bluez.remove_property(paths[3], DEVICE_IFACE, name)
            self.bluez.control.VanishAfterListing([paths[1], paths[2]])
            return paths

        devices = ('[{"connected":false,"mac":"AA:BB:CC:DD:EE:01","name":"Kopfh\u00f6rer \u00e9",'
                   '"paired":true,"trusted":true,"type":"audio-headset"},'
                   '{"connected":true,"mac":"AA:BB:CC:DD:EE:02","name":"Device 2","paired":true,'
                   '"trusted":false,"type":""},'
                   '{"connected":false,"mac":"AA:BB:CC:DD:EE:05","name":"Unknown Device",'
                   '"paired":true,"trusted":false,"type":""},'
                   '{"connected":false,"mac":"AA:BB:CC:DD:EE:07","name":"Device 7","paired":true,'
                   '"trusted":false,"type":""}]')
        paths = scene()
        self.assertEqual(self.server.command("list_paired_devices", {}),
                         '{"success":true,"message":"**Paired Devices** (4 found)",'
                         '"data":{"devices":' + devices + '}}')
        for path in paths[1:3]:
            self.assertFalse(self.bluez.exists(path))
        scene()
        self.assertEqual(self.server.api("list_paired_devices", {}),
                         '{"data":{"devices":' + devices + '},'
                         '"message":"**Paired Devices** (4 found)","success":true}')

    def test_a_long_device_list_is_read_whole_in_path_order(self):
        # More devices than the bus lets one connection wait for at once (the private bus has
        # the system bus's limit); every third one paired, added out of path order.
        macs = [f"AA:BB:CC:00:{i // 256:02X}:{i % 256:02X}" for i in range(300)]
        for i in reversed(range(len(macs))):
            self.bluez.add_device("hci0", macs[i], f"Device {i}")
        paired = [i for i in range(len(macs)) if i % 3 == 0]
        for i in paired:
            self.bluez.control.PairDevice("hci0", macs[i], 0)
        self.assert_answers("list_paired_devices", {}, record(
            True, f"**Paired Devices** ({len(paired)} found)",
            {"devices": [device_record(macs[i], f"Device {i}", paired=True) for i in paired]}))

    def test_options_are_checked_before_any_bus_traffic(self):
        with_full_stop = record(False, "MAC address required.")
        without_full_stop = record(False, "MAC address required")
        provide = record(False, "Provide 'mac' or 'name'.")
        cases = []
        for command in ["pair_device", "remove_device"]:
            for args in [{}, {"mac": ""}, {"mac": 5}, {"mac": True}, "AA:BB", None,
                         {"name": "Headset"}]:
                cases.append((command, args, with_full_stop))
        for command in ["connect_device", "disconnect_device", "device_info"]:
            for args in [{}, {"mac": "", "name": ""}, {"mac": 5}, None, [], "AA:BB"]:
                cases.append((command, args, provide))
            for args in [{"name": "Headset"}, {"mac": 5, "name": "Headset"}]:
                cases.append((command, args, without_full_stop))
        for command, args, expected in cases:
            self.assert_answers(command, args, expected)
        self.assertEqual(self.bluez.object_list_reads(), 0)
        self.assertFalse(self.connected())
        self.assertTrue(self.bluez.exists(self.headset))

    def test_an_empty_body_is_empty_args(self):
        self.assertEqual(self.server.post("/bluetooth/pair", b""),
                         (200, '{"message":"MAC address required.","success":false}'))


class NoBlueZ(BluetoothTestCase):
    """A working bus on which nothing owns org.bluez."""

    @classmethod
    def setUpClass(cls):
        cls.bus = PrivateBus()
        try:
            cls.server = BluetoothServer(cls.bus.address)
        except BaseException:
            cls.bus.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.bus.stop()

    def test_answers_without_bluez(self):
        no_adapter = record(False, "No Bluetooth adapter found")
        for command, args, expected in [
                ("bluetooth_status", {}, no_adapter),
                ("toggle_bluetooth", {"state": "on"}, no_adapter),
                ("toggle_bluetooth", {"state": "up"}, record(False, "State must be 'on' or 'off'.")),
                ("scan_bluetooth", {}, no_adapter),
                ("remove_device", {"mac": "x"}, no_adapter),
                ("list_paired_devices", {}, record(True, "**Paired Devices** (0 found)",
                                                   {"devices": []})),
                ("device_info", {"mac": "x"}, record(False, "Device not found: x")),
                ("pair_device", {"mac": "x"}, record(False, "Device not found: x")),
                ("connect_device", {"mac": "x"}, record(False, "Device not found: x")),
                ("disconnect_device", {"mac": "x"}, record(False, "Device not found: x"))]:
            self.assert_answers(command, args, expected)


class NoBus(BluetoothTestCase):
    """A system bus address with nothing behind it."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="bluetooth-no-bus.")
        cls.server = BluetoothServer("unix:path=" + os.path.join(cls.work, "no-bus"))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_every_command_that_needs_the_bus_says_it_is_unavailable(self):
        for command, args in [("bluetooth_status", {}), ("toggle_bluetooth", {"state": "off"}),
                              ("scan_bluetooth", {"timeout": 30}), ("list_paired_devices", {}),
                              ("device_info", {"mac": "x"}), ("pair_device", {"mac": "x"}),
                              ("connect_device", {"mac": "x"}), ("disconnect_device", {"mac": "x"}),
                              ("remove_device", {"mac": "x"})]:
            with self.subTest(command=command):
                answer = self.answer(command, args)
                self.assertEqual(list(answer), ["success", "message"])
                self.assertFalse(answer["success"])
                prefix = "D-Bus system bus unavailable: "
                self.assertTrue(answer["message"].startswith(prefix), answer["message"])
                self.assertGreater(len(answer["message"]), len(prefix))

    def test_option_checks_come_before_the_bus(self):
        for command, args, expected in [
                ("toggle_bluetooth", {"state": "maybe"}, "State must be 'on' or 'off'."),
                ("pair_device", {}, "MAC address required."),
                ("remove_device", {"mac": ""}, "MAC address required."),
                ("connect_device", {"name": "Headset"}, "MAC address required"),
                ("disconnect_device", {}, "Provide 'mac' or 'name'."),
                ("device_info", {"name": "Headset"}, "MAC address required")]:
            self.assert_answers(command, args, record(False, expected))


def main():
    global SERVER
    options, argv = support.parse_arguments("server")
    SERVER = options.server
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()

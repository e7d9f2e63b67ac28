'''Checks the NetworkManager mock template against NetworkManager's own introspection data.

Starts a private bus and the mock, builds one of each object the network tests use (devices, an
access point, an IPv4 configuration, a saved profile, an activation), introspects them and checks
every NetworkManager method, property and emitted signal they offer against the interface files
that NetworkManager ships (network-manager-dev). Exits 77 (skipped) when those files are missing.
'''

import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

import dbus

REFERENCE_DIR = '/usr/share/dbus-1/interfaces'
NM = 'org.freedesktop.NetworkManager'
MOCK_IFACE = 'org.freedesktop.DBus.Mock'

# Members the stock template adds that NetworkManager does not have; the shell never uses them.
STOCK_EXTRAS = {
    ('org.freedesktop.NetworkManager.Settings', 'SettingsAddConnection'),
    ('org.freedesktop.NetworkManager.Settings', 'SettingsGetConnectionByUuid'),
    ('org.freedesktop.NetworkManager', 'WimaxEnabled'),
    ('org.freedesktop.NetworkManager', 'WimaxHardwareEnabled'),
}

# Signals the template emits by hand (introspection does not show them).
EMITTED_SIGNALS = [
    ('org.freedesktop.NetworkManager.Device', 'StateChanged', 'uuu'),
    ('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu'),
    ('org.freedesktop.NetworkManager', 'DeviceAdded', 'o'),
]


def signature_of(member, direction):
    return ''.join(arg.get('type') for arg in member.findall('arg')
                   if arg.get('direction', 'in' if member.tag == 'method' else 'out') == direction)


def reference(interface):
    path = os.path.join(REFERENCE_DIR, interface + '.xml')
    if not os.path.exists(path):
        return None
    node = ElementTree.parse(path).getroot()
    return node.find(f"interface[@name='{interface}']")


def check_interface(path, mine, problems):
    name = mine.get('name')
    theirs = reference(name)
    if theirs is None:
        problems.append(f'{path}: NetworkManager has no interface {name}')
        return
    for method in mine.findall('method'):
        key = (name, method.get('name'))
        if key in STOCK_EXTRAS:
            continue
        ref = theirs.find(f"method[@name='{method.get('name')}']")
        if ref is None:
            problems.append(f'{path}: {name}.{method.get("name")} is not a NetworkManager method')
            continue
        for direction in ('in', 'out'):
            if signature_of(method, direction) != signature_of(ref, direction):
                problems.append(f'{path}: {name}.{method.get("name")} {direction} '
                                f'"{signature_of(method, direction)}", NetworkManager has '
                                f'"{signature_of(ref, direction)}"')
    for prop in mine.findall('property'):
        key = (name, prop.get('name'))
        if key in STOCK_EXTRAS:
            continue
        ref = theirs.find(f"property[@name='{prop.get('name')}']")
        if ref is None:
            problems.append(f'{path}: {name}.{prop.get("name")} is not a NetworkManager property')
        elif ref.get('type') != prop.get('type'):
            problems.append(f'{path}: {name}.{prop.get("name")} is "{prop.get("type")}", '
                            f'NetworkManager has "{ref.get("type")}"')


def main():
    template = sys.argv[1]
    if not os.path.exists(os.path.join(REFERENCE_DIR, NM + '.Device.xml')):
        print('NetworkManager introspection data not installed; skipped')
        return 77

    daemon = subprocess.Popen(['/usr/bin/dbus-daemon', '--session', '--nofork', '--print-address=1'],
                              stdout=subprocess.PIPE, text=True)
    mock = None
    try:
        address = daemon.stdout.readline().strip()
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address)
        mock = subprocess.Popen(['/usr/bin/python3', '-m', 'dbusmock', '--system', '--template',
                                 template, '--logfile', '/dev/null'], env=env)
        bus = dbus.bus.BusConnection(address)
        for _ in range(200):
            if bus.name_has_owner(NM):
                break
            time.sleep(0.05)
        control = dbus.Interface(bus.get_object(NM, '/org/freedesktop'), MOCK_IFACE)

        wlan = control.AddDevice('wlan0', 'wlan0', dbus.UInt32(2), dbus.UInt32(30), '11:22:33:44:55:66')
        eth = control.AddDevice('eth0', 'eth0', dbus.UInt32(1), dbus.UInt32(100), 'AA:BB:CC:DD:EE:FF')
        ap = control.AddRawAccessPoint(wlan, 'home', dbus.ByteArray(b'Home'), dbus.Byte(70),
                                       dbus.UInt32(1), dbus.UInt32(0), dbus.UInt32(0x188))
        ip4 = control.SetIp4Config(wlan, ['192.168.1.23'], dbus.UInt32(24), '192.168.1.1')
        manager = dbus.Interface(bus.get_object(NM, '/org/freedesktop/NetworkManager'), NM)
        settings = {'connection': {'id': 'Home', 'type': '802-11-wireless'},
                    '802-11-wireless': {'ssid': dbus.ByteArray(b'Home'), 'mode': 'infrastructure'}}
        profile, active = manager.AddAndActivateConnection(settings, wlan, '/')

        # The template's own members on NetworkManager's interfaces (Disconnect, RequestScan) show
        # in the introspection of the mock's main object.
        objects = ['/org/freedesktop', '/org/freedesktop/NetworkManager', '/org/freedesktop/NetworkManager/Settings',
                   wlan, eth, ap, ip4, profile, active]
        problems = []
        checked = 0
        for path in objects:
            xml = bus.get_object(NM, path).Introspect(dbus_interface='org.freedesktop.DBus.Introspectable')
            for interface in ElementTree.fromstring(xml).findall('interface'):
                if interface.get('name').startswith(NM):
                    check_interface(path, interface, problems)
                    checked += len(interface)
        for interface, member, signature in EMITTED_SIGNALS:
            ref = reference(interface).find(f"signal[@name='{member}']")
            if ref is None or signature_of(ref, 'out') != signature:
                problems.append(f'signal {interface}.{member}({signature}) differs from NetworkManager')

        for problem in problems:
            print(problem)
        print(f'{checked} members of {len(objects)} objects checked, {len(problems)} differences')
        return 1 if problems else 0
    finally:
        if mock:
            mock.terminate()
            mock.wait(timeout=10)
        daemon.terminate()
        daemon.wait(timeout=10)


if __name__ == '__main__':
    sys.exit(main())

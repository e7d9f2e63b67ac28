'''BlueZ for the Bluetooth tests: python-dbusmock's bluez5 template with what the tests need on
top of it.

- Connect and Disconnect change the device's `Connected` property (the template keeps the state
  beside the properties, so a read never saw it).
- StartDiscovery and StopDiscovery work without a discovery filter, and a device queued with
  AddDeviceDuringDiscovery appears shortly after the next discovery starts.
- RemoveDevice refuses, as BlueZ does, a device that belongs to another adapter.
- SetRefusal makes one member answer with an error: the `Powered` write, Pair, Connect,
  Disconnect, RemoveDevice, StartDiscovery, StopDiscovery.
- RemoveProperty takes a property away, for devices without Name, Icon or Address and adapters
  whose power or address cannot be read.
- HoldPairing makes every Pair answer only after a while, as a pairing waits for the user,
  without holding up any other call; HeldPairings counts them and ReleasePairings answers them
  at once.

Load it with `python3 -m dbusmock --system --template bluez_mock.py`; Reset on "/" (interface
org.freedesktop.DBus.Mock) brings back a BlueZ without adapters, refusals or queued devices.
'''

import dbus
from dbusmock import mockobject
from dbusmock.templates import bluez5

# The template's names and its D-Bus methods (AddAdapter, PairDevice, …) become this template's.
from dbusmock.templates.bluez5 import *  # noqa: F401,F403 pylint: disable=wildcard-import
from gi.repository import GLib

ADAPTER_IFACE = bluez5.ADAPTER_IFACE
DEVICE_IFACE = bluez5.DEVICE_IFACE
BLUEZ_MOCK_IFACE = bluez5.BLUEZ_MOCK_IFACE
OBJECT_MANAGER_IFACE = 'org.freedesktop.DBus.ObjectManager'
DISCOVERY_DELAY_MS = 300  # from StartDiscovery to a queued device's appearance

REFUSABLE = {'Powered', 'Pair', 'Connect', 'Disconnect', 'RemoveDevice', 'StartDiscovery',
             'StopDiscovery'}


def manager():
    return mockobject.objects['/']


def refuse_if_asked(member):
    refusal = manager().refusals.get(member)
    if refusal:
        name, message = refusal
        raise dbus.exceptions.DBusException(message, name=name)


def load(mock, parameters):
    bluez5.load(mock, parameters)
    mock.refusals = {}
    mock.queued_devices = []
    mock.pair_hold_ms = 0
    mock.held_pairings = []
    mock.vanishing = []
    mock.AddMethod(OBJECT_MANAGER_IFACE, 'GetManagedObjects', '', 'a{oa{sa{sv}}}',
                   list_then_vanish)


def list_then_vanish(root):
    '''Every object below "/" with its properties; those marked with VanishAfterListing leave
    the bus once the list naming them is made, before any of them can be read.'''
    listed = {dbus.ObjectPath(path): mock.props for path, mock in mockobject.objects.items()
              if path != '/'}
    for path in root.vanishing:
        root.RemoveObject(path)
    root.vanishing = []
    return listed


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sss', out_signature='')
def SetRefusal(self, member, error_name, message):
    '''From now on `member` answers the error `error_name` with `message` (which may be empty);
    an empty `error_name` takes the refusal back.'''
    if member not in REFUSABLE:
        raise dbus.exceptions.DBusException(f'{member} cannot be refused',
                                            name=BLUEZ_MOCK_IFACE + '.NotRefusable')
    if error_name:
        self.refusals[str(member)] = (str(error_name), str(message))
    else:
        self.refusals.pop(str(member), None)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sss', out_signature='')
def AddDeviceDuringDiscovery(self, adapter_device_name, device_address, alias):
    '''Queues a device that appears (as AddDevice makes it) shortly after the next StartDiscovery
    on any adapter.'''
    self.queued_devices.append((str(adapter_device_name), str(device_address), str(alias)))


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ao', out_signature='')
def VanishAfterListing(self, paths):
    '''The next GetManagedObjects still lists these objects, and takes them off the bus as it
    answers (as for devices gone while a list is read).'''
    self.vanishing = [str(p) for p in paths]


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='oss', out_signature='')
def RemoveProperty(_self, path, interface, name):
    '''Takes the property `name` of `interface` away from the object at `path`.'''
    del mockobject.objects[path].props[interface][name]


def set_property(adapter, interface, name, value):
    if interface == ADAPTER_IFACE and name == 'Powered':
        refuse_if_asked('Powered')
    mockobject.DBusMockObject.Set(adapter, interface, name, value)


def set_discovering(adapter, discovering):
    adapter.UpdateProperties(ADAPTER_IFACE,
                             {'Discovering': dbus.Boolean(discovering, variant_level=1)})


def start_discovery(adapter):
    refuse_if_asked('StartDiscovery')
    set_discovering(adapter, True)
    queued, manager().queued_devices = manager().queued_devices, []

    def appear():
        for adapter_device_name, device_address, alias in queued:
            AddDevice(manager(), adapter_device_name, device_address, alias)
        return False

    if queued:
        GLib.timeout_add(DISCOVERY_DELAY_MS, appear)


def stop_discovery(adapter):
    refuse_if_asked('StopDiscovery')
    set_discovering(adapter, False)


def remove_device(adapter, path):
    refuse_if_asked('RemoveDevice')
    device = mockobject.objects.get(str(path))
    owner = device.props[DEVICE_IFACE].get('Adapter') if device is not None else None
    if device is None or str(owner) != adapter.path:
        raise dbus.exceptions.DBusException('Does Not Exist', name='org.bluez.Error.DoesNotExist')
    bluez5.RemoveDevice(adapter, path)


def pair(device):
    refuse_if_asked('Pair')
    bluez5.Pair(device)


@dbus.service.method(DEVICE_IFACE, in_signature='', out_signature='',
                     async_callbacks=('answer', 'fail'))
def held_pair(device, answer, fail):
    '''Pair, answered once the hold has passed (or ReleasePairings came); the mock serves other
    calls meanwhile.'''
    held = manager().held_pairings

    def finish():
        if entry not in held:
            return False
        held.remove(entry)
        try:
            pair(device)
        except dbus.exceptions.DBusException as e:
            fail(e)
            return False
        answer()
        return False

    entry = finish
    held.append(entry)
    GLib.timeout_add(manager().pair_hold_ms, finish)


def use_held_pair(device):
    device.methods[DEVICE_IFACE]['Pair'] = ('', '', None, held_pair)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='u', out_signature='')
def HoldPairing(self, milliseconds):
    '''From now on Pair (of every device, present and later) answers after `milliseconds`.'''
    self.pair_hold_ms = int(milliseconds)
    for device in list(mockobject.objects.values()):
        if DEVICE_IFACE in device.props:
            use_held_pair(device)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='', out_signature='u')
def HeldPairings(self):
    '''How many Pair calls wait for their answer.'''
    return len(self.held_pairings)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='', out_signature='')
def ReleasePairings(self):
    '''Answers every held Pair now.'''
    for finish in list(self.held_pairings):
        finish()


def set_connected(device, connected, refusal, error_name, error_message):
    refuse_if_asked(refusal)
    if bool(device.props[DEVICE_IFACE]['Connected']) == connected:
        raise dbus.exceptions.DBusException(error_message, name=error_name)
    device.connected = connected
    device.UpdateProperties(DEVICE_IFACE, {'Connected': dbus.Boolean(connected, variant_level=1)})


def connect(device):
    set_connected(device, True, 'Connect', 'org.bluez.Error.AlreadyConnected', 'Already Connected')


def disconnect(device):
    set_connected(device, False, 'Disconnect', 'org.bluez.Error.NotConnected', 'Not Connected')


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='s')
def AddAdapter(self, device_name, system_name):
    '''As the template's AddAdapter, with the adapter methods above.'''
    path = bluez5.AddAdapter(self, device_name, system_name)
    adapter = mockobject.objects[path]
    adapter.AddMethods(ADAPTER_IFACE, [
        ('RemoveDevice', 'o', '', remove_device),
        ('StartDiscovery', '', '', start_discovery),
        ('StopDiscovery', '', '', stop_discovery),
    ])
    adapter.AddMethod(dbus.PROPERTIES_IFACE, 'Set', 'ssv', '', set_property)
    return path


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sss', out_signature='s')
def AddDevice(self, adapter_device_name, device_address, alias):
    '''As the template's AddDevice, with the device methods above.'''
    path = bluez5.AddDevice(self, adapter_device_name, device_address, alias)
    mockobject.objects[path].AddMethods(DEVICE_IFACE, [
        ('Connect', '', '', connect),
        ('Disconnect', '', '', disconnect),
        ('Pair', '', '', pair),
    ])
    if self.pair_hold_ms:
        use_held_pair(mockobject.objects[path])
    return path

#!/usr/bin/python3
"""Another notification daemon on the session bus: python3-dbusmock's notification_daemon
template, holding org.freedesktop.Notifications WITHOUT allowing replacement (the mock's own
launcher allows it), so a program that asks to replace it is refused. Prints "ready" once it owns
the name and runs until killed."""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
import dbusmock
import dbusmock.mockobject
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
module = dbusmock.mockobject.load_module("notification_daemon")
bus = dbus.SessionBus()
name = dbus.service.BusName(module.BUS_NAME, bus, allow_replacement=False,
                            replace_existing=False, do_not_queue=True)
mock = dbusmock.mockobject.DBusMockObject(name, module.MAIN_OBJ, module.MAIN_IFACE, {})
mock.AddTemplate("notification_daemon", None)
dbusmock.mockobject.objects[module.MAIN_OBJ] = mock
print("ready", flush=True)
GLib.MainLoop().run()
sys.exit(0)

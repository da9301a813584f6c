#!/usr/bin/python3
"""A desktop settings portal for the tests: serves org.freedesktop.portal.Settings at the given
version on the bus in DBUS_SESSION_BUS_ADDRESS, and takes commands on standard input, one a line:

  set color-scheme 1            a "u" value
  set accent-color 0.1 0.2 0.3  a "(ddd)" value
  unset accent-color

Each change is stored and emitted as SettingChanged from the portal's own connection. It prints
"ready" once it owns its name, and "ok" after each command."""
import os
import sys

from gi.repository import Gio, GLib

NAMESPACE = "org.freedesktop.appearance"

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
    <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    %s
    <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>"""
READ_ONE = ('<method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>'
            '<arg type="v" direction="out"/></method>')


def variant(key, words):
    if key == "color-scheme":
        return GLib.Variant("u", int(words[0]))
    return GLib.Variant("(ddd)", tuple(float(w) for w in words))


def main():
    version = int(sys.argv[1]) if len(sys.argv) > 1 else 2
    settings = {}
    for argument in sys.argv[2:]:  # initial values: key=word,word
        key, _, words = argument.partition("=")
        settings[key] = variant(key, words.split(","))

    bus = Gio.DBusConnection.new_for_address_sync(
        os.environ["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE % (READ_ONE if version >= 2 else ""))

    def call(connection, sender, path, interface, method, parameters, invocation):
        if method == "ReadAll":
            invocation.return_value(GLib.Variant("(a{sa{sv}})", ({NAMESPACE: dict(settings)},)))
            return
        space, key = parameters.unpack()
        if space != NAMESPACE or key not in settings:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        elif method == "ReadOne":
            invocation.return_value(GLib.Variant("(v)", (settings[key],)))
        else:  # Read wraps the value in a second variant
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", settings[key]),)))

    def get(connection, sender, path, interface, name):
        return GLib.Variant("u", version)

    bus.register_object("/org/freedesktop/portal/desktop", node.interfaces[0], call, get, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, acquired, None)

    def command(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        words = line.split()
        if words[:1] == ["set"]:
            settings[words[1]] = variant(words[1], words[2:])
            value = settings[words[1]]
        elif words[:1] == ["unset"]:
            settings.pop(words[1], None)
            value = GLib.Variant("(ddd)", (-1.0, -1.0, -1.0))  # what portals send for "no accent"
        else:
            print("unknown command", flush=True)
            return True
        bus.emit_signal(None, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                        "SettingChanged", GLib.Variant("(ssv)", (NAMESPACE, words[1], value)))
        bus.flush_sync(None)
        print("ok", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, command)
    loop.run()


if __name__ == "__main__":
    main()

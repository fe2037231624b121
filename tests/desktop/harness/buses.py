# SPDX-License-Identifier: GPL-3.0-or-later
"""A private D-Bus session bus and, on it, the accessibility (AT-SPI) bus
with its registry, as a desktop session has them.

libatspi connects to the accessibility bus once and keeps that connection
for the life of the process, so a process has one pair of buses, started
when first needed and shared by every session it runs one after the other.
This process learns the accessibility bus's address (AT_SPI_BUS_ADDRESS);
the program finds it through the session bus, as on a desktop: Qt 6.4 given
the address directly (AT_SPI_BUS_ADDRESS, or the AT_SPI_BUS property of the
root window) connects but never registers its windows."""

import os

from gi.repository import Gio, GLib

from .processes import Processes
from .waiting import HarnessError, wait_until

_shared = None


def connect(address):
    """A connection of this process's own to a bus (never GLib's shared
    session bus, which would outlive the session)."""
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
             Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)


def call(connection, name, path, interface, method, arguments=None, reply=None, timeout=30):
    """One method call; its reply (unpacked), which is also the callee's
    acknowledgement that it has handled the call."""
    result = connection.call_sync(name, path, interface, method, arguments,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, int(timeout * 1000), None)
    return result.unpack() if result is not None else None


def has_owner(connection, name):
    return call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]


class Buses:
    def __init__(self):
        self.processes = Processes("velquist-buses-")
        self.runtime = self.processes.folder
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                 "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "SESSION_MANAGER",
                                 "XAUTHORITY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                                 "VELQUIST_XVFB_DISPLAY")}
        # Sockets (the buses', Wayland's, PipeWire's) go into a folder of this
        # process's own.
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.env["NO_AT_BRIDGE"] = "0"
        try:
            self._start()
        except BaseException:
            self.processes.stop_all()
            raise

    def _start(self):
        _, address = self.processes.start_reporting(
            "dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile"], self.env,
            "--print-address={fd}", "dbus-daemon")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.session_bus = connect(address)
        # The launcher owns org.a11y.Bus on the session bus and runs the
        # accessibility bus.
        self.processes.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher",
                                            "--launch-immediately"], self.env)
        try:
            wait_until(lambda: has_owner(self.session_bus, "org.a11y.Bus"), "the AT-SPI bus")
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.processes.log('at-spi-bus')}") from None
        self.a11y_address = call(self.session_bus, "org.a11y.Bus", "/org/a11y/bus",
                                 "org.a11y.Bus", "GetAddress", None, "(s)")[0]
        # As a screen reader would: toolkits that watch these (Qt does)
        # register their windows on the accessibility bus.
        for name in ("IsEnabled", "ScreenReaderEnabled"):
            call(self.session_bus, "org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties", "Set",
                 GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", True))))
        # The registry, which applications register with, running before the
        # first of them arrives.
        self.a11y_bus = connect(self.a11y_address)
        self.processes.start("at-spi-registry", ["/usr/libexec/at-spi2-registryd"], self.env)
        wait_until(lambda: has_owner(self.a11y_bus, "org.a11y.atspi.Registry"),
                   "the AT-SPI registry")
        # This process's own libatspi reads these when it first connects.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_address
        os.environ["XDG_RUNTIME_DIR"] = self.runtime

    def stop(self):
        self.processes.stop_all()


def shared():
    """The process's buses, started on first use and stopped at its exit."""
    global _shared
    if _shared is None:
        import atexit
        _shared = Buses()
        atexit.register(_shared.stop)
    return _shared

# SPDX-License-Identifier: GPL-3.0-or-later
"""fcitx5 with its Pinyin engine in a session, as Debian's Chinese desktops
have it: started on the session's own D-Bus after the display and before the
program, with its configuration and its data (Pinyin's user history) in the
session's folder, and looked at from outside through its own D-Bus interface
and a monitor of the session bus.

What fcitx5 needs here, the same on Debian 12 (fcitx5 5.0.21,
fcitx5-chinese-addons 5.0.16, fcitx5-frontend-qt6 5.0.16) and Debian 13:
- the packages fcitx5, fcitx5-chinese-addons (the Pinyin engine and the
  Chinese punctuation it loads) and fcitx5-frontend-qt6 (Qt 6's input
  context plugin, which the program loads with QT_IM_MODULE=fcitx;
  XMODIFIERS=@im=fcitx is what a desktop sets beside it, for XIM);
- XDG_CONFIG_HOME/fcitx5/profile: one group holding keyboard-us first (the
  input method "off") and pinyin, the one switched on;
- XDG_CONFIG_HOME/fcitx5/config: the composition drawn in the program
  (PreeditEnabledByDefault, the default, written out) and no hotkey on a
  lone Shift (fcitx5 switches the input method on Shift_L by default; an
  empty AltTriggerKeys list turns that off);
- only the addons the program meets: the D-Bus interface (dbus), the
  frontend the Qt plugin talks to (dbusfrontend), keyboard, pinyin and
  punctuation. No xcb addon: fcitx5 then leaves the X server's keyboard
  map alone (it would load the layout anew and apply an ~/.Xmodmap); no
  user interface: its candidate window would stand where the tests click.

The input method is switched on and off without a hotkey through the
Controller1 interface (Activate, Deactivate; fcitx5-remote -o and -c do the
same), which acts on the input context that had the focus last. Every call
to fcitx5 goes out with D-Bus auto-start forbidden: the name is activatable
(/usr/share/dbus-1/services/org.fcitx.Fcitx5.service), and a call made while
it has no owner would make the bus start a second fcitx5, with the user's
configuration.

The Qt plugin makes one input context per window of the program, only once
a control that takes input has the focus (DebugInfo lists it), and sends
every key to fcitx5 before the control sees it; fcitx5 answers each key,
after the signals the key caused (the composition, a commit), and a key it
does not take goes back to the control. So a key's effect, seen through
AT-SPI, shows that the keys before it and whatever fcitx5 sent for them have
been handled. What fcitx5 sent the program (the composition, the commits) is
read from the bus itself: a monitor connection (BecomeMonitor) receives
every message to and from fcitx5, the signals UpdateFormattedPreedit and
CommitString and, where the plugin asks for its events in one reply
(ProcessKeyEventBatch), that reply's events."""

import glob
import os
import re
import threading

from gi.repository import Gio, GLib

from . import buses
from .session import XSession
from .waiting import HarnessError, wait_until

NAME = "org.fcitx.Fcitx5"
CONTROLLER_PATH = "/controller"
CONTROLLER = "org.fcitx.Fcitx.Controller1"
ADDONS = "dbus,dbusfrontend,keyboard,pinyin,punctuation"
QT_PLUGIN = "/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so"
PINYIN_ADDON = "/usr/share/fcitx5/addon/pinyin.conf"

# The input method the program's input context has "off" and "on".
OFF, ON = "keyboard-us", "pinyin"
# Controller1.State: 0 no input context, 1 off, 2 on.
STATE_OFF, STATE_ON = 1, 2

PROFILE = f"""[Groups/0]
Name=Default
Default Layout=us
DefaultIM={ON}

[Groups/0/Items/0]
Name={OFF}
Layout=

[Groups/0/Items/1]
Name={ON}
Layout=

[GroupOrder]
0=Default
"""

CONFIG = """[Hotkey/AltTriggerKeys]

[Behavior]
PreeditEnabledByDefault=True
ShareInputState=No
"""


def missing():
    """The pieces besides the fcitx5 command that are not installed."""
    absent = []
    if not glob.glob(QT_PLUGIN):
        absent.append("fcitx5's Qt 6 plugin (fcitx5-frontend-qt6)")
    if not os.path.exists(PINYIN_ADDON):
        absent.append("fcitx5's Pinyin (fcitx5-chinese-addons)")
    return absent


def _variant_text(value):
    """The text of a formatted preedit: its pieces' strings one after another."""
    pieces, _cursor = value
    return "".join(text for text, _format in pieces)


class Monitor:
    """Every message to and from fcitx5 on the session bus, as the bus routes
    them, gathered as events: ("preedit", text) and ("commit", text) for
    what fcitx5 sent the program, ("ping", sender) for a Ping to fcitx5."""

    def __init__(self, address, owner):
        self._events = []
        self._lock = threading.Lock()
        self._connection = buses.connect(address)
        self._filter = self._connection.add_filter(self._received)
        buses.call(self._connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus.Monitoring", "BecomeMonitor",
                   GLib.Variant("(asu)", ([f"sender='{owner}'", f"destination='{owner}'"], 0)))

    def _received(self, connection, message, incoming):
        # The bus's own messages (the reply to BecomeMonitor) and this
        # connection's own calls go on; the copies the bus sends a monitor
        # are read here and go no further: a monitor must answer nothing.
        if not incoming or message.get_sender() == "org.freedesktop.DBus":
            return message
        events = self._read(message)
        if events:
            with self._lock:
                self._events.extend(events)
        return None

    @staticmethod
    def _read(message):
        kind = message.get_message_type()
        member = message.get_member()
        body = message.get_body()
        if kind == Gio.DBusMessageType.SIGNAL and member == "UpdateFormattedPreedit":
            return [("preedit", _variant_text(body.unpack()))]
        if kind == Gio.DBusMessageType.SIGNAL and member == "CommitString":
            return [("commit", body.unpack()[0])]
        if kind == Gio.DBusMessageType.METHOD_CALL and member == "Ping":
            return [("ping", message.get_sender())]
        if kind == Gio.DBusMessageType.METHOD_RETURN and body is not None \
                and body.get_type_string() == "(a(uv)b)":
            # ProcessKeyEventBatch's reply: the events the key caused, each
            # known by its value's type.
            events = []
            for _code, value in body.get_child_value(0):
                if value.get_type_string() == "(a(si)i)":
                    events.append(("preedit", _variant_text(value.unpack())))
                elif value.get_type_string() == "s":
                    events.append(("commit", value.unpack()))
            return events
        return []

    def mark(self):
        """Where the events from now on begin."""
        with self._lock:
            return len(self._events)

    def events(self, since=0):
        with self._lock:
            return list(self._events[since:])

    def wait_event(self, event, since, what):
        """Waits until fcitx5 has sent the event since the mark."""
        wait_until(lambda: event in self.events(since),
                   f"{what}: fcitx5 sending {event!r} (it sent {self.events(since)!r})")

    def close(self):
        self._connection.remove_filter(self._filter)
        self._connection.close_sync(None)


class Fcitx:
    """fcitx5 of a session: its process, its Controller1 interface, and the
    monitor of what it sends."""

    def __init__(self, processes, env, session_bus):
        self.processes, self.env, self.bus = processes, env, session_bus
        self.monitor = None

    def start(self):
        """Writes the configuration, starts fcitx5 with the session's
        environment (whose XDG folders point into the session's folder) and
        waits until it owns its name on the bus."""
        config = self.env["XDG_CONFIG_HOME"]
        os.makedirs(os.path.join(config, "fcitx5"), exist_ok=True)
        for name, text in (("profile", PROFILE), ("config", CONFIG)):
            with open(os.path.join(config, "fcitx5", name), "w", encoding="utf-8") as f:
                f.write(text)
        self.processes.start("fcitx5", ["fcitx5", "--disable=all", f"--enable={ADDONS}"],
                             self.env)
        try:
            wait_until(lambda: buses.has_owner(self.bus, NAME), f"fcitx5 owning {NAME}")
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.processes.log('fcitx5')}") from None
        owner = buses.call(self.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "GetNameOwner", GLib.Variant("(s)", (NAME,)),
                           "(s)")[0]
        self.monitor = Monitor(self.env["DBUS_SESSION_BUS_ADDRESS"], owner)

    def stop(self):
        if self.monitor is not None:
            self.monitor.close()
            self.monitor = None

    def call(self, method, arguments=None, reply=None, path=CONTROLLER_PATH,
             interface=CONTROLLER):
        result = self.bus.call_sync(NAME, path, interface, method, arguments,
                                    GLib.VariantType(reply) if reply else None,
                                    Gio.DBusCallFlags.NO_AUTO_START, 30000, None)
        return result.unpack() if result is not None else None

    def input_contexts(self):
        """(program, focused) of each input context fcitx5 has."""
        info = self.call("DebugInfo", reply="(s)")[0]
        return [(program, focus == "1") for program, focus in
                re.findall(r"IC \[\w*\] program:(\S*) .*?focus:(\d)", info)]

    def wait_focused(self, program):
        """Waits until an input context of that program has the focus: the
        Qt plugin makes its context only once a control that takes input has
        the focus, and until then keys bypass fcitx5."""
        wait_until(lambda: (program, True) in self.input_contexts(),
                   f"an input context of {program} focused in fcitx5")

    def current_input_method(self):
        """The input method of the input context that had the focus last."""
        return self.call("CurrentInputMethod", reply="(s)")[0]

    def state(self):
        return self.call("State", reply="(i)")[0]

    def switch(self, on):
        """Switches the input method on or off, as fcitx5-remote -o and -c
        do, and waits until fcitx5 says it is."""
        self.call("Activate" if on else "Deactivate")
        wanted = (STATE_ON, ON) if on else (STATE_OFF, OFF)
        wait_until(lambda: (self.state(), self.current_input_method()) == wanted,
                   f"fcitx5 switched {'on' if on else 'off'}")

    def sync(self):
        """Returns once the monitor has read every message the bus routed to
        or from fcitx5 before now: a Ping of its own reaches the monitor
        after them."""
        sender = self.bus.get_unique_name()
        before = self.monitor.events().count(("ping", sender))
        self.call("Ping", path="/", interface="org.freedesktop.DBus.Peer")
        wait_until(lambda: self.monitor.events().count(("ping", sender)) > before,
                   "the monitor reading the bus up to now")


class FcitxSession(XSession):
    """An Xvfb session with fcitx5 in it, and the program started with Qt's
    fcitx plugin."""

    def __init__(self, program, **options):
        super().__init__(program, **options)
        self.fcitx = None

    def start_display(self):
        super().start_display()
        folder = self.processes.folder
        self.env.update(XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_DATA_HOME=os.path.join(folder, "data"),
                        QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx")
        self.fcitx = Fcitx(self.processes, self.env, self.buses.session_bus)
        self.fcitx.start()

    def stop(self, keep_logs=False):
        if self.fcitx is not None:
            self.fcitx.stop()
        super().stop(keep_logs)

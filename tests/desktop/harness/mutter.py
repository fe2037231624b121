# SPDX-License-Identifier: GPL-3.0-or-later
"""GNOME's compositor, headless, as the session's display server:

    mutter --headless --wayland --virtual-monitor 1024x768 -- REPORTER

in the process's private D-Bus session bus, with PipeWire and WirePlumber
running in the session for its screen casts. The program runs on it as a
Wayland client (platform "wayland", with WAYLAND_DEBUG=client in its log)
or as an X11 client of mutter's Xwayland (platform "xcb").

Input goes through org.gnome.Mutter.RemoteDesktop: a remote-desktop session,
a screen-cast session linked to it (remote-desktop-session-id), a stream of
the virtual monitor, Start, then NotifyPointerMotionAbsolute (on the
stream), NotifyPointerButton and NotifyKeyboardKeysym. Each call's D-Bus
reply is mutter's acknowledgement, and mutter's one virtual device keeps
the events in order, so a press always lands where the pointer was moved.
A headless mutter has no pointer or keyboard until the first event: one of
each is sent before the program starts. Pictures come from the same
stream, read from PipeWire with gst-launch-1.0 (pipewiresrc, one buffer,
raw RGB).

What mutter 43 (Debian 12) needs, found by trying: the packages mutter,
xwayland, pipewire, wireplumber, gstreamer1.0-pipewire and
gstreamer1.0-tools; XDG_RUNTIME_DIR (its Wayland, Xwayland-auth and
PipeWire sockets go there) and DBUS_SESSION_BUS_ADDRESS; nothing else of a
GNOME session (it warns that org.gnome.SessionManager, locale1 and colord
are missing, and without a GPU it uses its surfaceless software renderer and
turns DMA-buffer screen sharing off; all harmless). Without WirePlumber,
PipeWire never links gst-launch to mutter's stream and no picture comes.
mutter runs the command given after its options once it is ready, with
WAYLAND_DISPLAY, DISPLAY (its Xwayland, which it starts at once) and
XAUTHORITY set, and quits when that command ends: the command reports those
to this process through a FIFO, then sleeps for the session's life. The
program's WAYLAND_DEBUG log names objects wl_pointer@3.

What Debian 13's mutter 48 needs beyond that: the folder /tmp/.X11-unix
with mode 1777 before it starts (without it, or with the mode mutter itself
gives the folder it makes, it ends with "Failed to start X Wayland:
Directory "/tmp/.X11-unix" is not writable"; a booted system has it from
systemd-tmpfiles, a fresh chroot only once an X server made it), so the
session makes it so. The same options, the same
MUTTER_DEBUG_DISABLE_ANIMATIONS switch and the same reporting command work.
Qt 6.8's WAYLAND_DEBUG log writes wl_pointer#25 with the event queue's name
before it ("{Default Queue}"). mutter 48 knows a Wayland dialog's
modality (xdg-dialog): while a box is up it sends the blocked main window no
pointer events at all, so a window is found from the pictures and its size,
and a click on the blocked window is acknowledged by the pointer's next
report over the box. It frames Xwayland windows only through its separate
mutter-x11-frames helper.
"""

import os
import subprocess

from gi.repository import GLib
from Xlib import XK

from . import buses, pictures, wayland_log
from .session import Session
from .waiting import HarnessError, wait_for, wait_until
from .xwindows import XWindows

RD = "org.gnome.Mutter.RemoteDesktop"
SC = "org.gnome.Mutter.ScreenCast"
BTN = {1: 0x110, 2: 0x112, 3: 0x111}  # X's button numbers as Linux input codes
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}
TOOLS = ["mutter", "Xwayland", "pipewire", "wireplumber", "gst-launch-1.0"]


def missing():
    """What a mutter session needs beyond a plain one, when absent."""
    import glob
    import shutil
    absent = [t for t in TOOLS if shutil.which(t) is None]
    if not glob.glob("/usr/lib/*/gstreamer-1.0/libgstpipewire.so"):
        absent.append("gstreamer1.0-pipewire")
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        absent.append("qt6-wayland")
    return absent


def keysym(name):
    value = XK.string_to_keysym(name)
    if value == 0 and len(name) == 1:
        value = ord(name)
    if value == 0:
        raise ValueError(f"no keysym {name!r}")
    return value


class MutterSession(Session):
    def __init__(self, program, *, platform="wayland", size="1024x768", env=None,
                 home_files=None):
        super().__init__(program, env=env, home_files=home_files)
        self.platform = platform
        self.size = tuple(int(v) for v in size.split("x"))
        self.x = None
        self.background = None

    # -- the compositor ------------------------------------------------------

    def start_display(self):
        env = self.env
        runtime = env["XDG_RUNTIME_DIR"]
        # mutter 48 will not start Xwayland (nor itself) unless the X
        # sockets' folder is there, writable by all and sticky, as
        # systemd-tmpfiles makes it at boot; a fresh chroot has none until an
        # X server made one.
        sockets = "/tmp/.X11-unix"
        os.makedirs(sockets, exist_ok=True)
        if os.stat(sockets).st_mode & 0o7777 != 0o1777 and os.geteuid() == 0:
            os.chmod(sockets, 0o1777)
        self.processes.start("pipewire", ["pipewire"], env)
        wait_until(lambda: os.path.exists(os.path.join(runtime, "pipewire-0")),
                   "PipeWire's socket")
        self.processes.start("wireplumber", ["wireplumber"], env)
        # Windows appear, go and minimise without the default plugin's
        # zoom and fade (its own switch for tests; GNOME's enable-animations
        # setting does not reach it), so that a picture shows a window as it
        # is once mapped.
        mutter_env = dict(env, MUTTER_DEBUG_DISABLE_ANIMATIONS="1")
        fifo = os.path.join(self.processes.folder, "mutter-ready")
        os.mkfifo(fifo)
        reporter = ('printf "%s\\n" "$WAYLAND_DISPLAY" "$DISPLAY" "$XAUTHORITY" >"$0"; '
                    'exec sleep infinity')
        socket = "velquist-" + os.path.basename(self.processes.folder)
        self.mutter = self.processes.start(
            "mutter", ["mutter", "--headless", "--wayland", "--wayland-display", socket,
                       "--virtual-monitor", "x".join(map(str, self.size)),
                       "--", "sh", "-c", reporter, fifo], mutter_env)
        # Opening the FIFO waits for mutter's command to write it; if mutter
        # ends first, nothing ever will, so its end is watched too.
        fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        try:
            report = b""
            def reported():
                nonlocal report
                if self.mutter.poll() is not None:
                    raise HarnessError(f"mutter ended with {self.mutter.returncode}:\n"
                                       f"{self.processes.log('mutter')}")
                try:
                    report += os.read(fd, 4096)
                except BlockingIOError:
                    pass
                return report.count(b"\n") >= 3
            wait_until(reported, "mutter to start")
        finally:
            os.close(fd)
        wayland, display, xauthority = report.decode().splitlines()[:3]
        env.update(WAYLAND_DISPLAY=wayland, DISPLAY=display, XAUTHORITY=xauthority,
                   XDG_SESSION_TYPE="wayland")
        os.environ["XAUTHORITY"] = xauthority
        self.x = XWindows(display)
        self._start_remote_desktop()
        # The first events give the seat its pointer and keyboard.
        self.move(self.size[0] - 1, self.size[1] - 1)
        self.key("Shift_L")
        self.background = self.picture(keep_as="background.png")

    def _call(self, path, interface, method, arguments=None, reply=None):
        return buses.call(self.buses.session_bus, RD if interface.startswith(RD) else SC, path,
                          interface, method, arguments, reply)

    def _start_remote_desktop(self):
        bus = self.buses.session_bus
        self.rd = self._call("/org/gnome/Mutter/RemoteDesktop", RD, "CreateSession",
                             None, "(o)")[0]
        session_id = buses.call(bus, RD, self.rd, "org.freedesktop.DBus.Properties", "Get",
                                GLib.Variant("(ss)", (RD + ".Session", "SessionId")),
                                "(v)")[0]
        sc = self._call("/org/gnome/Mutter/ScreenCast", SC, "CreateSession",
                        GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                  GLib.Variant("s", session_id)},)), "(o)")[0]
        # The pointer is left out of the pictures: they show the windows.
        self.stream = self._call(sc, SC + ".Session", "RecordMonitor",
                                 GLib.Variant("(sa{sv})", ("", {"cursor-mode":
                                                                GLib.Variant("u", 0)})),
                                 "(o)")[0]
        nodes = []
        subscription = bus.signal_subscribe(
            SC, SC + ".Stream", "PipeWireStreamAdded", self.stream, None, 0,
            lambda *signal: nodes.append(signal[5].unpack()[0]))
        try:
            self._call(self.rd, RD + ".Session", "Start")
            context = GLib.MainContext.default()

            def added():
                while context.pending():
                    context.iteration(False)
                return nodes
            self.node = wait_until(added, "mutter's screen-cast stream")[0]
        finally:
            bus.signal_unsubscribe(subscription)

    def stop(self, keep_logs=False):
        if self.x is not None:
            self.x.close()
            self.x = None
        super().stop(keep_logs)

    def program_env(self, extra_env=None):
        env = super().program_env(extra_env)
        if self.platform == "wayland":
            env.setdefault("WAYLAND_DEBUG", "client")
        return env

    # -- input ---------------------------------------------------------------

    def move(self, x, y):
        self._call(self.rd, RD + ".Session", "NotifyPointerMotionAbsolute",
                   GLib.Variant("(sdd)", (self.stream, float(x), float(y))))
        self.pointer = (x, y)

    def button(self, button, pressed):
        self._call(self.rd, RD + ".Session", "NotifyPointerButton",
                   GLib.Variant("(ib)", (BTN[button], pressed)))

    def click(self, x, y, button=1):
        self.move(x, y)
        # mutter acknowledges the motion once it has taken it, not once
        # Xwayland has: a press that reaches an X window before the pointer
        # has may be lost (the first click of a session on mutter 48).
        if self.program is not None and self.x.shows_window_of_at(self.program.pid, x, y):
            wait_for(self.x.pointer, (x, y), f"Xwayland's pointer at ({x}, {y})")
        self.button(button, True)
        self.button(button, False)

    def _keysym(self, value, pressed):
        self._call(self.rd, RD + ".Session", "NotifyKeyboardKeysym",
                   GLib.Variant("(ub)", (value, pressed)))

    def key(self, *names):
        """Presses and releases each key ("Escape", "shift+Tab"); mutter
        finds the key and the level for a keysym itself."""
        for name in names:
            *modifiers, last = name.split("+") if len(name) > 1 else [name]
            held = [keysym(MODIFIERS[m.lower()]) for m in modifiers]
            for value in held:
                self._keysym(value, True)
            self._keysym(keysym(last), True)
            self._keysym(keysym(last), False)
            for value in reversed(held):
                self._keysym(value, False)

    # -- what mutter shows ---------------------------------------------------

    def picture(self, keep_as=None):
        """The virtual monitor as mutter paints it now."""
        raw = os.path.join(self.processes.folder, "picture.rgb")
        command = ["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.node}", "num-buffers=1",
                   "!", "videoconvert", "!", "video/x-raw,format=RGB", "!", "filesink",
                   f"location={raw}"]
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                timeout=60)
        if result.returncode != 0:
            raise HarnessError(f"no picture from mutter: {result.stderr.strip()}")
        with open(raw, "rb") as f:
            picture = pictures.Picture(*self.size, f.read())
        if keep_as:
            picture.save_png(os.path.join(self.processes.folder, keep_as))
        return picture

    # -- where the program's windows are (Wayland clients) ---------------------

    def log(self):
        return self.program.log()

    def windows(self):
        return wayland_log.windows(self.log())

    def keyboard_focus(self):
        """The program's window that has mutter's keyboard focus, by title."""
        return wayland_log.keyboard_focus(self.log())

    def pointer_onto(self, x, y, title, timeout=None):
        """Moves the pointer to (x, y) and waits until mutter tells the
        program that it is over its window of that title; returns the point
        within that window's surface. mutter handles input in order, so the
        input sent before has been dealt with by then (a click included).
        Fails when mutter shows another window there, or none of the
        program's."""
        if self.pointer == (x, y):
            self.move(x + 1, y)
        start = len(self.log())
        self.move(x, y)

        def arrived():
            for update in wayland_log.pointer_updates(self.log(), start):
                for message, found, sx, sy in update:
                    if message in ("enter", "motion") and found == title:
                        return sx, sy
            return None
        return wait_until(arrived, f'mutter to show "{title}" under the pointer at ({x}, {y})',
                          **({"timeout": timeout} if timeout else {}))

    def click_and_wait(self, x, y):
        """A click on one of the program's windows, returning once mutter has
        sent the program the release: mutter has dealt with the press (focus,
        stacking) before it passes it on."""
        start = len(self.log())
        self.click(x, y)
        wait_until(lambda: any(m[0] == "release" for u in
                               wayland_log.pointer_updates(self.log(), start) for m in u),
                   f"the click at ({x}, {y}) to reach the program")

    def find_window(self, title, before, after, size):
        """Where mutter shows the program's window of that title and outer
        size: its left and top on the screen. Looked for where picture
        `after` differs from `before`, then confirmed, to the pixel, by the
        pointer over it."""
        # A dialog over its parent, both grey, changes only its texts, frame
        # and buttons: a share of the rectangle, but more than anywhere else.
        left, top, share = pictures.find_rectangle(before, after, *size)
        if share < 0.15:
            raise AssertionError(f'mutter shows no window "{title}" of {size}: at most '
                                 f'{share:.0%} of such a rectangle changed')
        cx, cy = left + size[0] // 2, top + size[1] // 2
        sx, sy = self.pointer_onto(cx, cy, title)
        return round(cx - sx), round(cy - sy)


def version():
    """mutter's version as numbers, (43, 8) on Debian 12."""
    import re
    out = subprocess.run(["mutter", "--version"], capture_output=True, text=True,
                         timeout=30).stdout
    match = re.search(r"mutter (\d+)(?:\.(\d+))?", out)
    return tuple(int(v) for v in match.groups() if v) if match else (0,)

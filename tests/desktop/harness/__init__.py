# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop tier's harness: the built program in a real desktop session,
driven by real input and read back from outside, never through anything
compiled into it.

Modules, each owning one idea:
- waiting: wait_until / wait_for, waits on a state read again and again; the
  timeout only bounds a failure;
- processes: the session's folder, its child processes (each with a log,
  stopped last-started first);
- buses: the process's private D-Bus session bus and the AT-SPI bus with its
  registry (one pair per process: libatspi keeps its connection);
- atspi: what the program shows through AT-SPI (windows, controls, texts,
  caret, selection, states);
- program: starting the program with its accessibility on and waiting until
  its first window is on the AT-SPI bus;
- xserver: an Xvfb of the session's own through scripts/lib/with-xvfb (the
  one launcher of the scripts and the picture tests), and X resources;
- xinput: keys and clicks through XTEST with a round trip after each;
- xwindows: the X server's and a window manager's view of the windows
  (titles, properties, geometry, frame extents, stacking, active window);
- wayland_log: the program's WAYLAND_DEBUG log (its windows, and where the
  compositor says the pointer and the keyboard focus are);
- pictures: screen pictures compared pixel by pixel;
- mutter: a headless mutter session (input through its RemoteDesktop API,
  pictures through its ScreenCast API and PipeWire);
- session: Session (what every session has: folder, HOME, environment,
  program, AT-SPI passthrough) and XSession (Xvfb, optional window manager,
  XTEST input, sync_program());
- case: SessionCase, the unittest base class (one session per TestCase,
  fresh_program restarts the program before each case), and main(), which
  CTest runs: exit 77 when a tool is missing.

A script is a module of TestCases ending in `main()`; CTest runs each script
once (tests/desktop/CMakeLists.txt, label "desktop"). How each kind of
session is added, as a small TestCase:

- A window manager on Xvfb: session_options = {"window_manager": [COMMAND]}
  (openbox_test.py: ["openbox", "--sm-disable"]). The session waits until it
  owns WM_S0 and has set _NET_SUPPORTING_WM_CHECK. KDE's kwin_x11 is the same
  with ["kwin_x11"] (installed in a Debian 13 chroot; its dependencies are
  many, so name them in scripts/lib/common.sh's list for the desktop tests
  and let main(tools=["kwin_x11"]) skip where it is missing).
- X resources: session_options = {"resources": "Xft.dpi: 144\n"} (merged with
  xrdb before the program starts; the session's Xvfb runs with -noreset, so
  they stay); a server resolution: {"dpi": 144}; a screen: {"screen":
  "1600x1300x24"}.
- A desktop's environment: session_options = {"env": {"XDG_CURRENT_DESKTOP":
  "KDE", "QT_SCALE_FACTOR": "2", "QT_QPA_PLATFORMTHEME": "gtk3",
  "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5"}, "home_files":
  {".config/kdeglobals": "[General]\nfont=...\n"}}: the files are written
  into the session's own HOME before anything starts. A single run with
  other variables: session.restart_program(extra_env={...}).
- An input method: start it on the session's bus after the display, before
  the program, with its configuration in the session's folder, for example
  in make_session's session subclass:
      def start_display(self):
          super().start_display()
          self.env.update(XDG_CONFIG_HOME=os.path.join(self.processes.folder,
                          "config"), QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx")
          # write XDG_CONFIG_HOME/fcitx5/profile and config here
          self.processes.start("fcitx5", ["fcitx5", "--disable=all",
                               "--enable=keyboard,pinyin"], self.env)
          wait_until(lambda: buses.has_owner(self.buses.session_bus,
                     "org.fcitx.Fcitx5"), "fcitx5 on the session bus")
  (fcitx5 and fcitx5-frontend-qt6 in the package list).
- A headless mutter: make_session returns mutter.MutterSession(case.PROGRAM,
  platform="wayland") or platform="xcb" (an X11 client of mutter's
  Xwayland); mutter_test.py shows both. Input: session.click, .key, .move;
  pictures: session.picture() and session.background (before the program
  started); where the program's windows are on Wayland: session.where(x, y,
  home) and session.find_window(); on Xwayland, session.x (XWindows) reads
  the X side, frames included; mutter's own output: session.processes.log(
  "mutter").

Expected texts come from main_window.py, which names the main window's
controls as AT-SPI shows them."""

from . import mutter
from .case import SessionCase, main, missing
from .session import Session, XSession
from .waiting import HarnessError, wait_for, wait_until

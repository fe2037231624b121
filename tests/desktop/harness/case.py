# SPDX-License-Identifier: GPL-3.0-or-later
"""The tier's scripts as Python unittest cases. A script holds TestCases; a
TestCase shares one session between its cases (setUpClass starts it) and,
with fresh_program, restarts the program before each case after the first.
main() runs a script as CTest does: `python3 SCRIPT.py PATH_TO_VELQUIST
[unittest arguments]`, exit status 77 (CTest's skip) when a tool is missing,
and unittest's own report otherwise."""

import importlib.util
import os
import shutil
import sys
import unittest

from .session import XSession

SKIP = 77
# What every session needs; scripts/lib/common.sh installs them.
TOOLS = ["Xvfb", "dbus-daemon", "xrdb", "/usr/libexec/at-spi-bus-launcher",
         "/usr/libexec/at-spi2-registryd"]
MODULES = {"pyatspi": "python3-pyatspi", "Xlib": "python3-xlib", "gi": "python3-gi"}

PROGRAM = os.environ.get("VELQUIST_PROGRAM")


def missing(tools=(), modules=()):
    """The programs and Python modules that are not installed."""
    absent = [t for t in [*TOOLS, *tools] if shutil.which(t) is None]
    for module in [*MODULES, *modules]:
        if importlib.util.find_spec(module) is None:
            absent.append(f"{module} ({MODULES.get(module, module)}, for /usr/bin/python3)")
    return absent


class SessionCase(unittest.TestCase):
    """session_options go to the session's constructor; make_session() may
    build another kind of session."""

    session_options = {}
    fresh_program = False

    @classmethod
    def make_session(cls):
        return XSession(PROGRAM, **cls.session_options)

    @classmethod
    def setUpClass(cls):
        cls.session = cls.make_session()
        cls.session.start()
        cls.addClassCleanup(cls._stop_session)
        cls._program_used = False

    @classmethod
    def _stop_session(cls):
        cls.session.stop(keep_logs=getattr(cls, "_failed", False))

    def setUp(self):
        if self.fresh_program and type(self)._program_used:
            self.session.restart_program()
        type(self)._program_used = True

    def run(self, result=None):
        result = super().run(result)
        if result is not None and not result.wasSuccessful():
            # A failure keeps the session's logs for a look.
            type(self)._failed = True
        return result


def main(tools=(), modules=(), check=None):
    """Runs the calling script's TestCases. tools and modules: what it needs
    beyond a plain session; check: a function returning more missing pieces."""
    global PROGRAM
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        print(f"usage: {sys.argv[0]} PATH_TO_VELQUIST [unittest arguments]", file=sys.stderr)
        sys.exit(2)
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    absent = missing(tools, modules) + (check() if check else [])
    if absent:
        print("skipped: not installed: " + ", ".join(absent))
        sys.exit(SKIP)
    # pyatspi's and GObject's deprecation notes are no finding of these tests.
    unittest.main(module="__main__", verbosity=2, warnings="ignore")

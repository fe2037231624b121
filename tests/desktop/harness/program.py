# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under test: started as a desktop starts it, with Qt's
accessibility bridge on, its output in the session's log "program", and
ready once its main window is on the accessibility bus."""

import os
import subprocess

from .atspi import Application
from .waiting import HarnessError, wait_until


class Program:
    def __init__(self, processes, path, env, args=()):
        self.processes = processes
        env = dict(env)
        # Qt's bridge registers only when a screen reader is said to run;
        # this says so for this program alone.
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        # Each run's output follows the last one's in the same log; the
        # offset says where this run's begins.
        self.log_start = len(processes.log("program").encode())
        self.process = processes.start("program", [os.path.abspath(path), *args], env)
        self.app = Application(self.process.pid)

    @property
    def pid(self):
        return self.process.pid

    def log(self):
        """What this run has written."""
        return self.processes.log("program").encode()[self.log_start:].decode(errors="replace")

    def running(self):
        return self.process.poll() is None

    def wait_ready(self):
        def registered():
            if not self.running():
                raise HarnessError(f"the program ended with {self.process.returncode}")
            return self.app.frames()
        try:
            wait_until(registered, "the program's first window on the AT-SPI bus")
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.log()}") from None

    def stop(self):
        """Ends the program if it still runs; returns its exit code."""
        return self.processes.stop(self.process)

    def wait_end(self, timeout=30):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not end within {timeout} s") from None
        self.processes.stop(self.process)
        return code

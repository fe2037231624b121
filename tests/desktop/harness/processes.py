# SPDX-License-Identifier: GPL-3.0-or-later
"""The processes of one session: each started in a process group of its own
with its output in a log file of the session's folder, and all stopped, last
started first, when the session ends."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from .waiting import HarnessError


class Processes:
    def __init__(self, prefix="velquist-desktop-"):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.folder, 0o700)
        self._running = []  # (name, Popen)

    def log_path(self, name):
        return os.path.join(self.folder, name + ".log")

    def log(self, name):
        """What the process of that name has written so far."""
        try:
            with open(self.log_path(name), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def start(self, name, command, env, *, pass_fds=(), stdin=subprocess.DEVNULL,
              stdout=None):
        """Starts command; its output (and its standard output too, unless
        given) goes to the log of that name."""
        with open(self.log_path(name), "ab") as log:
            process = subprocess.Popen(command, env=env, stdin=stdin,
                                       stdout=log if stdout is None else stdout,
                                       stderr=log, pass_fds=pass_fds,
                                       start_new_session=True)
        self._running.append((name, process))
        return process

    def start_reporting(self, name, command, env, option, what, timeout=60):
        """Starts a command that writes one line to the file descriptor it is
        given (Xvfb's -displayfd, dbus-daemon's --print-address): option is
        the command line's argument with {fd} in it. Returns the process and
        the line, read as soon as it is written."""
        read_fd, write_fd = os.pipe()
        try:
            process = self.start(name, [*command, option.format(fd=write_fd)], env,
                                 pass_fds=(write_fd,))
            os.close(write_fd)
            write_fd = None
            line = read_line(read_fd, timeout, what)
        except HarnessError as error:
            raise HarnessError(f"{error}\n{self.log(name)}") from None
        finally:
            os.close(read_fd)
            if write_fd is not None:
                os.close(write_fd)
        return process, line

    def stop(self, process, timeout=10):
        """Ends one process (its whole group) and returns its exit status."""
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            code = process.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            code = process.wait()
        for pipe in (process.stdin, process.stdout):
            if pipe is not None:
                pipe.close()
        self._running = [(n, p) for n, p in self._running if p is not process]
        return code

    def stop_all(self, keep_logs=False):
        for _, process in reversed(list(self._running)):
            self.stop(process)
        if keep_logs or os.environ.get("VELQUIST_KEEP_SESSION_LOGS"):
            print(f"session logs kept in {self.folder}", flush=True)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)


def read_line(fd, timeout, what):
    """One line a child writes to the pipe fd, read as soon as it is there."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            raise HarnessError(f"{what} did not report in {timeout} s")
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        data += chunk
    if not data.strip():
        raise HarnessError(f"{what} ended without a word")
    return data.decode().strip()

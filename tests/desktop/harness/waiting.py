# SPDX-License-Identifier: GPL-3.0-or-later
"""Waiting for something that can be seen: a state read again and again
until it holds. The timeout only bounds a failure; nothing here waits a fixed
time for something to happen."""

import time


class HarnessError(RuntimeError):
    """The session itself failed (a piece did not start, an event never
    came), as opposed to the program doing the wrong thing."""


# The bound on waiting for any one thing. Generous, since a two-core machine
# running the sanitized program beside other builds and chroots may be slow
# (a program under AddressSanitizer once took more than 30 s there to map its
# window under openbox); a passing test never waits this long.
TIMEOUT = 60.0
# Between two reads of the state: the reads are cheap round trips.
INTERVAL = 0.02


def wait_until(read, what, timeout=TIMEOUT):
    """Calls read() until it gives a true value, which is returned; raises
    HarnessError naming `what` once the timeout has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(INTERVAL)


def wait_for(read, expected, what, timeout=TIMEOUT):
    """Waits until read() gives `expected`; fails as an assertion, with what
    was last seen, when it never does. Use it only where `expected` can hold
    only once the input under test has been handled: for a state that must
    stay as it was, follow the input with more input whose effect differs,
    and wait for that."""
    deadline = time.monotonic() + timeout
    while True:
        seen = read()
        if seen == expected:
            return seen
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: expected {expected!r}, saw {seen!r}")
        time.sleep(INTERVAL)

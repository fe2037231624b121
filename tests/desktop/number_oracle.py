# SPDX-License-Identifier: GPL-3.0-or-later
"""The exact number reference (tests/oracle), asked through its command.

The command, number_oracle, is built from tests/oracle with the tests and
kept running; each question is one line (the protocol is at the top of
tests/oracle/number_oracle.cpp). Its path is VELQUIST_NUMBER_ORACLE (CTest
sets it), else the dev build's, build/tests/oracle/number_oracle.

A box's text is GBK bytes to the program, so a text crosses the pipe as the
hexadecimal of its GBK bytes. Python's GBK codec stands in for the
program's here without changing any answer: both keep ASCII as it is, both
turn any other character into bytes that no number holds (a byte of 0x80
and above first, or "?" for what GBK lacks), and the reference reads only
the number at the start of the text, which ends at the first such byte.
Standard library only, for Debian's /usr/bin/python3.
"""

import atexit
import os
import subprocess

ENVIRONMENT = "VELQUIST_NUMBER_ORACLE"
SOURCES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEV_BUILD_COMMAND = os.path.join(SOURCES, "build", "tests", "oracle", "number_oracle")


class OracleError(RuntimeError):
    pass


class NumberOracle:
    def __init__(self, command=None):
        self.command = command or os.environ.get(ENVIRONMENT) or DEV_BUILD_COMMAND
        if not os.access(self.command, os.X_OK):
            raise FileNotFoundError(
                f"{self.command}: no number_oracle; build the tests (cmake --build), "
                f"or name the command in {ENVIRONMENT}")
        self.process = subprocess.Popen([self.command], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, bufsize=0)

    def ask(self, verb, data):
        """The answer line to VERB about the bytes DATA."""
        self.process.stdin.write(f"{verb} {data.hex()}\n".encode("ascii"))
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line.endswith(b"\n"):
            raise OracleError(f"{self.command} ended (exit code {self.process.wait()})")
        answer = line[:-1].decode("ascii")
        if answer.startswith("error "):
            raise OracleError(f"{self.command}: {answer[6:]}")
        return answer

    def rewritten(self, text):
        """What a dimension box holding TEXT must hold after it loses the focus."""
        return self.ask("rewrite", gbk(text))

    def in_number_text_style(self, text):
        """Whether TEXT is a 32-bit result as a result box shows it."""
        answer = self.ask("style", gbk(text))
        if answer not in ("yes", "no"):
            raise OracleError(f"{self.command}: answered {answer!r} to style")
        return answer == "yes"

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait()
        self.process.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def gbk(text):
    return text.encode("gbk", errors="replace")


_shared = None


def _oracle():
    global _shared
    if _shared is None:
        _shared = NumberOracle()
        atexit.register(_shared.close)
    return _shared


def rewritten(text):
    """What a dimension box holding TEXT must hold after it loses the focus."""
    return _oracle().rewritten(text)


def in_number_text_style(text):
    """Whether TEXT is a 32-bit result as a result box shows it."""
    return _oracle().in_number_text_style(text)

# SPDX-License-Identifier: GPL-3.0-or-later
"""An X server of the session's own: Xvfb through scripts/lib/with-xvfb, the
one launcher the scripts and the picture tests use too, held for as long as
the session lives (the launcher stops it when its standard input closes, so
it goes with this process however that ends), and the X resources on it."""

import os
import subprocess

from .processes import read_line
from .waiting import HarnessError

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                        "scripts", "lib", "with-xvfb")


def start_xvfb(processes, env, *, screen="1024x768x24", dpi=None, noreset=True):
    """Starts Xvfb and returns its display name (":N"). noreset keeps what
    the session sets (X resources, Num Lock) when the last client goes, as
    between two runs of the program."""
    command = [os.path.normpath(LAUNCHER), "--screen", screen,
               "--log", processes.log_path("xvfb")]
    if dpi is not None:
        command += ["--dpi", str(dpi)]
    if noreset:
        command.append("--noreset")
    command.append("--hold")
    process = processes.start("with-xvfb", command, env, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE)
    try:
        display = read_line(process.stdout.fileno(), 60, "Xvfb")
    except HarnessError as error:
        raise HarnessError(f"{error}\n{processes.log('with-xvfb')}{processes.log('xvfb')}") \
            from None
    return display


def load_resources(env, text):
    """Merges X resources ("Xft.dpi: 144") into the server's RESOURCE_MANAGER,
    which programs read when they connect: set them before the program starts.
    Needs the server started with noreset, or they go with the last client."""
    result = subprocess.run(["xrdb", "-merge", "-"], input=text, env=env, text=True,
                            capture_output=True, timeout=30)
    if result.returncode != 0:
        raise HarnessError(f"xrdb -merge failed: {result.stderr.strip()}")

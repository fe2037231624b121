# SPDX-License-Identifier: GPL-3.0-or-later
"""PLACEHOLDER"""

from .case import SessionCase, main, missing
from . import mutter
from .session import Session, XSession
from .waiting import HarnessError, wait_for, wait_until

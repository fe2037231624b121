# SPDX-License-Identifier: GPL-3.0-or-later
"""KDE Plasma 6's side of an X session, as Plasma starts a Qt 6 program: the
environment that makes Qt load KDE's platform theme (plasma-integration),
which brings the Breeze style, and a kdeglobals in the session's HOME
written as Plasma's colour settings write it: the colour scheme's groups,
the scheme's name and the interface font, Noto Sans 10.

switch_scheme() does what Plasma does when the user picks another colour
scheme while programs run: it writes the new scheme into kdeglobals, then
says so on the session bus twice, in this order, as KConfig and the colour
settings do:
- org.kde.kconfig.notify ConfigChanged on /kdeglobals, with the groups and
  keys written (a{saay}; a nested group's names joined by \\x1d): every
  KConfigWatcher of kdeglobals reads the file again (Breeze's does, and
  repaints the menu bar's header in the new scheme's colours);
- org.kde.KGlobalSettings notifyChange (0, 0), "the palette changed": KDE's
  platform theme reads the scheme and hands the application its palette
  (QApplication::setPalette), the only way a running Qt 6 program learns of
  the new colours.

The scheme files are the desktop's own (/usr/share/color-schemes, from
kde-style-breeze-data)."""

import glob
import os

from gi.repository import GLib

from .session import XSession

SCHEMES = "/usr/share/color-schemes"
# What plasma-integration installs for Qt 6; Debian 12's Plasma 5 has only
# Qt 5's.
PLATFORM_THEME = "/usr/lib/*/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so"
BREEZE_STYLE = "/usr/lib/*/qt6/plugins/styles/breeze6.so"
FONT = "Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
ENVIRONMENT = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true",
               "KDE_SESSION_VERSION": "6"}
# The program's log says which platform theme Qt made and which plugins it
# loaded (the style's among them).
LOG_RULES = "qt.qpa.theme=true;qt.core.library=true"
# The groups of a scheme file that Plasma's colour settings write into
# kdeglobals (the others describe the scheme itself).
APPLIED = ("Colors:", "WM", "ColorEffects:")


def missing():
    """What a Plasma session needs that is not installed here."""
    absent = []
    if not glob.glob(PLATFORM_THEME):
        absent.append("KDE's Qt 6 platform theme (plasma-integration)")
    if not glob.glob(BREEZE_STYLE):
        absent.append("the Breeze style for Qt 6 (kde-style-breeze)")
    if not os.path.exists(os.path.join(SCHEMES, "BreezeDark.colors")):
        absent.append("the Breeze colour schemes (kde-style-breeze-data)")
    return absent


def read_scheme(scheme):
    """The groups of a scheme file, {group: {key: value}}, nested groups'
    names joined by \\x1d as KConfig joins them."""
    groups, group = {}, None
    with open(os.path.join(SCHEMES, scheme + ".colors"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = "\x1d".join(line[1:-1].split("]["))
                groups.setdefault(group, {})
            elif group is not None and "=" in line:
                key, value = line.split("=", 1)
                groups[group][key.strip()] = value.strip()
    return groups


def applied_groups(scheme):
    """What Plasma writes into kdeglobals for the scheme."""
    groups = {name: keys for name, keys in read_scheme(scheme).items()
              if name.startswith(APPLIED)}
    groups["General"] = {"ColorScheme": scheme, "font": FONT}
    return groups


def kdeglobals(scheme):
    lines = []
    for name, keys in applied_groups(scheme).items():
        lines.append("[" + name.replace("\x1d", "][") + "]")
        lines += [f"{key}={value}" for key, value in keys.items()]
        lines.append("")
    return "\n".join(lines)


def colour(value):
    return tuple(int(part) for part in value.split(",")[:3])


def header_colours(scheme):
    """The background Breeze gives the window's header (the menu bar's
    strip): the scheme's, as the window is active or not."""
    groups = read_scheme(scheme)
    active = colour(groups["Colors:Header"]["BackgroundNormal"])
    inactive = groups.get("Colors:Header\x1dInactive", {}).get("BackgroundNormal")
    return {active, colour(inactive) if inactive else active}


class PlasmaSession(XSession):
    """An Xvfb session as Plasma 6's (optionally under kwin_x11: options go
    to XSession) with the colour scheme `scheme`."""

    def __init__(self, program, scheme, **options):
        env = dict(ENVIRONMENT, **options.pop("env", {}))
        home_files = dict(options.pop("home_files", {}))
        home_files[".config/kdeglobals"] = kdeglobals(scheme)
        super().__init__(program, env=env, home_files=home_files, **options)
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.env["HOME"], ".config")
        self.scheme = scheme

    def program_env(self, extra_env=None):
        env = super().program_env(extra_env)
        env.setdefault("QT_LOGGING_RULES", LOG_RULES)
        return env

    def switch_scheme(self, scheme):
        """Plasma's switch to another colour scheme, announced as Plasma
        announces it; returns once the bus has taken both signals."""
        path = os.path.join(self.env["XDG_CONFIG_HOME"], "kdeglobals")
        written = applied_groups(scheme)
        with open(path + ".new", "w", encoding="utf-8") as f:
            f.write(kdeglobals(scheme))
        os.replace(path + ".new", path)
        self.scheme = scheme
        bus = self.buses.session_bus
        changes = {name: [key.encode() for key in keys] for name, keys in written.items()}
        changes["General"] = [b"ColorScheme"]
        bus.emit_signal(None, "/kdeglobals", "org.kde.kconfig.notify", "ConfigChanged",
                        GLib.Variant("(a{saay})", (changes,)))
        bus.emit_signal(None, "/KGlobalSettings", "org.kde.KGlobalSettings", "notifyChange",
                        GLib.Variant("(ii)", (0, 0)))
        bus.flush_sync(None)

#!/usr/bin/python3
"""A bare WebKitGTK window for WebKitWebDriver (named in its capability
webkitgtk:browserOptions): no header bar and no smallest size, so the
window's size is the page's, down to a phone's.

    webkit-window.py [--languages=fr-FR,fr] [--no-scripts] [--no-webassembly] [the driver's own options]
"""
import ctypes
import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2  # noqa: E402

options = sys.argv[1:]
languages = next((o.split("=", 1)[1] for o in options if o.startswith("--languages=")), "fr-FR,fr")
context = WebKit2.WebContext.get_default()
context.set_automation_allowed(True)
context.set_preferred_languages(languages.split(","))
windows = []


def create_view(session):
    content = WebKit2.UserContentManager()
    if "--no-webassembly" in options:
        # A browser without WebAssembly is one without the global.
        content.add_script(WebKit2.UserScript("delete globalThis.WebAssembly;",
                                              WebKit2.UserContentInjectedFrames.ALL_FRAMES,
                                              WebKit2.UserScriptInjectionTime.START, None, None))
    view = WebKit2.WebView(web_context=context, is_controlled_by_automation=True, user_content_manager=content)
    view.get_settings().set_enable_javascript("--no-scripts" not in options)
    window = Gtk.Window()
    window.set_decorated(False)
    window.set_default_size(800, 600)
    window.add(view)
    # Closed by the driver (its session deleted): gone, with the program
    # once no window is left.
    view.connect("close", lambda _: window.destroy())
    window.connect("destroy", closed)
    window.show_all()
    # No window manager hands it the focus: taken, so that :focus shows as
    # in the window a player looks at.
    window.present()
    view.grab_focus()
    windows.append(window)
    return view


def closed(window):
    windows.remove(window)
    if not windows:
        Gtk.main_quit()


def started(_, session):
    info = WebKit2.ApplicationInfo()
    info.set_name("rivanelle-test")
    info.set_version(1, 0, 0)
    session.set_application_info(info)
    session.connect("create-web-view", create_view)


# Letters as GNOME and KDE draw them out of the box (slight hinting, advances
# unrounded); GTK without a desktop's settings hints them fully, which rounds
# each advance to a whole pixel.
settings = Gtk.Settings.get_default()
settings.set_property("gtk-xft-antialias", 1)
settings.set_property("gtk-xft-hinting", 1)
settings.set_property("gtk-xft-hintstyle", "hintslight")
context.connect("automation-started", started)
# Gone with the driver that started it, however it ends.
ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
Gtk.main()

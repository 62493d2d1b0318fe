#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Quintora authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The smallest WebKitGTK browser WebKitWebDriver can drive: a window with a
# web view and nothing else, the page's console messages on standard output.
# MiniBrowser, in its automation mode, keeps its data in a private session,
# for which WebKit passes no console message on; this one keeps its data in
# the folder QUINTORA_WEBKIT_DATA names, made fresh for each browser.
import os
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import Gtk, WebKit2  # noqa: E402

Gtk.init(sys.argv)
folder = os.environ['QUINTORA_WEBKIT_DATA']
manager = WebKit2.WebsiteDataManager(base_data_directory=os.path.join(folder, 'data'),
                                     base_cache_directory=os.path.join(folder, 'cache'))
context = WebKit2.WebContext.new_with_website_data_manager(manager)
context.set_automation_allowed(True)
settings = WebKit2.Settings(enable_write_console_messages_to_stdout=True)


def new_view(session):
    view = WebKit2.WebView(web_context=context, settings=settings, is_controlled_by_automation=True)
    window = Gtk.Window()
    window.add(view)
    view.connect('close', lambda v: window.destroy())
    window.show_all()
    return view


def started(context, session):
    info = WebKit2.ApplicationInfo()
    info.set_name('QuintoraWebKit')
    info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
    session.set_application_info(info)
    session.connect('create-web-view', new_view)


context.connect('automation-started', started)
Gtk.main()

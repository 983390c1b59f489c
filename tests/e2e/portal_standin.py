#!/usr/bin/python3
"""A stand-in for the desktop portal's Screenshot interface, for the end-to-end tests of
the screen pick. It owns org.freedesktop.portal.Desktop on the session bus and answers
PickColor as the mode says; the Response is sent on the request's path (the handle-token
convention) before PickColor returns, so a caller that subscribes late never hears it.

Usage: portal_standin.py MODE LOG
  MODE: colour R G B (doubles) | cancel | fail | version1 | nan | string | missing | badargs
  LOG:  each request's path is appended as "request PATH"; "ready" once the name is owned.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"


def log(line):
    with open(LOG, "a") as f:
        f.write(line + "\n")


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class BadRequest(dbus.service.Object):
    """A request whose Response is of the wrong types: no (u, a{sv}) at all."""

    @dbus.service.signal(REQUEST, signature="s")
    def Response(self, text):
        pass


class Portal(dbus.service.Object):
    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SCREENSHOT and name == "version":
            return dbus.UInt32(1 if MODE[0] == "version1" else 2, variant_level=1)
        raise dbus.exceptions.DBusException("no such property", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def PickColor(self, parent_window, options, sender):
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (PATH, sender.lstrip(":").replace(".", "_"), token)
        log("request " + path)
        request = (BadRequest if MODE[0] == "badargs" else Request)(BUS, path)
        answer(request)
        return dbus.ObjectPath(path)


def answer(request):
    mode = MODE[0]
    if mode == "colour":
        colour = dbus.Struct([dbus.Double(float(v)) for v in MODE[1:4]], signature="ddd")
        request.Response(dbus.UInt32(0), {"color": colour})
    elif mode == "cancel":
        request.Response(dbus.UInt32(1), {})
    elif mode == "fail":
        request.Response(dbus.UInt32(2), {})
    elif mode == "nan":
        colour = dbus.Struct([dbus.Double(float("nan")), dbus.Double(0.5), dbus.Double(0.5)], signature="ddd")
        request.Response(dbus.UInt32(0), {"color": colour})
    elif mode == "string":
        request.Response(dbus.UInt32(0), {"color": dbus.String("#ff9900")})
    elif mode == "missing":
        request.Response(dbus.UInt32(0), {})
    elif mode == "badargs":
        request.Response("#ff9900")
    log("answered " + mode)


if __name__ == "__main__":
    MODE = sys.argv[1:-1]
    LOG = sys.argv[-1]
    DBusGMainLoop(set_as_default=True)
    BUS = dbus.SessionBus()
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", BUS)
    Portal(BUS, PATH)
    log("ready")
    GLib.MainLoop().run()

# Walks the AT-SPI tree of every application on the accessibility bus, as a
# screen reader sees it, and prints "role|name|description" of each node,
# one per line, indented by its depth. It calls the bus through gdbus, so
# nothing but the session bus and glib's tools is needed.
import re, subprocess, sys
def call(*args):
    return subprocess.run(["gdbus", "call", *args], capture_output=True, text=True, timeout=20).stdout.strip()
addr = re.search(r"'([^']*)'", call("--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress")).group(1)
def acall(dest, path, method, *rest):
    return call("--address", addr, "--dest", dest, "--object-path", path, "--method", method, *rest)
def prop(dest, path, name):
    out = acall(dest, path, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", name)
    m = re.search(r"<'(.*)'>", out, re.S)
    return m.group(1) if m else ""
def children(dest, path):
    return re.findall(r"\('([^']*)', (?:objectpath )?'([^']*)'\)", acall(dest, path, "org.a11y.atspi.Accessible.GetChildren"))
def walk(dest, path, depth):
    role = re.search(r"'(.*)'", acall(dest, path, "org.a11y.atspi.Accessible.GetRoleName") or "('',)")
    print("%s%s|%s|%s" % ("  " * depth, role.group(1) if role else "", prop(dest, path, "Name"), prop(dest, path, "Description")))
    if depth < 8:
        for d, p in children(dest, path): walk(d, p, depth + 1)
for d, p in children("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"):
    walk(d, p, 0)

#!/bin/sh
# Runs a dialog test on a private Xvfb display inside its own D-Bus session
# with the accessibility bus started and Qt's AT-SPI bridge on. Exit 77
# (skipped) when the tools are missing.
set -u
for tool in Xvfb dbus-run-session gdbus python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool: skipped"; exit 77; }
done
fds=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$fds" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fds"' EXIT
for _ in $(seq 50); do [ -s "$fds" ] && break; sleep 0.1; done
[ -s "$fds" ] || { echo "Xvfb did not start: skipped"; exit 77; }
DISPLAY=:$(head -n1 "$fds")
export DISPLAY QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
dbus-run-session -- sh -c '
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null 2>&1 || { echo "no accessibility bus: skipped"; exit 77; }
    exec "$@"' sh "$@"

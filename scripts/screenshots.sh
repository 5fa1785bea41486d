#!/bin/sh
# Pictures of every dialog for docs/: the demo store and a copy of the sample
# statement in a temporary directory, "brevantor gui" on a private Xvfb
# display, walked through the README's flow by the tour plugin
# (tests/plugins/ScreenshotTour.cpp), which writes the PNG files into docs/.
# Run after `make build`; SCREENSHOT_DISPLAY picks the display number (97).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
B=$ROOT/build/app/brevantor
PLUGINS=$ROOT/build/tests/plugins
cmake --build --preset default --target brevantor_app brevantor_screenshot_tour >/dev/null
WORK=$(mktemp -d)
N=${SCREENSHOT_DISPLAY:-97}
Xvfb ":$N" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
cp samples/bank-statement-2003-06.csv "$WORK/"
export BREVANTOR_STORE="$WORK/suite.db" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
"$B" suite init --demo >/dev/null
sleep 1
cd "$WORK"
DISPLAY=":$N" QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$PLUGINS" \
    QT_QPA_GENERIC_PLUGINS="brevantortour:$ROOT/docs|$WORK/bank-statement-2003-06.csv" \
    timeout 90 "$B" gui --account 1001

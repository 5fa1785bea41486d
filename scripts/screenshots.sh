#!/bin/sh
# Pictures of every dialog for docs/: the demo store and a copy of the sample
# statement in a folder of a plain name (SCREENSHOT_FOLDER, /tmp/cashier), "brevantor gui" on a private Xvfb
# display, walked through the README's flow by the tour plugin
# (tests/plugins/ScreenshotTour.cpp), which writes the PNG files into docs/;
# the two paths reach it through BREVANTOR_TOUR_DOCS and BREVANTOR_TOUR_STATEMENT.
# Run after `make build`; SCREENSHOT_DISPLAY picks the display number (97).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
B=$ROOT/build/app/brevantor
PLUGINS=$ROOT/build/tests/plugins
cmake --build --preset default --target brevantor_app brevantor_screenshot_tour >/dev/null
# The statement lies in a folder of a plain name, so that no picture shows
# a machine's temporary path; it must not exist yet and goes at the end.
NEUTRAL=${SCREENSHOT_FOLDER:-/tmp/cashier}
if [ -e "$NEUTRAL" ]; then echo "$NEUTRAL exists already" >&2; exit 1; fi
WORK=$NEUTRAL/statements
mkdir -p "$WORK"
N=${SCREENSHOT_DISPLAY:-97}
Xvfb ":$N" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$NEUTRAL"' EXIT
cp samples/bank-statement-2003-06.csv "$WORK/"
export BREVANTOR_STORE="$WORK/suite.db" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
"$B" suite init --demo >/dev/null
sleep 1
cd "$WORK"
LC_ALL=C.UTF-8 DISPLAY=":$N" QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$PLUGINS" \
    QT_QPA_GENERIC_PLUGINS=brevantortour BREVANTOR_TOUR_DOCS="$ROOT/docs" \
    BREVANTOR_TOUR_STATEMENT="$WORK/bank-statement-2003-06.csv" \
    timeout 90 "$B" gui --account 1001

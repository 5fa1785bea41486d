#!/bin/sh
# Installs the Debian packages the project builds, tests and runs with, when
# they are missing. Works as root and through sudo; does nothing when all
# packages are already there, so every make target can call it cheaply.
set -e

PACKAGES="build-essential cmake ninja-build pkg-config git \
qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql postgresql \
libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
fonts-noto-cjk xvfb sqlite3 libsqlite3-dev clang libclang-rt-14-dev bc time \
libzip-dev libexpat1-dev libfreexl-dev libxlsxwriter-dev libxml2-dev dpkg-dev lintian \
dbus-daemon libglib2.0-bin at-spi2-core python3"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "setup: installing$missing" >&2
if [ "$(id -u)" = 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing

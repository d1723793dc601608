#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the reports need, then configures.
#   bash scripts/setup.sh        the program's optimised build, in build/: the manager and the
#                                print module only
#   bash scripts/setup.sh test   the test build with AddressSanitizer and
#                                UndefinedBehaviorSanitizer, in build-test/, with every test
#                                and bench
#   bash scripts/setup.sh package  the Debian package, made in build-package/ (scripts/package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev qt6-multimedia-dev
          qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n libgl-dev libzip-dev zip unzip poppler-utils sqlite3
          fonts-liberation2 fonts-urw-base35 xvfb xauth zbar-tools desktop-file-utils appstream dpkg-dev
          qt6-httpserver-dev qt6-websockets-dev libqrencode-dev libssl-dev
          help2man lintian devscripts git)
# The test build also hears the manager through the real screen reader on a private desktop,
# and drives the live board's page in a real browser.
if [ "${1:-}" = test ]; then
  packages+=(orca openbox speech-dispatcher at-spi2-core dbus-x11 xdotool chromium chromium-driver python3-selenium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
case "${1:-}" in
  package)
    exec bash scripts/package.sh ;;
  test)
    # -O1 keeps the sanitizers' reports exact while the tests still run in seconds.
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DORB_SANITIZE=ON -DORB_TESTS=ON >/dev/null ;;
  *)
    cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null ;;
esac

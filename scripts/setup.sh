#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test vorelan.
# Does nothing when everything is already present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-tools-dev-tools qt6-tools-dev qt6-l10n-tools
  libgl-dev libvulkan-dev libxkbcommon-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-dialogs qml6-module-qtcore qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qtquick-shapes qml6-module-qt-labs-folderlistmodel
  libavcodec-dev libavformat-dev libavdevice-dev libavutil-dev libswresample-dev libswscale-dev
  ffmpeg libssl-dev openssl nlohmann-json3-dev libicu-dev
  pulseaudio pulseaudio-utils
  xvfb libgl1-mesa-dri
  toybox iproute2 util-linux procps python3
  qt6-translations-l10n librsvg2-bin qt6-image-formats-plugins
  desktop-file-utils appstream dpkg-dev file
  clang-14 libclang-rt-14-dev
  libavahi-client-dev libqrencode-dev libexif-dev
  avahi-daemon avahi-utils dbus-daemon python3-zeroconf zbar-tools
  qt6-wayland weston
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
have_adb() { dpkg-query -W -f='${Status}\n' adb 2>/dev/null | grep -q '^install ok installed$'; }
adb_backports() { have_adb && dpkg-query -W -f='${Version}\n' adb | grep -q '^1:3[4-9]'; }

if [ ${#missing[@]} -eq 0 ] && adb_backports; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# bookworm-backports, built from the mirror this machine already uses.
backports_list=/etc/apt/sources.list.d/vorelan-backports.list
if ! adb_backports && [ ! -e "$backports_list" ]; then
  mirror=$(
    { grep -hsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}';
      grep -hsE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | awk '{for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; break}}'; } \
    | grep -v -- '-security' | grep -E '/debian/?$' | head -n 1 || true)
  if [ -n "$mirror" ]; then
    echo "deb ${mirror%/} bookworm-backports main" | $SUDO tee "$backports_list" >/dev/null
  fi
fi

$SUDO apt-get update -qq || true
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! adb_backports; then
  if $SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports adb; then
    :
  else
    echo "setup: bookworm-backports is out of reach; installing adb from the main suite (no 'adb pair', no 'adb mdns')" >&2
    have_adb || $SUDO apt-get install -y -qq --no-install-recommends adb
  fi
fi

#!/usr/bin/env bash
# What an installation and the Debian package hold: the program, the menu
# entry, the icons and the AppStream metadata, each accepted by its validator.
# Usage: proverit_ustanovku.sh <build folder>
set -euo pipefail
sborka=$(cd "$1" && pwd)
vremennaya=$(mktemp -d)
trap 'rm -rf "$vremennaya"' EXIT
oshibki=0
plokho() { echo "FAIL: $*" >&2; oshibki=$((oshibki + 1)); }

razmery=(16 22 24 32 48 64 128 256 512)
fayly=(bin/vorelan share/applications/vorelan.desktop share/metainfo/pro.ostrovik.vorelan.metainfo.xml
       share/icons/hicolor/scalable/apps/vorelan.svg)
for r in "${razmery[@]}"; do fayly+=("share/icons/hicolor/${r}x${r}/apps/vorelan.png"); done

# cmake --install
cmake --install "$sborka" --prefix "$vremennaya/prefiks" >/dev/null
for f in "${fayly[@]}"; do
  [ -f "$vremennaya/prefiks/$f" ] || plokho "cmake --install did not place $f"
done
for r in "${razmery[@]}"; do
  file "$vremennaya/prefiks/share/icons/hicolor/${r}x${r}/apps/vorelan.png" | grep -q "PNG image data, $r x $r," \
    || plokho "the ${r}x${r} icon is not a $r by $r PNG"
done
desktop-file-validate "$vremennaya/prefiks/share/applications/vorelan.desktop" || plokho "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$vremennaya/prefiks/share/metainfo/pro.ostrovik.vorelan.metainfo.xml" \
  || plokho "appstreamcli validate"
grep -qx "Icon=vorelan" "$vremennaya/prefiks/share/applications/vorelan.desktop" || plokho "the menu entry names another icon"
grep -q "<launchable type=\"desktop-id\">vorelan.desktop</launchable>" \
  "$vremennaya/prefiks/share/metainfo/pro.ostrovik.vorelan.metainfo.xml" || plokho "the metainfo launches another desktop file"

# cpack -G DEB, into a folder of its own
(cd "$sborka" && cpack -G DEB -B "$vremennaya/paket" >/dev/null)
paket=$(ls "$vremennaya"/paket/vorelan_*_*.deb)
spisok=$(dpkg-deb -c "$paket" | awk '{print $6}')
for f in "${fayly[@]}"; do
  grep -qx "./usr/$f" <<<"$spisok" || plokho "the package lacks /usr/$f"
done
zavisimosti=$(dpkg-deb -f "$paket" Depends)
for p in adb libpulse0 libssl3 libavcodec libavdevice libswscale libswresample libqt6quick6 qt6-translations-l10n \
         qml6-module-qtquick-controls qml6-module-qtquick-dialogs qml6-module-qtquick-layouts qml6-module-qtcore; do
  grep -qE "(^|, )$p[^,]*" <<<"$zavisimosti" || plokho "the package does not depend on $p"
done

[ "$oshibki" -eq 0 ] && echo "installation and package hold what they should"
exit $((oshibki > 0))

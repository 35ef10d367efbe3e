#!/usr/bin/env bash
# Builds the Debian package in the given build folder (default: build),
# installs it with apt-get, starts the installed program on Qt's offscreen
# platform, checks that it keeps running, and removes the package again.
# Everything after the build runs inside a private network namespace, so apt
# uses only what the machine already has and the program reaches nobody.
# Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
papka=${1:-build}
if [ "${2:-}" != "--vnutri" ]; then
  (cd "$papka" && rm -f vorelan_*.deb && cpack -G DEB >/dev/null)
  exec bash scripts/v_seti.sh bash "$0" "$papka" --vnutri
fi

paket=$(ls "$PWD/$papka"/vorelan_*.deb)
bylo=$(dpkg-query -W -f='${Status}' vorelan 2>/dev/null || true)
if [ "$bylo" = "install ok installed" ]; then
  echo "proverit_paket: vorelan is already installed here; not touching it" >&2
  exit 1
fi
ubrat() { DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vorelan >/dev/null || true; }
trap ubrat EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$paket" >/dev/null
for f in /usr/bin/vorelan /usr/share/applications/vorelan.desktop \
         /usr/share/icons/hicolor/scalable/apps/vorelan.svg \
         /usr/share/icons/hicolor/48x48/apps/vorelan.png \
         /usr/share/metainfo/pro.ostrovik.vorelan.metainfo.xml; do
  [ -e "$f" ] || { echo "proverit_paket: $f is not installed" >&2; exit 1; }
done

dom=$(mktemp -d)
HOME=$dom QT_QPA_PLATFORM=offscreen /usr/bin/vorelan >"$dom/vyvod" 2>&1 &
pid=$!
# Started when it has written its remembered choices; still running after.
for _ in $(seq 1 300); do
  [ -e "$dom/.config/vorelan/vybor.ini" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "proverit_paket: the installed program ended early:" >&2
  cat "$dom/vyvod" >&2
  exit 1
fi
[ -e "$dom/.config/vorelan/vybor.ini" ] || { echo "proverit_paket: no vybor.ini written" >&2; kill "$pid"; exit 1; }
kill "$pid"
wait "$pid" || true
if grep -E "qrc:|module .* is not installed|Cannot load" "$dom/vyvod" >&2; then
  echo "proverit_paket: the installed program reported QML errors" >&2
  exit 1
fi
rm -rf "$dom"
echo "proverit_paket: $(basename "$paket") installs, starts and is removed again"

#!/usr/bin/env bash
# Checks an installed vorelan package under the given root (/ for this
# machine, or an installed tree): its files are in place, and the program
# starts on Qt's offscreen platform with a fresh HOME, keeps running, loads
# its QML without errors, and is stopped again. The program always runs in a
# private network namespace of its own. Needs root (chroot).
# Usage: scripts/proverit_zapusk_paketa.sh KOREN
set -euo pipefail
cd "$(dirname "$0")/.."
koren=${1:?usage: proverit_zapusk_paketa.sh KOREN}

for f in /usr/bin/vorelan /usr/share/applications/vorelan.desktop \
         /usr/share/icons/hicolor/scalable/apps/vorelan.svg \
         /usr/share/icons/hicolor/48x48/apps/vorelan.png \
         /usr/share/metainfo/pro.ostrovik.vorelan.metainfo.xml; do
  [ -e "$koren$f" ] || { echo "proverit_zapusk_paketa: $f is not installed" >&2; exit 1; }
done

# HOME is made under the root's /tmp, so the program sees it at
# /tmp/<name> and this script at $koren/tmp/<name>.
dom=$(mktemp -d "${koren%/}/tmp/vorelan-dom.XXXXXX")
dom_vnutri=/tmp/$(basename "$dom")
pid=
# The program starts adb's server, which outlives it; whatever is left in
# the program's network namespace is stopped with it.
svoya_set=$(readlink /proc/self/ns/net)
set_programmy=
ostanovit_ostavshiesya() {
  [ -n "$set_programmy" ] || return 0
  local sig p ostalos
  for sig in TERM TERM TERM KILL; do
    ostalos=
    for p in /proc/[0-9]*; do
      if [ "$(readlink "$p/ns/net" 2>/dev/null)" = "$set_programmy" ]; then
        kill "-$sig" "${p#/proc/}" 2>/dev/null && ostalos=1
      fi
    done
    [ -n "$ostalos" ] || return 0
    sleep 1
  done
}
ubrat() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  ostanovit_ostavshiesya
  rm -rf "$dom"
}
trap ubrat EXIT

bash scripts/v_seti.sh chroot "$koren" env -i HOME="$dom_vnutri" QT_QPA_PLATFORM=offscreen \
  PATH=/usr/bin:/bin /usr/bin/vorelan >"$dom/vyvod" 2>&1 &
pid=$!
# Started when it has written its remembered choices; still running after.
for _ in $(seq 1 300); do
  if [ -z "$set_programmy" ]; then
    set_programmy=$(readlink "/proc/$pid/ns/net" 2>/dev/null || true)
    [ "$set_programmy" != "$svoya_set" ] || set_programmy=
  fi
  [ -e "$dom/.config/vorelan/vybor.ini" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "proverit_zapusk_paketa: the installed program ended early:" >&2
  cat "$dom/vyvod" >&2
  exit 1
fi
if [ ! -e "$dom/.config/vorelan/vybor.ini" ]; then
  echo "proverit_zapusk_paketa: no vybor.ini written; the program said:" >&2
  cat "$dom/vyvod" >&2
  exit 1
fi
kill "$pid"
wait "$pid" || true
pid=
ostanovit_ostavshiesya
if grep -E "qrc:|module .* is not installed|модуль .* не установлен|Cannot load" "$dom/vyvod" >&2; then
  echo "proverit_zapusk_paketa: the installed program reported QML errors" >&2
  exit 1
fi
sed 's/^/  | /' "$dom/vyvod"
echo "proverit_zapusk_paketa: the installed program starts and keeps running"

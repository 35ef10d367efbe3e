#!/usr/bin/env bash
# Installs the Debian package from the given build folder (default: build)
# on a clean Debian 12: a minimal bookworm tree made by debootstrap, where apt
# has to bring every dependency itself. Prints what apt pulled in, refuses
# development packages among them, then starts the installed program there
# (scripts/proverit_zapusk_paketa.sh, in a private network namespace). The tree
# is made in a temporary folder under the given scratch folder (default:
# /var/tmp) and removed afterwards.
# Needs root and Debian's mirror (VORELAN_ZERKALO, default deb.debian.org);
# that is why it is not part of the test suite.
# Usage: scripts/proverit_paket_chisto.sh [build folder] [scratch folder]
set -euo pipefail
chern=$(realpath -m "${2:-/var/tmp}")
cd "$(dirname "$0")/.."
papka=${1:-build}
zerkalo=${VORELAN_ZERKALO:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "proverit_paket_chisto: needs root" >&2; exit 1; }
command -v debootstrap >/dev/null ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null

(cd "$papka" && rm -f vorelan_*.deb && cpack -G DEB >/dev/null)
paket=$(ls "$PWD/$papka"/vorelan_*.deb)

mkdir -p "$chern"
koren=$(mktemp -d "$chern/vorelan-chisto.XXXXXX")
chmod 755 "$koren"   # apt downloads as _apt, who must reach into the tree
smontirovano=()
ubrat() {
  local i
  for ((i = ${#smontirovano[@]} - 1; i >= 0; i--)); do
    umount "${smontirovano[i]}" || umount -l "${smontirovano[i]}" || true
  done
  # Never remove through a mount that is still there (/dev is bound in).
  if grep -q " $koren/" /proc/mounts; then
    echo "proverit_paket_chisto: mounts left under $koren; not removing it" >&2
  else
    rm -rf --one-file-system "$koren"
  fi
}
trap ubrat EXIT
smontirovat() {
  mount "$@"
  smontirovano+=("${!#}")
}

echo "proverit_paket_chisto: debootstrap bookworm from $zerkalo"
debootstrap --variant=minbase bookworm "$koren" "$zerkalo" >"$koren.log" 2>&1 ||
  { tail -20 "$koren.log" >&2; rm -f "$koren.log"; exit 1; }
rm -f "$koren.log"
echo "proverit_paket_chisto: the clean tree takes $(du -sm "$koren" | cut -f1) MB"

# A Debian 12 as installed: the release with its updates and security suites.
cat >"$koren/etc/apt/sources.list" <<EOF
deb $zerkalo bookworm main
deb $zerkalo bookworm-updates main
deb ${zerkalo}-security bookworm-security main
EOF
# Packages must not start services in the tree.
printf '#!/bin/sh\nexit 101\n' >"$koren/usr/sbin/policy-rc.d"
chmod +x "$koren/usr/sbin/policy-rc.d"

smontirovat -t proc proc "$koren/proc"
smontirovat --bind /dev "$koren/dev"
smontirovat --bind /dev/pts "$koren/dev/pts"
smontirovat -t sysfs sysfs "$koren/sys"

v_dereve() { chroot "$koren" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
# The cache holds debootstrap's own packages; emptied, it holds what the
# install downloads.
v_dereve apt-get update -qq
v_dereve apt-get clean
v_dereve dpkg-query -W -f='${Package}\n' | sort >"$koren/tmp/bylo"
cp "$paket" "$koren/tmp/"
v_dereve apt-get install -y --no-install-recommends "/tmp/$(basename "$paket")" >"$koren/tmp/apt.log" ||
  { cat "$koren/tmp/apt.log" >&2; exit 1; }
grep -E "newly installed|^Need to get|^After this operation" "$koren/tmp/apt.log"
v_dereve dpkg-query -W -f='${Package}\n' | sort >"$koren/tmp/stalo"
comm -13 "$koren/tmp/bylo" "$koren/tmp/stalo" >"$koren/tmp/novye"
skachano=$(du -cb "$koren"/var/cache/apt/archives/*.deb | tail -1 | cut -f1)
echo "proverit_paket_chisto: $(wc -l <"$koren/tmp/novye") packages pulled in," \
  "$((skachano / 1000000)) MB downloaded, the tree now takes" \
  "$(du -sxm "$koren" | cut -f1) MB:"
paste -sd' ' "$koren/tmp/novye" | fold -s -w 78 | sed 's/^/  /'
if grep -E -- '-dev$|^(gcc|g\+\+|cpp|make|cmake)(-[0-9.]+)?$' "$koren/tmp/novye" >&2; then
  echo "proverit_paket_chisto: the package pulls in development packages" >&2
  exit 1
fi

bash scripts/proverit_zapusk_paketa.sh "$koren"
echo "proverit_paket_chisto: $(basename "$paket") installs and starts on a clean Debian 12"

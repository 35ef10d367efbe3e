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
bash scripts/proverit_zapusk_paketa.sh /
echo "proverit_paket: $(basename "$paket") installs, starts and is removed again"

#!/usr/bin/env bash
# Runs a command with two small file systems of its own, in a private mount
# namespace: VORELAN_POLNYY_DISK names a 1 MiB tmpfs to fill, and
# VORELAN_DISK_CHTENIYA a read-only one. Must already run inside a private
# network namespace (scripts/v_seti.sh), as root.
set -euo pipefail
if [ "${1:-}" != "--vnutri" ]; then
  exec unshare --mount --propagation private bash "$0" --vnutri "$@"
fi
shift
koren=$(mktemp -d)
mkdir "$koren/polnyy" "$koren/chtenie"
mount -t tmpfs -o size=1m,mode=0777 tmpfs "$koren/polnyy"
mount -t tmpfs -o size=1m,mode=0777,ro tmpfs "$koren/chtenie"
trap 'umount "$koren/polnyy" "$koren/chtenie"; rm -rf "$koren"' EXIT
export VORELAN_POLNYY_DISK=$koren/polnyy VORELAN_DISK_CHTENIYA=$koren/chtenie
"$@"

#!/usr/bin/env bash
# Runs a command beside a real Avahi and a simulated phone's network:
#   - a private mount namespace with a tmpfs on /run, holding a private
#     system D-Bus and avahi-daemon limited to the interface "vd";
#   - the phone's side, a network namespace of its own joined to this one by
#     the veth pair vd/vp, with link-local addresses that exist only there
#     (169.254.77.1 here, 169.254.77.2 on the phone).
# The command gets VORELAN_NS_TELEFONA, the pid whose network namespace is
# the phone's (for nsenter). Must already run inside a private network
# namespace (scripts/v_seti.sh), as root.
set -euo pipefail
if [ "${1:-}" != "--vnutri" ]; then
  exec unshare --mount --propagation private bash "$0" --vnutri "$@"
fi
shift
mount -t tmpfs -o mode=0755 tmpfs /run
mkdir -p /run/dbus /run/avahi-daemon

unshare --net sleep infinity &
telefon=$!
trap 'kill $telefon 2>/dev/null; [ -f /run/avahi-daemon/pid ] && kill "$(cat /run/avahi-daemon/pid)" 2>/dev/null; [ -f /run/dbus/pid ] && kill "$(cat /run/dbus/pid)" 2>/dev/null; true' EXIT
# Wait until the sleeper has its own network namespace.
for _ in $(seq 100); do
  [ "$(readlink /proc/$telefon/ns/net)" != "$(readlink /proc/$$/ns/net)" ] && break
  sleep 0.05
done
v_telefone() { nsenter --net=/proc/$telefon/ns/net "$@"; }
ip link add vd type veth peer name vp netns "$telefon"
ip addr add 169.254.77.1/16 dev vd
ip link set vd up
v_telefone ip link set lo up
v_telefone ip addr add 169.254.77.2/16 dev vp
v_telefone ip link set vp up

export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket
dbus-daemon --system --fork
cat > /run/avahi-daemon.conf <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=vd
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
disable-publishing=yes
CONF
avahi-daemon --no-drop-root --no-chroot --no-rlimits -f /run/avahi-daemon.conf -D

export VORELAN_NS_TELEFONA=$telefon
"$@"

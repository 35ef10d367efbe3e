#!/usr/bin/env bash
# Runs a command inside a new private network namespace: loopback up, the
# default route and 255.255.255.255 on loopback, so nothing started inside can
# reach another machine. Nested calls give each test a namespace of its own.
set -euo pipefail
if [ "${1:-}" != "--vnutri" ]; then
  flagi=(--net)
  [ "$(id -u)" -eq 0 ] || flagi+=(--map-root-user)
  exec unshare "${flagi[@]}" bash "$0" --vnutri "$@"
fi
shift
# No system or session bus: nothing started here reaches a D-Bus service of
# the machine (such as an Avahi that browses the real network, or the
# desktop's notifications). Tests that need one start their own and point
# this at it.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/vorelan/system_bus_socket
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vorelan/session_bus_socket
ip link set lo up
ip route add default dev lo
ip route add broadcast 255.255.255.255 dev lo table local 2>/dev/null || true
ip route add 255.255.255.255/32 dev lo 2>/dev/null || true
exec "$@"

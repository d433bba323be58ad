#!/usr/bin/env bash
# loopback-only.sh COMMAND [ARGS...]
#   --check      exit 0 only when already inside such a namespace
#   --self-test  makes one and shows it is one: lo alone; a datagram to a documentation address
#                (192.0.2.1) and to the IPv6 one (2001:db8::1) refused, unreachable; one to
#                127.0.0.1 sent
# Runs COMMAND where the only network is this machine's loopback: in a network namespace of its
# own (unshare --net) whose one interface, lo, is up. Whatever COMMAND or the programs it starts
# try (the clock check's time server named in some info.ini, a link opened), nothing can leave the
# machine: there is no route but 127.0.0.0/8. Already in such a namespace, COMMAND runs as it is.
# Before COMMAND starts, the namespace is checked: its interfaces (from /proc/self/net/dev, which
# follows the namespace) must be lo alone, and lo must be up; otherwise nothing runs.
# COMMAND sees VESPARO_LOOPBACK_ONLY=1.
# Needs root, or sudo (the command then runs as the calling user again, environment kept).
# The exit code is COMMAND's; 125 when the namespace could not be made or is not loopback-only.
set -uo pipefail

# Interfaces of the current network namespace, one per line.
interfaces() { sed -n 's/^ *\([^:]*\):.*/\1/p' /proc/self/net/dev | sort; }
loopback_only() {
  [[ $(interfaces) == lo ]] || return 1
  ip -o link show lo 2>/dev/null | grep -q '[<,]UP[,>]'
}

if [[ ${1:-} == --check ]]; then loopback_only; exit; fi
if [[ ${1:-} == --self-test ]]; then
  exec "$(realpath "${BASH_SOURCE[0]}")" python3 -c '
import socket, sys
print("interfaces:", open("/proc/self/net/dev").read().split("\n")[2:-1])
ok = True
for family, address in ((socket.AF_INET, "192.0.2.1"), (socket.AF_INET6, "2001:db8::1")):
    s = socket.socket(family, socket.SOCK_DGRAM)
    try:
        s.sendto(b"x", (address, 123))
        print("FAIL: a datagram to", address, "was sent"); ok = False
    except OSError as e:
        print("ok: to", address, "refused:", e.strerror)
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
s.sendto(b"x", s.getsockname())
print("ok: loopback works:", s.recv(8) == b"x")
sys.exit(0 if ok else 1)'
fi

export VESPARO_LOOPBACK_ONLY=1
if [[ ${1:-} == --inside ]]; then
  # In the new namespace, as root: loopback up, the namespace checked, then COMMAND.
  shift
  run_as=$1; shift
  ip link set lo up || { echo "loopback-only: cannot bring lo up" >&2; exit 125; }
  if ! loopback_only; then
    echo "loopback-only: the namespace has other interfaces: $(interfaces | tr '\n' ' ')" >&2
    exit 125
  fi
  if [[ $run_as == root ]]; then exec "$@"; fi
  exec setpriv --reuid="${run_as%:*}" --regid="${run_as#*:}" --init-groups -- "$@"
fi

if loopback_only; then exec "$@"; fi

self=$(realpath "${BASH_SOURCE[0]}")
if [[ $(id -u) -eq 0 ]]; then
  exec unshare --net -- "$self" --inside root "$@"
fi
command -v sudo >/dev/null || { echo "loopback-only: needs root or sudo for unshare --net" >&2; exit 125; }
exec sudo --preserve-env unshare --net -- "$self" --inside "$(id -u):$(id -g)" "$@"

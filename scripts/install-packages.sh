#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing (as root, or through sudo).
# While another package manager (apt-get, unattended-upgrades) holds apt's lock, each apt-get
# is tried again every second, for at most PRISONER_APT_WAIT seconds (default 600).
# Usage: scripts/install-packages.sh PACKAGE...
set -euo pipefail
wait_limit=${PRISONER_APT_WAIT:-600}
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

apt_get() { # apt_get ARGS...: apt-get, waiting while another package manager holds the lock
  local start=$SECONDS waiting="" status
  while :; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get "$@" 2> "$errors" || status=$?
    if [ $status -eq 0 ] || ! grep -q 'Could not get lock' "$errors"; then
      cat "$errors" >&2
      return $status
    fi
    if [ $((SECONDS - start)) -ge "$wait_limit" ]; then
      cat "$errors" >&2
      echo "install-packages: another package manager still holds apt's lock after $wait_limit s;" \
           "run this again once it has finished" >&2
      return $status
    fi
    if [ -z "$waiting" ]; then
      echo "install-packages: another package manager holds apt's lock; waiting for it (at most $wait_limit s)" >&2
      waiting=yes
    fi
    sleep 1
  done
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"

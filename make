#!/bin/sh
# The README's commands start here: on a machine as bare as a minimal
# Debian 12 (no make, no sudo), this installs make and then runs it, and
# the Makefile installs everything else through scripts/setup.
set -eu
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    sudo=""
  else
    sudo="sudo"
  fi
  echo "make: installing make"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends make
fi
exec make "$@"

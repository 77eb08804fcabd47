#!/usr/bin/env bash
# Installs the Debian packages TORVEL needs to build, test and run, when
# they are missing.  Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev
  clang libclang-rt-14-dev
  tmux socat lrzsz jlha-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

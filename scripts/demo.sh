#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds TORVEL and starts it on a demo
# installation tree in ./demo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/setup.sh
scripts/build.sh build

demo="$top/demo"
if [ -x build/bin/MAKETREE ]; then
  build/bin/MAKETREE --demo "$demo"
else
  mkdir -p "$demo/TORVEL/PROGRAMM"
fi
echo "Demo installation tree: $demo/TORVEL"
ls "$demo/TORVEL"

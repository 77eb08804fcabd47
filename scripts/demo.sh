#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds TORVEL and starts it on a demo
# installation tree in ./demo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/setup.sh
scripts/build.sh build

demo="$top/demo"
build/bin/torvel-install --demo "$demo"
echo "Demo installation tree: $demo/TORVEL (drive C: = $demo)"
ls "$demo/TORVEL" "$demo/TORVEL/PROGRAMM"

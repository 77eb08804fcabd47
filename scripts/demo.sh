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

# Node 001 runs the network exchange program as its start batch would:
# it distributes the mail waiting in NET_TMP into boards and mailboxes,
# then once more for the notices and bounces the first run wrote.
export TORVEL_DRIVES="C=$demo"
cd "$demo/TORVEL/PROGRAMM"
for pass in 1 2; do
  "$top/build/bin/TVL_TOSS" 001 || echo "TVL_TOSS ended with exit code $?"
done
cd "$top"

echo
echo "Private mail (C:\\TORVEL\\MAILS):"; ls "$demo/TORVEL/MAILS"
echo "Boards (C:\\TORVEL\\BRETTER):"; ls -R "$demo/TORVEL/BRETTER"
echo "Waiting in NET_TMP:"; ls "$demo/TORVEL/NET_TMP"
echo "Distribution log (PM_STAT.TVL):"; cat "$demo/TORVEL/PROGRAMM/PM_STAT.TVL"

# Then the node starts as its start batch runs it: the sysop console
# TORVEL on this terminal (Alt-X ends it and the node), the online mailbox
# BOX when the console hands the node over.
if [ -t 0 ] && [ -t 1 ]; then
  echo
  echo "Starting node 001 (console TORVEL; Alt-X ends it)..."
  cd "$demo/TORVEL/PROGRAMM"
  "$top/build/bin/COMMAND" TVLSTART.BAT 001 || true
else
  echo
  echo "No terminal here: start the node yourself with"
  echo "  cd $demo/TORVEL/PROGRAMM && TORVEL_DRIVES=\"C=$demo\" $top/build/bin/COMMAND TVLSTART.BAT 001"
fi

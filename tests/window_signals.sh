#!/bin/sh
# The window ends cleanly on SIGTERM and on SIGINT: status 0, the --record
# file written, and its replay reaching the digest the window closed with.
# Skipped (77) where no X server can be started.
herocity=${1:?usage: window_signals.sh PATH/TO/herocity}
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
for sig in TERM INT; do
  xvfb-run -a -s '-screen 0 1280x720x24' sh -c '
    "$1" play --window --scene 2 --log --prefs "$2/store.sqlite" --record "$2/session.txt" >"$2/out.txt" 2>"$2/log.txt" &
    pid=$!
    # The game has run frames once it logs: its handlers are in place.
    n=0; while [ ! -s "$2/log.txt" ] && kill -0 $pid 2>/dev/null && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done
    kill -'"$sig"' $pid
    wait $pid' sh "$herocity" "$dir"
  status=$?
  if grep -q "no window" "$dir/log.txt" 2>/dev/null; then echo "no X server"; exit 77; fi
  [ $status -eq 0 ] || { echo "SIG$sig: status $status"; cat "$dir/log.txt" | tail -5; exit 1; }
  [ -s "$dir/session.txt" ] || { echo "SIG$sig: no --record file"; exit 1; }
  shown=$(grep '^digest:' "$dir/out.txt")
  replayed=$("$herocity" replay "$dir/session.txt" | grep '^digest:')
  [ -n "$shown" ] && [ "$shown" = "$replayed" ] || { echo "SIG$sig: window $shown, replay $replayed"; exit 1; }
  echo "SIG$sig: ended cleanly, $shown"
  rm -f "$dir/session.txt" "$dir/out.txt" "$dir/log.txt"
done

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
    # The window says when its stop handlers are in place; the scene it
    # loads first logs lines of its own before that. No signal is sent
    # before the window has said so (a slow start only waits longer).
    ready="window: open; SIGTERM or SIGINT ends the session"
    n=0; until grep -qF "$ready" "$2/log.txt" 2>/dev/null; do
      kill -0 $pid 2>/dev/null || { wait $pid; echo "ended before it was ready: status $?" >&2; exit 70; }
      [ $n -lt 2400 ] || { kill -KILL $pid; echo "not ready after 240 s" >&2; exit 70; }
      sleep 0.1; n=$((n+1))
    done
    kill -"$3" $pid
    wait $pid' sh "$herocity" "$dir" "$sig"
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

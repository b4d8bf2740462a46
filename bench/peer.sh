#!/bin/sh
# Runs BM_PeerCity and then the peer benchmark on the same two pinned cores,
# one after the other, and prints the peer's median frame over ours for each
# enemy count, and how our frame grows from 200 to 1000 enemies.
#
#   bench/peer.sh [BUILD_DIR]            (default: build)
#
# CORES     the two cores both runs are pinned to (default 2,3)
# PEER_DIR  the peer's folder (default: the one folder under ../shared/peers)
# PEER_CMD  the peer's run command, as its README gives it, run from the folder
#           that holds peers/ (default: the README's line for --n=50,200,1000)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cores=${CORES:-2,3}
bench=$build/herocity_bench
[ -x "$bench" ] || { echo "peer.sh: $bench is missing; build it first (make build)" >&2; exit 2; }

if [ -z "${PEER_DIR:-}" ]; then
    for d in "$root"/../shared/peers/*/; do
        [ -f "$d/README.md" ] && PEER_DIR=${d%/}
    done
fi
[ -n "${PEER_DIR:-}" ] && [ -f "$PEER_DIR/README.md" ] ||
    { echo "peer.sh: no peer found; set PEER_DIR to the peer's folder" >&2; exit 2; }
peers_parent=$(cd "$PEER_DIR/../.." && pwd)
if [ -z "${PEER_CMD:-}" ]; then
    PEER_CMD=$(grep -- '--n=50,200,1000' "$PEER_DIR/README.md" | head -n 1 | sed 's/#.*//; s/^ *//; s/ *$//')
fi
[ -n "$PEER_CMD" ] || { echo "peer.sh: no run command in $PEER_DIR/README.md; set PEER_CMD" >&2; exit 2; }
program=${PEER_CMD%% *}
command -v "$program" >/dev/null 2>&1 ||
    { echo "peer.sh: $program is not installed; install it as $PEER_DIR/README.md says" >&2; exit 2; }

ours=$(mktemp)
theirs=$(mktemp)
trap 'rm -f "$ours" "$theirs"' EXIT

echo "machine: $(nproc) vCPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'); pinned to cores $cores"
echo "ours: BM_PeerCity ..."
taskset -c "$cores" "$bench" --benchmark_filter='^BM_PeerCity/' --benchmark_format=csv 2>/dev/null >"$ours"
echo "peer: its README's run command ..."
(cd "$peers_parent" && taskset -c "$cores" sh -c "$PEER_CMD" 2>/dev/null) >"$theirs"

# Ours: the median_ms counter of each BM_PeerCity/N row (CSV, counters after the fixed columns).
awk -F, -v peerfile="$theirs" '
    BEGIN {
        while ((getline line < peerfile) > 0)
            if (match(line, /N=[0-9]+: [0-9.]+ ms\/frame \(median\)/)) {
                split(substr(line, RSTART + 2, RLENGTH), f, /[: ]+/)
                peer[f[1] + 0] = f[2]
            }
    }
    NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
    /BM_PeerCity\// {
        name = $1; gsub(/"/, "", name); split(name, p, "/"); n = p[2] + 0
        ours[n] = $(col["\"median_ms\""] ? col["\"median_ms\""] : col["median_ms"])
        order[++count] = n
    }
    END {
        printf "%8s %14s %14s %8s\n", "enemies", "ours ms", "peer ms", "ratio"
        for (k = 1; k <= count; ++k) {
            n = order[k]
            ratio = (n in peer && ours[n] > 0) ? sprintf("%.2fx", peer[n] / ours[n]) : "-"
            printf "%8d %14.3f %14s %8s\n", n, ours[n], (n in peer) ? peer[n] : "-", ratio
        }
        if (ours[200] > 0 && ours[1000] > 0) printf "our growth 1000/200: %.2fx\n", ours[1000] / ours[200]
    }' "$ours"

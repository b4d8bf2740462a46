#!/bin/sh
# Kill -9 trials of the preference store: a writer process sets and deletes
# keys, reporting each write once the call returned, and is killed with
# SIGKILL at a random moment (0-120 ms, half of the trials once it has made
# its first write). After each kill the file must pass SQLite's own
# integrity check, open without a warning, not have been moved aside, and
# hold every acknowledged write (the one in flight may or may not be there).
# The first failure stops the run and names its trial.
#
#   bench/kill_trials.sh [TRIALS] [BUILD_DIR]      (default: 10000 trials, build)
#
# Each trial keeps the keys of the ones before, so later trials take longer:
# 10,000 took 72 minutes on a busy machine (docs/reliability.md has the figures).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
trials=${1:-10000}
build=${2:-$root/build}
tests=$build/herocity_tests
[ -x "$tests" ] || { echo "kill_trials.sh: $tests is missing; build it first (make build)" >&2; exit 2; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT
started=$(date +%s)
status=0
HEROCITY_KILL_TRIALS=$trials "$tests" --gtest_filter=PrefStoreTest.SigkillAtRandomMomentsLosesNoAcknowledgedWrite \
    --gtest_output="json:$report" > "$report.log" 2>&1 || status=$?
took=$(( $(date +%s) - started ))
if [ "$status" -ne 0 ]; then
    cat "$report.log"
    echo "kill_trials.sh: FAILED after $took s (the trial and what was lost are above)"
    rm -f "$report.log"
    exit 1
fi
rm -f "$report.log"
field() { sed -n "s/.*\"$1\": \"\{0,1\}\([0-9]*\)\"\{0,1\}.*/\1/p" "$report" | head -n 1; }
echo "trials:                  $(field trials)"
echo "trials with writes:      $(field trials_with_writes)"
echo "acknowledged writes:     $(field acknowledged_writes)"
echo "acknowledged writes lost: 0"
echo "stores warned about or moved aside: 0"
echo "integrity failures:      0"
echo "took:                    $took s"

#!/usr/bin/env bash
# A control freed and another made at its address, as a screen reader meets them over the
# desktop accessibility bus: a probe window (accessible_reuse_probe) shows the push button
# "first"; pressing its "Swap" frees "first" and makes "second" in the same storage. The
# reader must find "second" at a path of its own, and the object it held for "first" must
# not speak for "second".
# Exits 77 (skipped) with the reason when the bus cannot be had here.
# Usage: accessible_reuse.sh PATH/TO/accessible_reuse_probe
PROBE=$1
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/a11y_lib.sh"
a11y_enter "$0" "$@"
source "$HERE/e2e_lib.sh"
a11y_start || { echo "SKIPPED: the accessibility bus did not start"; exit 77; }

start_x
APP_LOG="$E2E_TMP/app1.log"
"$PROBE" >"$APP_LOG" 2>&1 &
APP_PID=$!
E2E_PIDS+=($APP_PID)

note "the reader lists the push buttons first and Swap"
listed() { names=$(reader buttons 2>/dev/null || true); grep -qx first <<<"$names" && grep -qx Swap <<<"$names"; }
wait_until 30 listed || { echo "$names" >&2; fail "the bus shows no buttons first and Swap"; }

note "after the swap, second is a new object at a path of its own"
reader reuse 20 || fail "the control made at first's address was met as first's object"

stop_app
check_sanitizers

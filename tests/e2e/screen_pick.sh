#!/usr/bin/env bash
# Picking from the screen on an X server: the root painted one colour, a pick from the
# menu and a click outside the window copy its nearest web-safe colour and wash the
# backdrop; a swatch's colour focuses that swatch. After a pick, Escape, a right click and
# the tool killed while picking, another client can grab the pointer and the keyboard; with
# the pointer held by another client the pick says so in a box and the window works on; 60 s
# without input cancel.
# Usage: screen_pick.sh PATH/TO/Hexatint91 PATH/TO/grab_probe
APP=$1
PROBE=$2
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/pick_lib.sh"

start_x
dir=$(install_app 1)

# Whether another client can take both grabs now (it lets them go at once).
others_can_grab() { "$PROBE" >/dev/null 2>&1; }
# Whether the pick holds the grabs: another client is refused.
pick_holds_grabs() { ! others_can_grab; }

# Starts a pick from the context menu (key p) and waits until it holds the grabs.
pick_from_menu() {
  open_menu
  key_to_menu p
  wait_for 60 "the pick to grab the pointer and keyboard" pick_holds_grabs
}

# Points at root pixel (700, 600), outside the window, and clicks.
pick_at_root() {
  xdotool mousemove --sync 700 600
  xdotool click 1
}

start_app "$dir/Hexatint91"
# Once a client is connected: the server resets the root when its last client leaves.
xsetroot -solid '#a1aec4'
printf 'nothing' | xclip -selection clipboard
wait_clipboard nothing

note "a pick from the menu, clicked outside the window: #a1aec4 answers #9999cc"
pick_from_menu
pick_at_root
wait_clipboard "#9999cc"
note "the backdrop washed in #9999cc, and the grabs are free again"
wait_pixel 447 1 9999cc
wait_for 30 "another client to be able to grab" others_can_grab

note "a swatch's colour (#fa9c05 answers #ff9900), picked with the arrow keys and Return"
xsetroot -solid '#fa9c05'
pick_from_menu
xdotool mousemove --sync 699 599
xdotool key Right Down Return
wait_clipboard "#ff9900"
wait_pixel 447 1 ff9900
wait_for 30 "another client to be able to grab" others_can_grab
note "swatch 89 (#ff9900) has the focus and shows its ring (white outside, black inside)"
wait_pixel 405 124 000000
[ "$(pixel 404 124)" = ffffff ] || fail "the ring's outer line is $(pixel 404 124)"

note "Ctrl+P, then Escape: nothing copied, the grabs free"
printf 'nothing' | xclip -selection clipboard
wait_clipboard nothing
ctrl_p_until pick_holds_grabs
xdotool key Escape
wait_for 30 "another client to be able to grab after Escape" others_can_grab

note "a right click cancels too"
pick_from_menu
xdotool mousemove --sync 700 600
xdotool click 3
wait_for 30 "another client to be able to grab after a right click" others_can_grab
clipboard_is nothing || fail "a cancelled pick copied '$(xclip -o -selection clipboard)'"

note "the pointer held by another client: a box says so, the window works on"
# Only the pointer: Ctrl+P must still reach the window.
"$PROBE" hold-pointer 30 >"$E2E_TMP/probe.out" 2>&1 &
probe=$!
E2E_PIDS+=($probe)
wait_for 30 "the other client to hold the pointer" grep -q held "$E2E_TMP/probe.out"
ctrl_p_until box_shown
box_then_dismiss
kill "$probe"; wait "$probe" 2>/dev/null || true
wait_for 30 "the grabs to be free once the other client let go" others_can_grab
window_answers

note "60 s without input: the pick ends by itself, not sooner"
# Timed from before the pick starts, so a slow look at its start cannot shorten the figure.
started=$(now_ms)
pick_from_menu
wait_for 90 "the idle pick to end" others_can_grab
idle=$(($(now_ms) - started))
[ $idle -ge 60000 ] || fail "the idle pick ended after $idle ms"
note "ended after $idle ms"
clipboard_is "#ff9900" || fail "an idle pick copied '$(xclip -o -selection clipboard)'"

note "the tool killed while picking: the server frees its grabs"
pick_from_menu
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
wait_for 30 "another client to be able to grab after the kill" others_can_grab

check_sanitizers
echo "PASS"

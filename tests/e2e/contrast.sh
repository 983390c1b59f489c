#!/usr/bin/env bash
# The contrast item as a screen reader and a pointer meet it: over the desktop accessibility
# bus, #0000ff is described by its decimal form before the item, gains its contrast line
# with it (the change announced), loses it after, and has it again after a restart under
# another language; the hint with its second line stays whole on the screen at the window's
# and the screen's edges.
# Exits 77 (skipped) with the reason when the bus cannot be had here.
# Usage: contrast.sh PATH/TO/Hexatint91
APP=$1
HERE=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }

source "$HERE/a11y_lib.sh"
if [ -z "${A11Y_IN_SESSION:-}" ]; then
  why=$(a11y_missing)
  [ -z "$why" ] || skip "$why"
  a11y_session "$0" "$@"
fi

source "$HERE/e2e_lib.sh"
a11y_start || skip "the accessibility bus did not start"
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8

start_x
dir=$(install_app 1)
start_app "$dir/Hexatint91"

# Whether the reader describes #0000ff as $1.
blue_described_as() { [ "$(reader describe '#0000ff' 2>/dev/null)" = "$1" ]; }
# Waits for that, or fails showing what the reader heard.
expect_blue() {
  wait_until 30 blue_described_as "$1" ||
    fail "#0000ff is described as '$(reader describe '#0000ff' 2>&1)', expected '$1'"
}
plain='RGB(0,0,255)'
english=$'RGB(0,0,255)\nwhite 8.59:1 AAA · black 2.44:1 —'
japanese=$'RGB(0,0,255)\n白 8.59:1 AAA · 黒 2.44:1 —'

# The hint is a window of its own: sets TIP to its geometry "x y width height" once shown.
tip_shown() {
  local w
  for w in $(xdotool search --onlyvisible --class '^Hexatint91$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP || continue
    TIP=$(xwininfo -id "$w" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                                 /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
    return 0
  done
  return 1
}
tip_gone() { ! tip_shown; }
# Rests the pointer on client point ($1, $2) until the hint shows; fails unless the hint
# lies wholly on the screen and is at least $3 pixels high. Saves the screen to $4 (kept in
# $E2E_KEEP when that names a folder).
check_tip() {
  wait_for 30 "the last hint to go" tip_gone
  move_to "$1" "$2"
  wait_for 30 "the hint at ($1, $2)" tip_shown
  import -window root "$4" 2>/dev/null || true
  [ -n "${E2E_KEEP:-}" ] && cp "$4" "$E2E_KEEP"/
  local x y w h
  read -r x y w h <<<"$TIP"
  note "hint at ($1, $2): ${w}x${h} at $x,$y"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] ||
    fail "the hint ($TIP) leaves the 1024x768 screen"
  [ "$h" -ge "$3" ] || fail "the hint is $h pixels high, a single line's height"
  # Off the swatches, so that the next hover starts afresh.
  move_to 2 2
}

note "before the item: the decimal form alone, in a one-line hint"
expect_blue "$plain"
check_tip 24 64 1 "$E2E_TMP/one-line.png"
one_line=$(cut -d' ' -f4 <<<"$TIP")

note "the item (key t) adds the contrast line, and the change is announced"
# The client stops once it hears the change (60 s at most).
"$A11Y_PY" "$A11Y_HERE/screen_reader.py" described '#0000ff' 60 >"$E2E_TMP/described.txt" 2>&1 &
listener=$!
E2E_PIDS+=($listener)
wait_until 60 grep -q listening "$E2E_TMP/described.txt" || fail "the client did not start listening"
menu_key t
expect_blue "$english"
wait "$listener" && grep -qx '#0000ff described' "$E2E_TMP/described.txt" ||
  { cat "$E2E_TMP/described.txt" >&2; fail "no description change was announced for #0000ff"; }

note "the item again: the decimal form alone"
menu_key t
expect_blue "$plain"

note "on again, kept on close, and shown from the start in Japanese"
menu_key t
expect_blue "$english"
exit_through_menu 50
grep -qx 'CONTRAST=1' "$dir/Hexatint91.ini" || { cat "$dir/Hexatint91.ini" >&2; fail "CONTRAST=1 not written"; }
LANG=ja_JP.UTF-8 start_app "$dir/Hexatint91"
expect_blue "$japanese"

# Whether WIN's client area is at ($1, $2).
window_at() { window_origin; [ "$WX" = "$1" ] && [ "$WY" = "$2" ]; }
# Two lines: at least a third of a line higher than one.
two_lines=$((one_line + one_line / 3))

note "hints of swatches at the window's edges: #0000ff (left), #ffff00 (right), #00ff00 (bottom)"
check_tip 24 64 "$two_lines" "$E2E_TMP/left.png"
check_tip 424 164 "$two_lines" "$E2E_TMP/right.png"
check_tip 224 214 "$two_lines" "$E2E_TMP/bottom.png"

note "the window in the screen's bottom-right corner: the same hints stay on the screen"
xdotool windowmove "$WIN" $((1024 - WIDTH)) $((768 - HEIGHT))
wait_for 30 "the window in the corner" window_at $((1024 - WIDTH)) $((768 - HEIGHT))
check_tip 424 164 "$two_lines" "$E2E_TMP/corner-right.png"
check_tip 224 214 "$two_lines" "$E2E_TMP/corner-bottom.png"
note "and in the top-left corner"
xdotool windowmove "$WIN" 0 0
wait_for 30 "the window in the corner" window_at 0 0
check_tip 24 64 "$two_lines" "$E2E_TMP/corner-left.png"

exit_through_menu 50
check_sanitizers
echo "PASS"

#!/usr/bin/env bash
# The pointer in a scaled window (QT_SCALE_FACTOR 2 and 1.5) under a window manager: event
# positions fall between logical pixels, and the control a move reaches is the control the
# tracking later tells of the leave. The pointer crosses the palette over every column edge
# (on the last device column of a swatch, half a logical pixel before the next one), rests
# at one such place, then leaves the window: 3 s later every swatch is back at rest.
# Usage: pointer_scales.sh PATH/TO/Hexatint91 [bare]
#   bare: without a window manager, at fewer places
APP=$1
MODE=${2:-openbox}
source "$(dirname "$0")/e2e_lib.sh"

start_x
ORIGINS="60 61 62"
if [ "$MODE" = bare ]; then
  ORIGINS=61
else
  start_wm || { echo "openbox is not installed: skipped"; exit 77; }
fi
dir=$(install_app 1)

# The client area as a picture, in device pixels.
client_shot() { import -window root -crop "${WIDTH}x${HEIGHT}+$WX+$WY" +repage "$1" 2>/dev/null; }
# Whether the client area shows exactly the picture at rest.
at_rest() {
  client_shot "$E2E_TMP/now.png"
  [ "$(compare -metric AE "$E2E_TMP/rest.png" "$E2E_TMP/now.png" null: 2>&1 || true)" = 0 ]
}
# Whether the client area shows the same picture as when last asked (the first paint and
# any fade have gone out).
settled() {
  client_shot "$E2E_TMP/now.png"
  local same=1
  [ -f "$E2E_TMP/last.png" ] &&
    [ "$(compare -metric AE "$E2E_TMP/last.png" "$E2E_TMP/now.png" null: 2>&1 || true)" = 0 ] && same=0
  mv "$E2E_TMP/now.png" "$E2E_TMP/last.png"
  return $same
}
# Moves the pointer to device offset ($1, $2) of the client area, waiting for it to arrive.
move_device() { xdotool mousemove --sync $((WX + $1)) $((WY + $2)); }
off_window() { xdotool mousemove --sync $((WX + WIDTH + 60)) $((WY + HEIGHT + 60)); }

# Whether the client area's origin is no longer at device ($1, $2).
moved_from() { window_origin; [ "$WX" != "$1" ] || [ "$WY" != "$2" ]; }

# One pass at the window's place: the picture at rest, the hover across the edges, the
# rest, the leave, and 3 s later the picture at rest again.
hover_and_leave() {
  local edge first x y
  note "scale $QT_SCALE_FACTOR, client area at device ($WX, $WY)"
  off_window
  rm -f "$E2E_TMP/last.png"
  wait_for 30 "the window to settle" settled
  mv "$E2E_TMP/last.png" "$E2E_TMP/rest.png"
  # Over every column edge, on the device columns around it, at device rows around two row
  # edges (every column has one of them) and in the middle of a swatch.
  for edge in 44 84 124 164 204 244 284 324 364 404; do
    first=$(device_px "$edge")                # the first device column at or past the edge
    for y in $(($(device_px 54) - 1)) $(device_px 60) $(($(device_px 64) - 1)) $(device_px 64); do
      for x in $((first - 2)) $((first - 1)) "$first" $((first + 1)) $((first - 1)); do
        move_device "$x" "$y"
      done
    done
  done
  move_device $(($(device_px 164) - 1)) "$(device_px 30)"
  sleep 1  # the user rests here: the display's own answers now place the pointer
  off_window
  if ! wait_until 3 at_rest; then
    local differ later=stuck
    differ=$(compare -metric AE "$E2E_TMP/rest.png" "$E2E_TMP/now.png" null: 2>&1 || true)
    cp "$E2E_TMP/now.png" /tmp/pointer_scales_fail.png 2>/dev/null || true
    wait_until 15 at_rest && later="back at rest within 18 s (slow, not stuck)"
    fail "scale $QT_SCALE_FACTOR, client at ($WX, $WY): not back at rest 3 s after the pointer left" \
      "($differ pixels differ; $later)"
  fi
}

# Places the client area's origin at device ($1, $1): the window manager adds its frame, so
# the request is corrected by what it did.
client_at() {
  local x=$1 y=$1 try
  for try in 1 2 3 4; do
    xdotool windowmove "$WIN" "$x" "$y"
    wait_until 5 moved_from "$WX" "$WY" || true
    window_origin
    [ "$WX" = "$1" ] && [ "$WY" = "$1" ] && return 0
    x=$((x + $1 - WX)) y=$((y + $1 - WY))
  done
  fail "the client area stays at ($WX, $WY), not at ($1, $1)"
}

for scale in 2 1.5; do
  export QT_SCALE_FACTOR=$scale
  start_app "$dir/Hexatint91"
  hover_and_leave
  # Where the manager put it, then at origins that fall between logical pixels in every way
  # the factor allows.
  for origin in $ORIGINS; do
    client_at "$origin"
    hover_and_leave
  done
  stop_app
done
unset QT_SCALE_FACTOR
check_sanitizers
echo "pointer scales: all checks passed"

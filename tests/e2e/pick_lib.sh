# Helpers of the screen-pick tests, sourced after e2e_lib.sh: starting a pick with Ctrl+P,
# the box a pick that cannot run shows, and the proof that the window still answers.

# Sets BOX to the box: a dialog captioned Hexatint91 beside the window.
box_shown() {
  local w
  kill -0 "$APP_PID" 2>/dev/null || fail "the app ended instead of showing the box"
  for w in $(xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null); do
    [ "$w" = "$WIN" ] && continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG || continue
    BOX=$w
    return 0
  done
  return 1
}
box_gone() { ! xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | grep -qx "$BOX"; }

# Waits for the box and dismisses it with Return (pressed again, a few seconds apart, until
# the box has the focus).
box_then_dismiss() {
  local attempt
  BOX=""
  wait_for 30 "the box" box_shown
  for attempt in 1 2 3 4 5; do
    xdotool key Return
    wait_until 4 box_gone && break
  done
  box_gone || fail "the box stayed"
}

# The window still answers: a click on swatch 89 copies #ff9900 (a modal box left open
# would swallow it).
window_answers() {
  printf 'nothing' | xclip -selection clipboard
  wait_clipboard nothing
  click_at 424 124
  wait_clipboard "#ff9900"
}

# Ctrl+P in the window until "$@" holds (a key that reaches the server before the window has
# the focus is lost: pressed again, a few seconds apart).
ctrl_p_until() {
  local attempt
  move_to 2 2
  for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$WIN" 2>/dev/null || true
    xdotool key ctrl+p
    wait_until 5 "$@" && return 0
  done
  fail "Ctrl+P did not get: $*"
}

#!/usr/bin/env bash
# Picking from the screen in a Wayland session, against a stand-in desktop portal on a
# private session bus (the window itself runs on a private X server, as through Xwayland):
# a colour answers its nearest web-safe colour; a cancel does nothing; a failure, a
# malformed answer, a portal too old to pick and no portal at all each give a box, and the
# window works on. The request's path follows the handle-token convention.
# Usage: screen_pick_portal.sh PATH/TO/Hexatint91
APP=$1
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/pick_lib.sh"

STANDIN=$(dirname "$0")/portal_standin.py
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: python3-dbus or python3-gi missing"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon missing"; exit 77; }

start_x
# A session bus of the test's own, and one that starts no service: the machine's portals (the
# real one, the document portal) stay out, so that "no portal on the bus" means none.
cat >"$E2E_TMP/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$E2E_TMP/bus.conf" --fork --print-address=3 --print-pid=4 \
  3>"$E2E_TMP/bus.address" 4>"$E2E_TMP/bus.pid"
E2E_PIDS+=($(cat "$E2E_TMP/bus.pid"))
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_TMP/bus.address")
export XDG_SESSION_TYPE=wayland
# The window on the X server: the session's kind alone sends the pick to the portal.
export QT_QPA_PLATFORM=xcb

PORTAL_LOG=$E2E_TMP/portal.log
PORTAL_PID=""
# Starts the stand-in portal answering as "$@" says.
start_portal() {
  stop_portal
  : >"$PORTAL_LOG"
  /usr/bin/python3 "$STANDIN" "$@" "$PORTAL_LOG" &
  PORTAL_PID=$!
  E2E_PIDS+=($PORTAL_PID)
  wait_for 60 "the stand-in portal" grep -qx ready "$PORTAL_LOG"
}
stop_portal() {
  [ -n "$PORTAL_PID" ] || return 0
  kill "$PORTAL_PID" 2>/dev/null || true
  wait "$PORTAL_PID" 2>/dev/null || true
  PORTAL_PID=""
}
# A pick: Ctrl+P until the portal is asked, then waits for its answer.
pick() {
  ctrl_p_until grep -q '^request' "$PORTAL_LOG"
  wait_until 60 grep -q '^answered' "$PORTAL_LOG" || { cat "$PORTAL_LOG" "$APP_LOG" >&2; fail "the portal did not answer"; }
}

dir=$(install_app 1)
start_app "$dir/Hexatint91"
printf 'nothing' | xclip -selection clipboard
wait_clipboard nothing

note "a colour: (0.941, 0.627, 0.063) is #f0a010, whose nearest web-safe colour is #ff9900"
start_portal colour 0.941 0.627 0.063
pick
wait_clipboard "#ff9900"
wait_pixel 447 1 ff9900

note "the request's path follows the handle-token convention"
grep -qE '^request /org/freedesktop/portal/desktop/request/1_[0-9]+/[A-Za-z0-9_]+$' "$PORTAL_LOG" ||
  fail "request path: $(grep request "$PORTAL_LOG")"

note "a colour without a swatch: (0.631, 0.682, 0.769) is #a1aec4, answered #9999cc"
start_portal colour 0.631 0.682 0.769
pick
wait_clipboard "#9999cc"
wait_pixel 447 1 9999cc

note "a cancel: nothing copied, no box"
printf 'nothing' | xclip -selection clipboard
wait_clipboard nothing
start_portal cancel
pick
window_answers

for mode in ${PICK_MODES:-fail nan string missing badargs version1}; do
  note "the portal's answer '$mode': a box, and the window works on"
  start_portal "$mode"
  if [ "$mode" = version1 ]; then
    ctrl_p_until box_shown
  else
    pick
  fi
  box_then_dismiss
  window_answers
  [ "$mode" = version1 ] && grep -q '^request' "$PORTAL_LOG" && fail "a portal of version 1 was asked to pick"
done

note "no portal on the bus: a box, and the window works on"
stop_portal
ctrl_p_until box_shown
box_then_dismiss
window_answers

exit_through_menu 50
check_sanitizers
echo "PASS"

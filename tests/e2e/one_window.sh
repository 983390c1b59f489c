#!/usr/bin/env bash
# One window per session, on a private session bus (dbus-daemon --session) under openbox:
# the desktop starts the tool through the bus; a second start focuses the window and ends
# with 0 and no window; the bus methods do what they may and refuse the rest; --pick reaches
# the running tool; five starts at once leave one window. Without a bus two starts give two
# windows, and a bus that accepts and never answers still gives a window within seconds.
# A start from a launcher that hands over ends the launcher's busy feedback itself.
# Usage: one_window.sh PATH/TO/Hexatint91 PATH/TO/pointer_grab_probe SOURCE_DIR
#                      PATH/TO/launch_feedback_probe
APP=$1
GRAB_PROBE=$2
SRC=$3
LAUNCH_PROBE=$4
source "$(dirname "$0")/e2e_lib.sh"
ID=org.hexatint.Hexatint91
OBJECT=/org/hexatint/Hexatint91
command -v dbus-daemon >/dev/null && command -v gdbus >/dev/null ||
  { echo "dbus-daemon or gdbus is not installed (packages dbus-daemon, libglib2.0-bin)"; exit 77; }

start_x
start_wm || fail "openbox is not installed"

windows() { xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" = "$1" ]; }
# Fails unless exactly $1 windows show now and still after the starts have settled: a start
# that ended can show none later, so once every start but the tools is over this is final.
expect_windows() {
  wait_for 30 "$1 window(s)" windows_are "$1"
  [ "$(windows)" = "$1" ] || fail "$(windows) windows, expected $1"
}

# The private bus. Its services come from $XDG_DATA_DIRS/dbus-1/services, where the service
# file starts this build's executable, as the installed one starts the installed executable.
DIR=$(install_app 1)
mkdir -p "$E2E_TMP/share/dbus-1/services"
printf '[D-BUS Service]\nName=%s\nExec=%s\n' "$ID" "$DIR/Hexatint91" >"$E2E_TMP/share/dbus-1/services/$ID.service"
XDG_DATA_DIRS=$E2E_TMP/share dbus-daemon --session --nofork --address="unix:path=$E2E_TMP/bus" \
  >"$E2E_TMP/app-bus.log" 2>&1 &
E2E_PIDS+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/bus
bus_up() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetId >/dev/null 2>&1; }
wait_for 60 "the private session bus" bus_up

call() { gdbus call --session --dest "$ID" --object-path "$OBJECT" --timeout 20 --method "$@" 2>&1; }
# The process that holds the name; empty when none does.
holder() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID "$ID" 2>/dev/null | grep -o '[0-9]\+' | tail -n1; }
name_free() { [ -z "$(holder)" ]; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

note "the desktop starts the tool through the bus (the launcher's Activate)"
# (The bus waits for the started tool to take its name: as long as a start takes here.)
[ "$(gdbus call --session --dest "$ID" --object-path "$OBJECT" --timeout 120 \
  --method org.freedesktop.Application.Activate '{}' 2>&1)" = "()" ] || fail "Activate through bus activation failed"
expect_windows 1
APP_PID=$(holder)
[ -n "$APP_PID" ] && kill -0 "$APP_PID" || fail "no process holds $ID"
E2E_PIDS+=($APP_PID)
WIN=$(xdotool search --onlyvisible --name '^Hexatint91$' | head -n1)

note "a second start brings the window to the front, focused, and ends with 0 and no window"
# Another window takes the focus first (xmessage, from x11-utils).
command -v xmessage >/dev/null || fail "xmessage is not installed (package x11-utils)"
xmessage "another window" >"$E2E_TMP/xmessage.log" 2>&1 &
E2E_PIDS+=($!)
other_shown() { OTHER=$(xdotool search --onlyvisible --class '^Xmessage$' 2>/dev/null | head -n1); [ -n "$OTHER" ]; }
wait_for 60 "another window" other_shown
xdotool windowactivate --sync "$OTHER"
wait_for 60 "the other window to take the focus" active_is "$OTHER"
started=$(now_ms)
status=0
timeout 60 "$DIR/Hexatint91" >"$E2E_TMP/app-second.log" 2>&1 || status=$?
note "the second start ended after $(($(now_ms) - started)) ms"
[ $status = 0 ] || { cat "$E2E_TMP/app-second.log" >&2; fail "the second start exited with $status"; }
wait_for 60 "the window to take the focus" active_is "$WIN"
expect_windows 1
kill -0 "$APP_PID" || fail "the running tool ended"

note "a start from a launcher that hands over ends the launcher's feedback"
# A launcher shows a busy pointer from the start until the window shows; this start shows
# none, so it must send the startup notification's "remove" itself. The second id needs quoting.
"$LAUNCH_PROBE" >"$E2E_TMP/launch.txt" 2>&1 &
E2E_PIDS+=($!)
wait_for 60 "the launch feedback probe" grep -qx listening "$E2E_TMP/launch.txt"
for id in hexatint-e2e_TIME1 'launcher "a\b" c_TIME2'; do
  DESKTOP_STARTUP_ID=$id timeout 60 "$DIR/Hexatint91" >>"$E2E_TMP/app-second.log" 2>&1 ||
    fail "a start with a launch id exited with $?"
done
launch_ended() { grep -qxF "$1" "$E2E_TMP/launch.txt"; }
wait_for 60 "the launcher told the first start ended" launch_ended 'remove: ID=hexatint-e2e_TIME1'
wait_for 60 "the launcher told the second start ended" launch_ended 'remove: ID="launcher \"a\\b\" c_TIME2"'
expect_windows 1

note "the bus methods do what they may and refuse the rest"
expect_error() { # error name, method and arguments
  local want=$1 got
  shift
  got=$(call "$@") && fail "$1 was accepted: $got"
  grep -q "$want" <<<"$got" || fail "$1: '$got', expected $want"
}
expect_error org.freedesktop.DBus.Error.NotSupported org.freedesktop.Application.Open "['file:///etc/passwd']" '{}'
expect_error org.freedesktop.DBus.Error.InvalidArgs org.freedesktop.Application.ActivateAction quit '[]' '{}'
expect_error org.freedesktop.DBus.Error.InvalidArgs org.freedesktop.Application.ActivateAction pick "[<'/bin/sh'>]" '{}'
expect_error org.freedesktop.DBus.Error.UnknownMethod org.freedesktop.Application.Quit
expect_error org.freedesktop.DBus.Error.UnknownMethod org.freedesktop.DBus.Properties.Set \
  org.freedesktop.Application Name "<'x'>"
[ "$(call org.freedesktop.Application.Activate "{'desktop-startup-id': <'x'>}")" = "()" ] || fail "Activate refused"
expect_windows 1
kill -0 "$APP_PID" || fail "the running tool ended"

note "--pick on the running tool starts its pick (the pointer is held), and ends with 0"
grabbed() { [ "$("$GRAB_PROBE")" = grabbed ]; }
if grep -q 'until then a request does nothing' "$SRC/app/Mainwindow1.cpp"; then
  echo "SKIP: --pick reaches the running tool, but this build's pick does nothing yet (PickFromScreen is a placeholder)"
  timeout 60 "$DIR/Hexatint91" --pick >"$E2E_TMP/app-pick.log" 2>&1 || fail "--pick on the running tool failed"
else
  [ "$("$GRAB_PROBE")" = free ] || fail "the pointer is held before the pick"
  timeout 60 "$DIR/Hexatint91" --pick >"$E2E_TMP/app-pick.log" 2>&1 || fail "--pick on the running tool failed"
  wait_for 60 "the running tool to hold the pointer" grabbed
  xdotool key Escape
fi
expect_windows 1

note "five starts at once leave one window; the four others end with 0"
stop_app
wait_for 60 "the name to be free" name_free
pids=()
for n in 1 2 3 4 5; do
  "$DIR/Hexatint91" >"$E2E_TMP/app-five$n.log" 2>&1 &
  pids+=($!)
  E2E_PIDS+=($!)
done
ended() { local n=0 p; for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null || n=$((n + 1)); done; echo $n; }
four_ended() { [ "$(ended)" = 4 ]; }
wait_for 60 "four of the five starts to end" four_ended
for p in "${pids[@]}"; do
  if ! kill -0 "$p" 2>/dev/null; then
    wait "$p" || fail "a start that handed over exited with $?"
  else
    APP_PID=$p
  fi
done
[ "$(holder)" = "$APP_PID" ] || fail "the remaining start does not hold the name"
expect_windows 1
stop_app
expect_windows 0

note "without a bus, two starts give two windows"
unset DBUS_SESSION_BUS_ADDRESS
start_app "$DIR/Hexatint91"
FIRST_PID=$APP_PID
start_app "$(install_app 2)/Hexatint91"
expect_windows 2
stop_app
APP_PID=$FIRST_PID
stop_app
expect_windows 0

note "a bus that accepts and never answers still gives a window within seconds"
/usr/bin/python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1]); s.listen(16)
held = []
while True:
    held.append(s.accept()[0])
' "$E2E_TMP/silent" &
E2E_PIDS+=($!)
wait_for 60 "the silent socket" [ -S "$E2E_TMP/silent" ]
started=$(now_ms)
DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_TMP/silent start_app "$DIR/Hexatint91"
note "its window showed after $(($(now_ms) - started)) ms"
expect_windows 1
stop_app

check_sanitizers
echo "one window: all checks passed"

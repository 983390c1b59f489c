#!/usr/bin/env bash
# Picking from the screen through the real desktop portal: headless sway (run by an
# unprivileged user under a session bus of its own) painted #f0a010, xdg-desktop-portal with
# its wlroots backend, whose point chooser (slurp) is a stand-in that chooses (100, 100). The
# window runs through Xwayland, where its root window holds no Wayland pixels; the pick
# must go to the portal and answer #f0a010's nearest web-safe colour, #ff9900.
#
# The stack answers PickColor headless only with pipewire running (without it the wlroots
# backend exits), with WAYLAND_DISPLAY, PATH and XDG_CURRENT_DESKTOP=sway:GNOME in the bus's
# activation environment, and with xdg-desktop-portal-gtk installed (the portal offers
# Screenshot only beside an Access backend, and here only the gtk one has it). Skips
# (status 77), saying why, where a part is missing or the stack does not come up.
# Usage: screen_pick_sway.sh PATH/TO/Hexatint91
APP=$1
source "$(dirname "$0")/e2e_lib.sh"
note() { echo "-- [${SECONDS} s] $*"; }
skip() { echo "SKIP: $*"; exit 77; }
for tool in sway swaymsg Xwayland dbus-run-session dbus-update-activation-environment pipewire xdotool xclip; do
  command -v $tool >/dev/null || skip "$tool is not installed (test.sh installs it)"
done
for part in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr /usr/libexec/xdg-desktop-portal-gtk; do
  [ -x $part ] || skip "$part is not installed (test.sh installs it)"
done

chmod 755 "$E2E_TMP"
user=(env)
if [ "$(id -u)" = 0 ]; then
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups env)  # sway is not run as root
  uid=65534
else
  uid=$(id -u)
fi
runtime=$E2E_TMP/runtime
home=$E2E_TMP/home
logs=$E2E_TMP/logs
bin=$E2E_TMP/bin
mkdir -m 700 "$runtime" "$home"
E2E_RUNTIMES+=("$runtime") # the session, and all it starts, ends with the test
mkdir -m 755 "$logs" "$bin"
[ "$uid" = "$(id -u)" ] || chown "$uid" "$runtime" "$home" "$logs"
dir=$(install_app sway)
chmod 755 "$dir"

# The point chooser: always (100, 100).
printf '#!/bin/sh\necho "100,100 1x1"\n' >"$bin/slurp"
chmod 755 "$bin/slurp"
path=$bin:/usr/bin:/bin

cat >"$E2E_TMP/sway.conf" <<CONF
output HEADLESS-1 resolution 1024x768 position 0 0 bg #f0a010 solid_color
xwayland enable
exec pipewire
exec dbus-update-activation-environment WAYLAND_DISPLAY PATH=$path XDG_CURRENT_DESKTOP=sway:GNOME
CONF
chmod 644 "$E2E_TMP/sway.conf"
"${user[@]}" -i PATH="$path" HOME="$home" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman XDG_CURRENT_DESKTOP=sway:GNOME \
  dbus-run-session -- sway -c "$E2E_TMP/sway.conf" >"$E2E_TMP/sway.log" 2>&1 &
SESSION_PID=$!
E2E_PIDS+=($SESSION_PID)

note "waiting for sway"
deadline=$((SECONDS + 30))
while :; do
  sock=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
  wl=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -n1 || true)
  if [ -n "$sock" ] && [ -n "$wl" ] && "${user[@]}" SWAYSOCK="$sock" swaymsg -t get_outputs >/dev/null 2>&1; then break; fi
  kill -0 $SESSION_PID 2>/dev/null || { cat "$E2E_TMP/sway.log" >&2; skip "sway ended at start"; }
  [ $SECONDS -ge $deadline ] && { cat "$E2E_TMP/sway.log" >&2; skip "sway did not come up"; }
  sleep 0.1
done
msg() { "${user[@]}" SWAYSOCK="$sock" swaymsg "$@"; }

note "starting the tool in the session"
# Through a script: sway's commands take "$" for their own variables.
printf '#!/bin/sh\necho $$ >%s/pid\nXDG_SESSION_TYPE=wayland exec %s/Hexatint91 >%s/app.log 2>&1\n' \
  "$logs" "$dir" "$logs" >"$bin/run-tool"
chmod 755 "$bin/run-tool"
msg exec "$bin/run-tool" >/dev/null
wait_for 30 "the tool to start" test -s "$logs/pid"
APP_PID=$(cat "$logs/pid")
E2E_PIDS+=($APP_PID)
APP_LOG=$logs/app.log
# The Xwayland display the tool runs on, from its environment.
display_of_app() { tr '\0' '\n' <"/proc/$APP_PID/environ" 2>/dev/null | sed -n 's/^DISPLAY=//p'; }
app_has_display() { [ -n "$(display_of_app)" ]; }
wait_for 30 "the tool's display" app_has_display
export DISPLAY=$(display_of_app)
# The X tools run as the session's user: Xwayland lets only that user in.
as_user() { "${user[@]}" DISPLAY="$DISPLAY" HOME="$home" "$@"; }
xdotool() { as_user /usr/bin/xdotool "$@"; }
xclip() { as_user /usr/bin/xclip "$@"; }
window_shown() {
  kill -0 "$APP_PID" 2>/dev/null || { cat "$APP_LOG" >&2; fail "the app exited early"; }
  WIN=$(xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | head -n1 || true)
  [ -n "$WIN" ]
}
wait_until 30 window_shown || { cat "$APP_LOG" >&2; fail "no window named Hexatint91 on Xwayland $DISPLAY"; }
note "window $WIN on Xwayland $DISPLAY"

printf 'nothing' | xclip -selection clipboard
wait_clipboard nothing
note "Ctrl+P: the portal picks (100, 100) of the #f0a010 background"
# The headless seat has no keyboard: the key goes to the window as a sent event, pressed
# again a few seconds apart until the pick answers.
for attempt in 1 2 3 4 5 6; do
  xdotool key --window "$WIN" ctrl+p
  wait_until 10 clipboard_is "#ff9900" && break
done
clipboard_is "#ff9900" || { cat "$APP_LOG" "$E2E_TMP/sway.log" >&2; fail "the clipboard holds '$(xclip -o -selection clipboard)', expected #ff9900"; }
# The answer came from the portal's wlroots backend (Xwayland's root window is black).
pgrep -u "$uid" -x xdg-desktop-po >/dev/null || pgrep -u "$uid" -f /usr/libexec/xdg-desktop-portal-wlr >/dev/null ||
  fail "the portal's wlroots backend never ran"
grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$APP_LOG" && fail "a sanitizer reported a fault"
echo "PASS"

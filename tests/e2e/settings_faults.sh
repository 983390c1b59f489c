#!/usr/bin/env bash
# The settings file under faults, on the real executable: folders and files the user may
# not write (as nobody when run by root, who writes anywhere; the config folder then takes
# the setting), a folder or a dangling link in place of the file, a FIFO or a device in place
# of the file, noise, CR LF without a last break, files near and far beyond the size limit
# (two MiB of comments, 64 GB sparse, 100 MB), twenty windows closing at once and the process
# killed while it writes. Each time: no crash, no hang,
# the file is the old or the new one, and after an error box the window still works.
# Usage: settings_faults.sh PATH/TO/Hexatint91
APP=$1
source "$(dirname "$0")/e2e_lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
note() { echo "-- [${SECONDS} s] $*"; }
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$HERE/../support/lsan.supp:print_suppressions=0}

chmod 755 "$E2E_TMP"  # the unprivileged runs must reach their folders
start_x

# The user the permission cases run as: root writes anywhere, so root's runs drop to
# nobody; anyone else runs the app directly, and is refused like any user. Each case first
# checks that the write really is refused for that user and is skipped, saying why, when it
# is not (a user with the power to override permissions) or when root cannot drop to nobody.
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  USER_NAME=nobody
else
  as_user() { "$@"; }
  USER_NAME=$(id -un)
fi
# Why the permission cases cannot run here; empty when they can.
PERMISSION_SKIP=""
as_user true 2>/dev/null || PERMISSION_SKIP="root could not become nobody (setpriv failed)"
# Whether the user cannot create a file in folder $1.
create_refused() { ! as_user sh -c 'touch "$1/probe" && rm -f "$1/probe"' sh "$1" 2>/dev/null; }
# Whether the user cannot open file $1 for writing.
write_refused() { ! as_user sh -c ': >>"$1"' sh "$1" 2>/dev/null; }
# Whether to run the permission case named $1, given that "$2" (a check) holds.
permission_case() {
  local why=$PERMISSION_SKIP
  [ -z "$why" ] && ! eval "$2" && why="the write is not refused for $USER_NAME ($2 fails)"
  [ -z "$why" ] && return 0
  echo "SKIP: $1: $why"
  return 1
}

# A launcher that runs the executable at $2 as the user; prints the launcher's path. The
# executable is exec'ed, so the launcher's process id is the app's.
user_launcher() {
  local launcher="$E2E_TMP/as-user-$1"
  if [ "$(id -u)" = 0 ]; then
    printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups %q\n' "$2" >"$launcher"
  else
    printf '#!/bin/sh\nexec %q\n' "$2" >"$launcher"
  fi
  chmod 755 "$launcher"
  echo "$launcher"
}

# Chooses the always-on-top item and waits for the window's mark. $1 is the state it should
# now be in (yes or no).
toggle_on_top() {
  menu_key s
  wait_on_top "$1"
}

wait_exit() { wait_gone "$APP_PID" "${1:-20}"; }

# Sets BOX to the error box: a dialog captioned Hexatint91 beside the window.
box_shown() {
  local w
  kill -0 "$APP_PID" 2>/dev/null || fail "the app ended instead of showing the error"
  for w in $(xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null); do
    [ "$w" = "$WIN" ] && continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG || continue
    BOX=$w
    return 0
  done
  return 1
}
error_box() { BOX=""; wait_for 30 "the error box" box_shown; }

box_gone() { ! xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | grep -qx "$BOX"; }
# OK on the box (it takes the focus once shown; until then the key is pressed again, a few
# seconds apart), then the box is gone and the window is still there.
dismiss_box() {
  local attempt
  for attempt in 1 2 3 4 5; do
    xdotool key Return
    wait_until 4 box_gone && break
  done
  box_gone || fail "the error box stayed"
  kill -0 "$APP_PID" 2>/dev/null || fail "the app ended after the error box"
  xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | grep -qx "$WIN" || fail "the window went away"
}

# The window still answers: a click on swatch 89 puts #ff9900 on the clipboard.
responds() {
  printf 'nothing' | xclip -selection clipboard
  click_at 424 124
  wait_until 30 clipboard_is "#ff9900" ||
    fail "the window did not answer a click (clipboard '$(xclip -o -selection clipboard 2>/dev/null || true)')"
}

# An unwritable settings file: the close shows the box and keeps the window usable; once $1
# (a command) has made it writable, the next close saves and goes through.
close_refused_then_allowed() {
  menu_key x
  error_box
  dismiss_box
  responds
  eval "$1"
  menu_key x
  wait_exit
}

# Nothing writable: the first close shows the box and keeps the window; the second tries
# again and, refused again, ends the tool without a second box.
close_refused_twice_ends() {
  menu_key x
  error_box
  dismiss_box
  responds
  menu_key x
  wait_exit
}

listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# Whether file $2 holds exactly the bytes of printf format $1.
holds() { printf "$1" | cmp -s - "$2"; }

config=$XDG_CONFIG_HOME/Hexatint91/Hexatint91.ini
# A file where the config folder goes: no one can make the folder there, root included.
block_config() { rm -rf "$XDG_CONFIG_HOME"; : >"$XDG_CONFIG_HOME"; }
# The config home, made for the user (nobody may not write in $E2E_TMP).
mend_config="rm -f '$XDG_CONFIG_HOME' && mkdir -m 700 '$XDG_CONFIG_HOME' && chown $(as_user id -u) '$XDG_CONFIG_HOME'"

note "read-only folder without a settings file (as $USER_NAME): the config folder takes it"
dir=$(install_app ro-folder)
chmod 555 "$dir"
if permission_case "read-only folder" "create_refused '$dir'"; then
  block_config
  start_app "$(user_launcher ro-folder "$dir/Hexatint91")"
  on_top "$WIN" || fail "the window does not start on top"
  close_refused_then_allowed "$mend_config"
  holds '[SET]\nFRON=1\n' "$config" || fail "settings not written to the config folder once it could be made"
  [ "$(stat -c %a "$XDG_CONFIG_HOME/Hexatint91")" = 700 ] || fail "the config folder is not private"
  [ "$(listing "$dir")" = "Hexatint91 " ] || fail "left in the folder: $(listing "$dir")"
fi

note "nothing writable (as $USER_NAME; read-only folder, HOME=/nonexistent, no XDG_CONFIG_HOME): two closes end it"
dir=$(install_app nowhere)
chmod 555 "$dir"
if permission_case "nothing writable" "create_refused '$dir'"; then
  launcher="$E2E_TMP/as-user-nowhere"
  user_launcher nowhere "$dir/Hexatint91" >/dev/null
  sed -i 's|^exec |exec env -u XDG_CONFIG_HOME HOME=/nonexistent |' "$launcher"
  start_app "$launcher"
  close_refused_twice_ends
  [ "$(listing "$dir")" = "Hexatint91 " ] || fail "left in the folder: $(listing "$dir")"
  [ ! -e /nonexistent ] || fail "/nonexistent was made"
fi

note "eight file descriptors (ulimit -n 8): the error box carries its text"
dir=$(install_app few-fds)
mkdir "$dir/Hexatint91.ini"  # passed over for the config folder, which cannot be made
block_config
launcher="$E2E_TMP/few-fds"
# As nobody where the test runs as root: fontconfig, short of descriptors, may find a font
# folder unreadable and would write that into the system's font cache for every later program.
drop=""
[ "$(id -u)" = 0 ] && [ -z "$PERMISSION_SKIP" ] && drop="setpriv --reuid=65534 --regid=65534 --clear-groups "
printf '#!/bin/sh\nexec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-\nulimit -n 8\nexec %s%q\n' "$drop" "$dir/Hexatint91" >"$launcher"
chmod 755 "$launcher"
APP_LOG="$E2E_TMP/app-few-fds.log"
"$launcher" >"$APP_LOG" 2>&1 &
APP_PID=$!
E2E_PIDS+=($APP_PID)
few_fds_up() { gone "$APP_PID" || { WIN=$(xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | head -n1 || true); [ -n "$WIN" ]; }; }
wait_for 30 "the window or the end of the app" few_fds_up
if gone "$APP_PID"; then
  # A sanitized build needs descriptors of its own (it checks memory through a pipe).
  echo "SKIP: eight file descriptors: this build does not start with eight ($(grep -m1 -v XDG_RUNTIME "$APP_LOG" || true))"
  rm -f "$APP_LOG"
else
  window_origin
  wait_pixel 6 56 0000ff 30
  menu_key x
  error_box
  box_drawn() {
    import -window "$BOX" "$E2E_TMP/box.png" 2>/dev/null &&
      [ "$(convert "$E2E_TMP/box.png" -format %k info:)" -gt 8 ]
  }
  wait_until 10 box_drawn || fail "the box shows $(convert "$E2E_TMP/box.png" -format %k info:) colours: no text"
  dismiss_box
  menu_key x
  wait_exit
fi
rm -rf "$XDG_CONFIG_HOME"

note "read-only settings file in a writable folder (as $USER_NAME): read from it, saved to the config folder"
dir=$(install_app ro-file)
chmod 777 "$dir"
printf '[SET]\nFRON=0\n' >"$dir/Hexatint91.ini"
chmod 444 "$dir/Hexatint91.ini"
if permission_case "read-only file" "write_refused '$dir/Hexatint91.ini'"; then
  block_config
  start_app "$(user_launcher ro-file "$dir/Hexatint91")"
  on_top "$WIN" && fail "FRON=0 was not read"
  toggle_on_top yes
  close_refused_then_allowed "$mend_config"
  holds '[SET]\nFRON=0\n' "$dir/Hexatint91.ini" || fail "the read-only file changed"
  holds '[SET]\nFRON=1\n' "$config" || fail "settings not written to the config folder"
  [ "$(listing "$dir")" = "Hexatint91 Hexatint91.ini " ] || fail "left in the folder: $(listing "$dir")"
  start_app "$(user_launcher ro-file "$dir/Hexatint91")"
  on_top "$WIN" || fail "the next start did not read the config folder's file"
  menu_key x
  wait_exit
fi

note "a folder in place of the settings file: passed over for the config folder"
rm -rf "$XDG_CONFIG_HOME"
dir=$(install_app folder-as-file)
mkdir "$dir/Hexatint91.ini"
start_app "$dir/Hexatint91"
on_top "$WIN" || fail "the window does not start on top"
toggle_on_top no
menu_key x
wait_exit
holds '[SET]\nFRON=0\n' "$config" || fail "settings not written to the config folder"
[ -d "$dir/Hexatint91.ini" ] && [ -z "$(ls -A "$dir/Hexatint91.ini")" ] || fail "the folder in the way was touched"
rm -rf "$XDG_CONFIG_HOME"

note "a dangling link: the first close creates the file it names"
dir=$(install_app link)
ln -s real.ini "$dir/Hexatint91.ini"
start_app "$dir/Hexatint91"
on_top "$WIN" || fail "the window does not start on top"
menu_key x
wait_exit
[ -L "$dir/Hexatint91.ini" ] || fail "the link was replaced"
holds '[SET]\nFRON=1\n' "$dir/real.ini" || fail "the linked file was not written"

note "binary noise with NUL bytes: read as no setting, kept, one FRON added"
dir=$(install_app noise)
head -c 65536 "$APP" >"$dir/noise"
cp "$dir/noise" "$dir/Hexatint91.ini"
start_app "$dir/Hexatint91"
on_top "$WIN" || fail "the window does not start on top"
menu_key x
wait_exit
cmp -s -n 65536 "$dir/noise" "$dir/Hexatint91.ini" || fail "the noise was not kept"
[ "$(grep -a -c '^FRON=' "$dir/Hexatint91.ini")" = 1 ] || fail "not exactly one FRON line"
tail -c 12 "$dir/Hexatint91.ini" | grep -q "$(printf 'FRON=1')" || fail "FRON=1 not at the end"

note "CR LF without a last line break"
dir=$(install_app crlf)
printf '; mine\r\n[SET]\r\nFRON=0' >"$dir/Hexatint91.ini"
start_app "$dir/Hexatint91"
on_top "$WIN" && fail "FRON=0 was not read"
toggle_on_top yes
menu_key x
wait_exit
holds '; mine\r\n[SET]\r\nFRON=1' "$dir/Hexatint91.ini" || fail "CR LF file not rewritten byte for byte"

# The app's peak resident memory in MiB.
peak_mib() { awk '/^VmHWM:/ { print int($2 / 1024) }' /proc/"$APP_PID"/status; }

# What a start reads is compared with a start without a settings file: a FIFO would hold
# the start for ever (start_app's deadline catches that), and a device or a huge file read
# past the size limit (4 MiB) would show in the bytes read. Bytes, not time: a busy host
# stretches every start by its own amount. The times are shown for information.
# Bytes the app has read so far (the kernel's count of read calls, whatever their source).
read_bytes() { awk '/^rchar:/ { print $2 }' /proc/"$APP_PID"/io; }
dir=$(install_app plain)
t0=$(now_ms)
start_app "$dir/Hexatint91"
base_ms=$(($(now_ms) - t0))
base_read=$(read_bytes)
stop_app
# Whether the running app has read no more beyond the plain start than its settings allow:
# each of the three settings read at start (FRON, FORMAT, CONTRAST) reads the file up to the
# 4 MiB limit, so 20 MiB, where the 100 MB or 64 GB file read whole would be far more.
reads_little() { [ "$(read_bytes)" -le $((base_read + 20 * 1048576)) ]; }
note "start-up without a settings file: ${base_ms} ms, ${base_read} bytes read"

note "a FIFO or a link to /dev/zero in place of the file: never opened, nothing read past the limit, saved in the config folder"
for shape in fifo zero; do
  rm -rf "$XDG_CONFIG_HOME"
  dir=$(install_app "shape-$shape")
  if [ $shape = fifo ]; then mkfifo "$dir/Hexatint91.ini"; else ln -s /dev/zero "$dir/Hexatint91.ini"; fi
  t0=$(now_ms)
  start_app "$dir/Hexatint91"
  shape_ms=$(($(now_ms) - t0))
  note "$shape: start-up ${shape_ms} ms, $(read_bytes) bytes read"
  reads_little || fail "start-up with a $shape read $(read_bytes) bytes against ${base_read}"
  on_top "$WIN" || fail "the window does not start on top"
  toggle_on_top no
  menu_key x
  wait_exit
  holds '[SET]\nFRON=0\n' "$config" || fail "settings not written to the config folder past the $shape"
  if [ $shape = fifo ]; then [ -p "$dir/Hexatint91.ini" ]; else [ -L "$dir/Hexatint91.ini" ]; fi ||
    fail "the $shape in the way was replaced"
done
rm -rf "$XDG_CONFIG_HOME"

note "a sparse 64 GB settings file: no more than the limit read, a box on close at once, memory stays small"
dir=$(install_app sparse)
truncate -s 64G "$dir/Hexatint91.ini"
t0=$(now_ms)
start_app "$dir/Hexatint91"
sparse_ms=$(($(now_ms) - t0))
reads_little || fail "start-up with 64 GB read $(read_bytes) bytes against ${base_read}"
before_mib=$(peak_mib)
menu_key x
error_box
after_mib=$(peak_mib)
note "start-up ${sparse_ms} ms; peak memory ${before_mib} MiB before the close, ${after_mib} MiB after"
[ $((after_mib - before_mib)) -le 64 ] || fail "the close grew memory from ${before_mib} to ${after_mib} MiB"
dismiss_box
responds
[ "$(stat -c %s "$dir/Hexatint91.ini")" = 68719476736 ] || fail "the 64 GB file changed"
rm "$dir/Hexatint91.ini"
menu_key x  # the next close tries again, and now saves
wait_exit
holds '[SET]\nFRON=1\n' "$dir/Hexatint91.ini" || fail "not saved once the 64 GB file was gone"

note "two MiB of comments: the choice is saved, read back by the next start, every other line kept"
dir=$(install_app comments)
comments() { set +o pipefail; yes '; a comment the user wrote, kept byte for byte by every save of the tool' | head -n 29000; }
{ comments; printf '[SET]\nFRON=0\n'; } >"$dir/Hexatint91.ini"
{ comments; printf '[SET]\nFRON=1\n'; } >"$dir/expected.ini"
start_app "$dir/Hexatint91"
on_top "$WIN" && fail "FRON=0 after two MiB was not read"
toggle_on_top yes
menu_key x
wait_exit
cmp -s "$dir/expected.ini" "$dir/Hexatint91.ini" || fail "the commented file was not rewritten exactly"
start_app "$dir/Hexatint91"
on_top "$WIN" || fail "the saved choice was not read back"
menu_key x
wait_exit

note "a 100 MB settings file (beyond the size limit): read at start-up, the close refused, the file kept"
dir=$(install_app huge)
filler() { set +o pipefail; yes 'Filler=fffffffffffffffffffffffffffffffffffffffffffffffffffffffffff' | head -c "$1"; }
{ printf '[SET]\nFRON=0\n'; filler 100000000; } >"$dir/old.ini"
cp "$dir/old.ini" "$dir/Hexatint91.ini"
t0=$(now_ms)
start_app "$dir/Hexatint91"
huge_ms=$(($(now_ms) - t0))
note "start-up: ${base_ms} ms without a file, ${huge_ms} ms and $(read_bytes) bytes read with 100 MB"
reads_little || fail "start-up with a 100 MB file read $(read_bytes) bytes against ${base_read}"
on_top "$WIN" && fail "FRON=0 was not read"
toggle_on_top yes
menu_key x
error_box
dismiss_box
responds
stop_app
cmp -s "$dir/old.ini" "$dir/Hexatint91.ini" || fail "the 100 MB file changed"
[ "$(listing "$dir")" = "Hexatint91 Hexatint91.ini old.ini " ] || fail "left in the folder: $(listing "$dir")"
rm -f "$dir"/*.ini

note "killed (SIGKILL) while writing a file near the size limit: the old or the new file, never a mix"
# Old and new differ in length and all through: FRON=00 (read as 0) becomes FRON=1, which
# moves every later byte by one, and the numbered lines after it never read alike shifted.
# A writer that rewrote the file in place and was killed midway would leave a mix of both.
numbered() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "Line%07d=value %d, kept byte for byte\n", i, i }'; }
{ printf '[SET]\nFRON=00\n[Kept]\n'; numbered 94000; } >"$dir/old.ini"
{ printf '[SET]\nFRON=1\n[Kept]\n'; numbered 94000; } >"$dir/new.ini"
note "old $(stat -c %s "$dir/old.ini") bytes, new $(stat -c %s "$dir/new.ini") bytes"
# The outcome of a round: fails on a torn file or anything left beside it.
judge() {
  if cmp -s "$dir/old.ini" "$dir/Hexatint91.ini"; then
    note "round $1, $2: old file"
  elif cmp -s "$dir/new.ini" "$dir/Hexatint91.ini"; then
    note "round $1, $2: new file"
  else
    fail "round $1 ($2): torn settings file ($(stat -c %s "$dir/Hexatint91.ini") bytes)"
  fi
  [ "$(listing "$dir")" = "Hexatint91 Hexatint91.ini new.ini old.ini " ] || fail "round $1 left: $(listing "$dir")"
}
# Starts the app on the old file and makes the change the close will save, with the menu
# open for the exit key.
ready_to_close() {
  cp "$dir/old.ini" "$dir/Hexatint91.ini"
  start_app "$dir/Hexatint91"
  on_top "$WIN" && fail "FRON=00 was not read as 0"
  toggle_on_top yes
  open_menu
}
# Starts the watcher that kills process $1 $2 microseconds after the settings file
# changes (0: only reports when), and waits until it is looking.
watch_file() {
  /usr/bin/python3 "$HERE/kill_on_change.py" "$dir/Hexatint91.ini" "$1" "$2" 60 >"$E2E_TMP/watcher.txt" &
  WATCHER=$!
  wait_for 60 "the file watcher" grep -q watching "$E2E_TMP/watcher.txt"
}
ready_to_close
watch_file 0 0
t0=$(now_ms)
key_to_menu x
wait "$WATCHER" || fail "the file watcher failed"
wait_exit 60
close_ms=$(($(now_ms) - t0))
changed_at=$(sed -n 's/^changed at //p' "$E2E_TMP/watcher.txt")
[ -n "$changed_at" ] || fail "the close did not change the file"
save_ms=$((changed_at - t0))
note "from the exit key the file changed after ${save_ms} ms, the app ended after ${close_ms} ms"
cmp -s "$dir/new.ini" "$dir/Hexatint91.ini" || fail "the 4 MB file was not rewritten exactly"
[ "$(listing "$dir")" = "Hexatint91 Hexatint91.ini new.ini old.ini " ] || fail "left in the folder: $(listing "$dir")"
RANDOM=91
# Kills at random moments between the exit key and a little after the file changed then.
for round in 1 2 3 4 5 6; do
  ready_to_close
  delay_ms=$(((RANDOM * 32768 + RANDOM) % (save_ms + 50)))
  xdotool key x
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -KILL "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  judge "$round" "killed ${delay_ms} ms after the exit key"
done
# Kills within 0.2 ms of the file's first change on disk: a writer that writes
# in place is caught in its first write, one that renames a whole file over it is done.
for round in 7 8 9 10 11 12; do
  ready_to_close
  watch_file "$APP_PID" $((RANDOM % 200))
  key_to_menu x
  wait "$WATCHER" || fail "the file watcher failed"
  wait_gone "$APP_PID" 20
  judge "$round" "$(cat "$E2E_TMP/watcher.txt" | tail -n1)"
done
rm -f "$dir/old.ini" "$dir/new.ini" "$dir/Hexatint91.ini"

note "twenty windows closing at once: one whole file with one FRON"
dir=$(install_app twenty)
printf '; kept\n[Other]\nA=1\n' >"$dir/Hexatint91.ini"
expected=$(printf '; kept\n[Other]\nA=1\n[SET]\nFRON=1')
pids=()
for i in $(seq 20); do
  "$dir/Hexatint91" >"$E2E_TMP/app-twenty-$i.log" 2>&1 &
  pids+=($!)
  E2E_PIDS+=($!)
done
twenty_shown() { [ "$(xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null | wc -l)" -ge 20 ]; }
wait_until 60 twenty_shown || true  # the count is checked next
mapfile -t wins < <(xdotool search --onlyvisible --name '^Hexatint91$' 2>/dev/null)
[ ${#wins[@]} -eq 20 ] || fail "${#wins[@]} windows instead of 20"
python3 "$HERE/close_windows.py" "${wins[@]}"
deadline=$((SECONDS + 60))
while :; do
  alive=0
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
  now=$(cat "$dir/Hexatint91.ini")
  [ "$now" = "$(printf '; kept\n[Other]\nA=1')" ] || [ "$now" = "$expected" ] || fail "torn file while closing: $now"
  [ $alive -eq 0 ] && break
  [ $SECONDS -ge $deadline ] && fail "$alive instances did not end"
done
[ "$(cat "$dir/Hexatint91.ini")" = "$expected" ] || fail "after twenty closes: $(cat "$dir/Hexatint91.ini")"
[ "$(listing "$dir")" = "Hexatint91 Hexatint91.ini " ] || fail "left in the folder: $(listing "$dir")"

check_sanitizers
echo "settings faults: all checks passed"

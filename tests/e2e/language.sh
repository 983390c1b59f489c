#!/usr/bin/env bash
# The window speaks the user's language: under a Japanese and an English (C) locale the
# context menu's items have their own names, read over the accessibility bus as a screen
# reader hears them (where the bus can be had), and the open menu's own window looks different
# on the screen; its access keys (s, x) work in both.
# Usage: language.sh PATH/TO/Hexatint91
APP=$1
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/a11y_lib.sh"
if [ -z "${A11Y_IN_SESSION:-}" ] && [ -z "$(a11y_missing)" ]; then
  a11y_session "$0" "$@"
fi
source "$HERE/e2e_lib.sh"

BUS=""
if [ -n "${A11Y_IN_SESSION:-}" ] && a11y_start; then
  BUS=1
else
  note "no accessibility bus here ($(a11y_missing)); the menus are compared on the screen only"
fi

start_x
dir=$(install_app 1)
unset LANGUAGE LC_ALL LC_MESSAGES

# The number of pixels that differ between images $1 and $2.
pixels_differing() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  count=${count%% *}
  echo "${count%.*}"
}
# Saves the open context menu's own window as $1 (fails while there is none).
menu_shot() {
  local menu
  menu=$(open_menus | head -n1)
  [ -n "$menu" ] && import -window "$menu" "$1" 2>/dev/null
}
# Saves the menu as $1; whether it is drawn: more than one colour, and the same twice in a
# row (a menu still being drawn changes between two looks).
menu_drawn() {
  menu_shot "$1" || return 1
  [ "$(convert "$1" -format '%k' info: 2>/dev/null || echo 0)" -gt 1 ] || return 1
  [ -f "$1.last.png" ] && [ "$(pixels_differing "$1.last.png" "$1")" = 0 ] && return 0
  cp "$1" "$1.last.png"
  return 1
}
# The pixels that differ between two menu pictures; a picture of another size differs in
# all the pixels of the larger one.
menus_differing() {
  local a b
  a=$(identify -format '%w %h' "$1")
  b=$(identify -format '%w %h' "$2")
  if [ "$a" = "$b" ]; then
    pixels_differing "$1" "$2"
  else
    set -- $a $b
    echo $(( ($1 * $2 > $3 * $4) ? $1 * $2 : $3 * $4 ))
  fi
}
# Whether the client reads the menu's items into $1.
menu_read_into() { reader menu >"$1" 2>/dev/null && grep -q . "$1"; }

# Starts the app under locale $1; reads its menu's item names into $2.names (over the bus),
# opens the context menu and saves the screen around it as $2.png; then turns
# always-on-top off with key s and leaves through key x.
menu_under() {
  if [ -n "${MESSAGES:-}" ]; then
    LANG=$1 LC_MESSAGES=$MESSAGES start_app "$dir/Hexatint91"
  else
    LANG=$1 start_app "$dir/Hexatint91"
  fi
  move_to 2 2
  if [ -n "$BUS" ]; then
    wait_for 60 "the menu's items on the accessibility bus" menu_read_into "$E2E_TMP/$2.names"
  fi
  open_menu
  wait_for 30 "the menu drawn under LANG=$1" menu_drawn "$E2E_TMP/$2.png"
  note "the menu under LANG=$1 is $(identify -format '%wx%h' "$E2E_TMP/$2.png")"
  key_to_menu s
  exit_through_menu 50
  grep -q '^FRON=0' "$dir/Hexatint91.ini" || fail "key s did not turn always-on-top off under LANG=$1"
  rm -f "$dir/Hexatint91.ini"
}

note "the menu under LANG=ja_JP.UTF-8"
menu_under ja_JP.UTF-8 ja
note "the menu under LANG=C.UTF-8"
menu_under C.UTF-8 c

if [ -n "$BUS" ]; then
  # The access keys' '&' is not part of a name; the Japanese names keep their "(S)".
  note "items under ja: $(paste -sd '|' "$E2E_TMP/ja.names")"
  note "items under C: $(paste -sd '|' "$E2E_TMP/c.names")"
  # Every row is checked before the verdict, so one run names every missing item.
  missing=()
  for name in '常に手前に表示(S)' 'コピー形式(C)' '画面から色を取得(P)' 'インフォメーション(I)...' '終了する(X)' 'rgb(255, 153, 0)'; do
    grep -qxF "$name" "$E2E_TMP/ja.names" || missing+=("'$name' under LANG=ja_JP.UTF-8")
  done
  for name in 'Always on top' 'Copy as' 'Pick from screen' 'Information...' 'Exit' 'rgb(255, 153, 0)'; do
    grep -qxF "$name" "$E2E_TMP/c.names" || missing+=("'$name' under LANG=C.UTF-8")
  done
  [ ${#missing[@]} -eq 0 ] || fail "no item named $(printf '%s; ' "${missing[@]}")"
fi

# On the screen the language alone is compared: the face can follow the locale, so the
# English menu is drawn under the Japanese locale with English messages (LC_MESSAGES=C),
# and a menu that stayed Japanese would be the very same picture.
note "the menu under LANG=ja_JP.UTF-8 with LC_MESSAGES=C.UTF-8"
MESSAGES=C.UTF-8 menu_under ja_JP.UTF-8 ja-c
note "the menu under LANG=ja_JP.UTF-8 once more"
menu_under ja_JP.UTF-8 ja2
count=$(menus_differing "$E2E_TMP/ja.png" "$E2E_TMP/ja-c.png")
note "the two languages' open menus differ in $count pixels"
[ "$count" -gt 200 ] || fail "the menu looks the same in both languages"
count=$(menus_differing "$E2E_TMP/ja.png" "$E2E_TMP/ja2.png")
note "the same language's menus differ in $count pixels"
[ "$count" -lt 50 ] || fail "the Japanese menu differs between runs"
[ -n "${E2E_KEEP:-}" ] && cp "$E2E_TMP"/*.png "$E2E_KEEP"/
check_sanitizers
echo "PASS"

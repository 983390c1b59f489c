# Swatch borders on the screen, for the end-to-end tests (source after e2e_lib.sh): which
# swatches' border sides are not whole in a screenshot of the client area, and waiting
# until they are.

# Swatches whose border sides are not all colour $2 in screenshot $1 (limited to swatch
# numbers $3..., all 91 when none are given). The palette is a hexagon of 11 columns of
# 40 x 20 swatches, 6 to 11 high, each column centred on the middle one.
broken_borders() {
  convert "$1" -depth 8 rgb:"$1.rgb"
  python3 - "$1.rgb" "$2" "${@:3}" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
want = bytes.fromhex(sys.argv[2])
only = {int(n) for n in sys.argv[3:]}
width = 448
def px(x, y):
    i = (y * width + x) * 3
    return data[i:i + 3]
n = 0
broken = []
for c, h in enumerate([6, 7, 8, 9, 10, 11, 10, 9, 8, 7, 6]):
    for k in range(h):
        n += 1
        if only and n not in only:
            continue
        l, t = 4 + 40 * c, 4 + (11 - h) * 10 + 20 * k
        r, b = l + 39, t + 19
        sides = {"top": [(x, t) for x in range(l, r + 1)], "bottom": [(x, b) for x in range(l, r + 1)],
                 "left": [(l, y) for y in range(t, b + 1)], "right": [(r, y) for y in range(t, b + 1)]}
        bad = [s for s, pts in sides.items() if any(px(x, y) != want for x, y in pts)]
        if bad:
            broken.append("%d(%s)" % (n, ",".join(bad)))
print(" ".join(broken))
PY
}

# Polls screenshots until the borders of swatches $3... (all when none are given) are all
# colour $1, for at most $2 s. At the deadline returns 1 with BROKEN set to the swatches
# that are not, and keeps the screenshot in /tmp/hexatint-broken-borders.png.
borders_become() {
  local colour=$1 limit=$2 deadline
  shift 2
  deadline=$((SECONDS + limit))
  while :; do
    shot "$E2E_TMP/borders.png"
    BROKEN=$(broken_borders "$E2E_TMP/borders.png" "$colour" "$@")
    [ -z "$BROKEN" ] && return 0
    if [ $SECONDS -ge $deadline ]; then
      cp "$E2E_TMP/borders.png" /tmp/hexatint-broken-borders.png 2>/dev/null || true
      return 1
    fi
    sleep 0.2
  done
}
# As borders_become, but fails the test at the deadline.
wait_borders() {
  borders_become "$@" ||
    fail "borders not whole $1: $BROKEN (screenshot in /tmp/hexatint-broken-borders.png)"
}

# Swatch n's centre, from the same layout as above.
centre() {
  local n=$1 c=0 h
  for h in 6 7 8 9 10 11 10 9 8 7 6; do
    if [ "$n" -le "$h" ]; then
      echo "$((4 + 40 * c + 20)) $((4 + (11 - h) * 10 + 20 * (n - 1) + 10))"
      return
    fi
    n=$((n - h))
    c=$((c + 1))
  done
}

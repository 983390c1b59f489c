# Shared by the tests that build examples/washdemo against an installed SDK (sdk.consumer,
# e2e.debian_package). Source it after setting SRC (the source tree) and WORK (a scratch
# folder).
fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- [${SECONDS} s] $*"; }

# Runs the built example with --probe and compares what it drew with washdemo-probe.txt:
# the panel's top row and middle (white to navy, then red to navy), the first fade button's
# face and the shine button's face, at the start, after a click on the red button (its
# handler, bound by name, washes the panel) and after a click on the shine button (back).
check_washdemo() {
  local program=$1 route=$2 got expected
  expected=$(cat "$SRC/tests/sdk/washdemo-probe.txt")
  got=$(XDG_RUNTIME_DIR=$WORK/runtime "$program" --probe 2>"$WORK/probe-$route.err") ||
    { cat "$WORK/probe-$route.err" >&2; fail "washdemo ($route) failed"; }
  [ "$got" = "$expected" ] || fail "washdemo ($route) drew:
$got
expected:
$expected"
  [ ! -s "$WORK/probe-$route.err" ] || { cat "$WORK/probe-$route.err" >&2; fail "washdemo ($route) wrote to stderr"; }
}

# washdemo_with_cmake FOLDER [CMAKE ARGUMENTS]: configures and builds the example in a
# fresh FOLDER with find_package, then checks what it draws.
washdemo_with_cmake() {
  local folder=$1
  shift
  mkdir -p -m 700 "$WORK/runtime"
  { cmake -S "$SRC/examples/washdemo" -B "$folder" "$@" && cmake --build "$folder"; } >"$folder.log" 2>&1 ||
    { cat "$folder.log" >&2; fail "the example does not build with find_package"; }
  check_washdemo "$folder/washdemo" find_package
}

# washdemo_with_pkg_config FOLDER: builds the example in a fresh FOLDER with its Makefile
# (pkg-config, as PKG_CONFIG_PATH finds it), then checks what it draws.
washdemo_with_pkg_config() {
  local folder=$1
  mkdir -p -m 700 "$WORK/runtime" "$folder"
  (cd "$folder" && make -f "$SRC/examples/washdemo/Makefile") >"$folder.log" 2>&1 ||
    { cat "$folder.log" >&2; fail "the example does not build with pkg-config"; }
  check_washdemo "$folder/washdemo" pkg-config
}

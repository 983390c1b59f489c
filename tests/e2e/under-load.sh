#!/usr/bin/env bash
# Runs the end-to-end tests N times in a row on a host kept busy the way a shared CI host
# is: one `yes > /dev/null` per core. Each run's ctest output is kept; at the end one line a
# run says which tests failed. Exits 0 only when every run passed.
#
# Usage: tests/e2e/under-load.sh [-n RUNS] [-R REGEX] [-j LOADERS] BUILD_DIR
#   -n RUNS     how many runs (default 3)
#   -R REGEX    the tests to run (default '^e2e\.')
#   -j LOADERS  how many busy loops (default: one per core, from nproc)
#   BUILD_DIR   a build with tests (cmake -DHEXATINT_TESTS=ON), e.g. build-test
# The tests that install a package (e2e.debian_package, e2e.install) run after the others,
# under the machine's package lock (flock /tmp/hx-dpkg.lock), so that two trees sharing a
# machine never run dpkg at once.
set -euo pipefail

runs=3
regex='^e2e\.'
loaders=$(nproc)
while getopts 'n:R:j:' option; do
  case $option in
    n) runs=$OPTARG ;;
    R) regex=$OPTARG ;;
    j) loaders=$OPTARG ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { sed -n '2,13p' "$0" >&2; exit 2; }
build=$1
[ -f "$build/CTestTestfile.cmake" ] || { echo "no tests in $build (configure with -DHEXATINT_TESTS=ON)" >&2; exit 2; }

logs=$(mktemp -d /tmp/hexatint-under-load.XXXXXX)
pids=()
stop_load() {
  local pid
  for pid in "${pids[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap stop_load EXIT
for _ in $(seq "$loaders"); do
  yes >/dev/null &
  pids+=($!)
done
echo "-- $loaders busy loops running; $runs runs of '$regex'; logs in $logs"

failed_runs=0
summary=()
for run in $(seq "$runs"); do
  log=$logs/run$run.log
  start=$SECONDS
  # The package tests alone hold the machine's package lock, and only while they run.
  packaged=$(ctest --test-dir "$build" -N -R "$regex" 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: \(e2e\.\(debian_package\|install\)\)$/\1/p' |
    paste -sd '|')
  status=0
  if [ -n "$packaged" ]; then
    ctest --test-dir "$build" -R "$regex" -E "^($packaged)\$" --output-on-failure >"$log" 2>&1 || status=1
    flock /tmp/hx-dpkg.lock ctest --test-dir "$build" -R "^($packaged)\$" --output-on-failure >>"$log" 2>&1 || status=1
  else
    ctest --test-dir "$build" -R "$regex" --output-on-failure >"$log" 2>&1 || status=1
  fi
  if [ $status -eq 0 ]; then
    result="passed"
  else
    failed_runs=$((failed_runs + 1))
    result="failed: $(sed -n 's/^[[:space:]]*[0-9]* - \(e2e\.[a-z_]*\) (.*/\1/p' "$log" | tr '\n' ' ')"
  fi
  summary+=("run $run ($((SECONDS - start)) s): $result")
  echo "-- ${summary[-1]}"
done

echo "== $((runs - failed_runs)) of $runs runs passed under $loaders busy loops"
printf '   %s\n' "${summary[@]}"
[ $failed_runs -eq 0 ]

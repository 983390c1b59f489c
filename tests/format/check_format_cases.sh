#!/usr/bin/env bash
# The format check refuses a misformatted file and accepts the same code formatted.
# Usage: check_format_cases.sh PATH/TO/check-format.sh
set -euo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# clang-format finds the style in the project root above the files it checks.
cp "$(dirname "$check")/../.clang-format" "$tmp/"

printf 'int  Twice( int x ){return x*2;}\n' >"$tmp/Misformatted.cpp"
printf 'int Twice(int x)\n{\n    return x * 2;\n}\n' >"$tmp/Formatted.cpp"

if out=$(bash "$check" "$tmp/Misformatted.cpp" 2>&1); then
  echo "FAIL: a misformatted file passed the check" >&2
  exit 1
fi
echo "$out" | grep -q "not formatted: $tmp/Misformatted.cpp" ||
  { echo "FAIL: the check did not name the file: $out" >&2; exit 1; }
bash "$check" "$tmp/Formatted.cpp" >/dev/null ||
  { echo "FAIL: a formatted file was refused" >&2; exit 1; }
echo "format check cases: all passed"

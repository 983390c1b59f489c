#!/usr/bin/env bash
# Fails when a C++ file is not formatted as .clang-format says, naming each such file and
# showing the first lines clang-format would change.
# Usage: tools/check-format.sh [FILE...]   (no files: every C++ file git tracks)
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

bad=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    bad=$((bad + 1))
    echo "not formatted: $file" >&2
    diff -u "$file" <(clang-format "$file") | sed -n '3,12p' >&2 || true
  fi
done
if [ $bad -gt 0 ]; then
  echo "$bad file(s) not formatted; run: clang-format -i FILE..." >&2
  exit 1
fi
echo "format: ${#files[@]} files formatted"

#!/usr/bin/env bash
# The API reference builds from the public headers with the guide as its first page, and
# Doxygen has nothing to say but undocumented members of the framework's classes: no markup
# it cannot read, and every public class of the widgets documented.
# Usage: api_reference.sh BUILD_DIR
set -euo pipefail
BUILD=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --build "$BUILD" --target api_reference >/dev/null
log=$BUILD/docs/api/warnings.log
html=$BUILD/docs/api/html
grep -q '<title>Hexatint91 widgets: Writing a form</title>' "$html/index.html" || fail "the first page is not the guide"
for class in TGradBox TGlowFadeButton TShineSpeedButton TShineBtnColors TForm TApplication TFormReader; do
  [ -f "$html/classhx_1_1$class.html" ] || fail "no page for $class"
done
other=$(grep -v ' is not documented\.$' "$log" || true)
[ -z "$other" ] || fail "Doxygen warns:
$other"
widgets=$(grep '/widgets/.*warning: Compound .* is not documented' "$log" || true)
[ -z "$widgets" ] || fail "undocumented widget classes:
$widgets"
echo "api reference: $(grep -c . "$log" || true) framework names undocumented, no other warnings"

#!/usr/bin/env bash
# The widget library as another program's developer gets it. From a plain build of the tree
# (the packagers' one, tools/make-deb.sh's build folder; made here when missing):
#   - `cmake --install` with DESTDIR lays out the headers, libraries, CMake package and
#     pkg-config file, and no private header; every installed header compiles;
#   - the CMake package answers for its version and components;
#   - examples/washdemo, in fresh folders outside the tree, builds against the installed
#     files with find_package (the DESTDIR tree) and with pkg-config (a --prefix install),
#     and each build draws its form offscreen with the pixels expected.
# Usage: consumer.sh SOURCE_DIR SDK_BUILD_DIR
set -euo pipefail
SRC=$1
BUILD=$2
WORK=$(mktemp -d /tmp/hexatint-sdk.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/sdk_lib.sh"

if [ -f "$BUILD/CMakeCache.txt" ]; then
  note "bringing $BUILD up to date"
  cmake --build "$BUILD" >"$WORK/build.log" 2>&1 || { tail -n 40 "$WORK/build.log" >&2; fail "building $BUILD failed"; }
else
  note "no build in $BUILD: making one with tools/make-deb.sh"
  HEXATINT_DEB_BUILD=$BUILD "$SRC/tools/make-deb.sh" >"$WORK/build.log" 2>&1 ||
    { tail -n 40 "$WORK/build.log" >&2; fail "tools/make-deb.sh failed"; }
fi
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")

note "DESTDIR install"
DESTDIR=$WORK/dest cmake --install "$BUILD" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "cmake --install with DESTDIR failed"; }
stage=$WORK/dest$prefix
outside=$(cd "$WORK/dest" && find . -type f | grep -v "^\.$prefix/" || true)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
include=$stage/include/hexatint91
for header in framework/runtime/Form.h framework/runtime/Application.h framework/streaming/FormReader.h \
    framework/streaming/FrameworkClasses.h widgets/gradbox/Gradbox.h \
    widgets/glowfadebutton/Glowfadebutton.h widgets/shinespdbtn/Shinespdbtn.h; do
  [ -f "$include/$header" ] || fail "$header is not installed"
done
# Every header a layer lists as private stays out, and no installed header reaches Qt.
while read -r folder; do
  for header in $(sed -n '/PRIVATE_HEADERS/,/)/p' "$SRC/$folder/CMakeLists.txt" | grep -o '[A-Za-z0-9_]*\.h'); do
    [ ! -e "$include/$folder/$header" ] || fail "the private header $folder/$header is installed"
  done
done < <(cd "$SRC" && ls -d framework/*/)
qt=$(grep -rl '^#[[:space:]]*include[[:space:]]*<Q' "$include" || true)
[ -z "$qt" ] || fail "installed headers include Qt: $qt"
libdir=$(dirname "$(find "$stage" -name hexatint91-widgets.pc)")/..
for lib in core graphics services runtime streaming gradbox glowfadebutton shinespdbtn; do
  [ -f "$libdir/libhexatint91_$lib.a" ] || fail "libhexatint91_$lib.a is not installed"
done
for file in cmake/Hexatint91/Hexatint91Config.cmake cmake/Hexatint91/Hexatint91ConfigVersion.cmake \
    pkgconfig/hexatint91-widgets.pc; do
  [ -f "$libdir/$file" ] || fail "$file is not installed"
done

note "every installed header compiles"
(cd "$include" && find . -name '*.h' | sort | sed 's|^\./|#include "|; s|$|"|') >"$WORK/all.cpp"
c++ -std=c++20 -fsyntax-only -I"$include" "$WORK/all.cpp" || fail "the installed headers do not compile"

note "the CMake package's version and components"
mkdir "$WORK/ask"
cat >"$WORK/ask/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Ask LANGUAGES CXX)
find_package(Hexatint91 1.0 REQUIRED COMPONENTS Framework Widgets)
message(STATUS "answer: version ${Hexatint91_VERSION}")
find_package(Hexatint91 99 QUIET)
message(STATUS "answer: version 99 ${Hexatint91_FOUND}")
find_package(Hexatint91 QUIET COMPONENTS Gadgets)
message(STATUS "answer: component Gadgets ${Hexatint91_FOUND}")
foreach(target Hexatint91::Framework Hexatint91::Widgets)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "no ${target}")
  endif()
endforeach()
CMAKE
cmake -S "$WORK/ask" -B "$WORK/ask/build" -DCMAKE_PREFIX_PATH="$stage" >"$WORK/ask.log" 2>&1 || { cat "$WORK/ask.log" >&2; fail "find_package(Hexatint91) failed"; }
answers=$(sed -n 's/^-- answer: //p' "$WORK/ask.log")
expected=$(printf 'version %s\nversion 99 0\ncomponent Gadgets 0' "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")")
[ "$answers" = "$expected" ] || fail "the package answered:
$answers
expected:
$expected"

note "the example with find_package, against the DESTDIR tree"
washdemo_with_cmake "$WORK/with-cmake" -DCMAKE_PREFIX_PATH="$stage"

note "the example with pkg-config, against a --prefix install"
cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install2.log" 2>&1 || { cat "$WORK/install2.log" >&2; fail "cmake --install --prefix failed"; }
pcdir=$(dirname "$(find "$WORK/prefix" -name hexatint91-widgets.pc)")
[ "$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=includedir hexatint91-widgets)" = "$WORK/prefix/include/hexatint91" ] ||
  fail "the pkg-config file names another prefix"
PKG_CONFIG_PATH=$pcdir washdemo_with_pkg_config "$WORK/with-pkg-config"

echo "sdk consumer: all checks passed"

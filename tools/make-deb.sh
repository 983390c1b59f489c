#!/usr/bin/env bash
# Builds the Debian package: a Release build in build-deb/ (kept, so that a second run only
# rebuilds what changed) made as Debian's packaging helpers make one (CMake's default
# generator, Unix Makefiles, with Debian's build flags), then CPack's DEB generator. Prints
# the packages' paths, the development package's first:
#   build-deb/hexatint91-dev_<version>_<arch>.deb   headers, libraries, CMake, pkg-config, reference
#   build-deb/hexatint91_<version>_<arch>.deb       the program
# Install with `sudo apt install ./build-deb/hexatint91_<version>_<arch>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${HEXATINT_DEB_BUILD:-build-deb}

tools/install-deps.sh cmake make g++ qt6-base-dev libgl-dev libfontconfig-dev libxcb1-dev dpkg-dev \
  file doxygen >&2

extra=()
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debian's hardening flags (stack protector, fortified functions, read-only relocations,
# bound at load time).
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"
# A folder configured with another generator (Ninja, before) starts afresh.
if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles' "$BUILD/CMakeCache.txt"; then
  rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
cmake -S . -B "$BUILD" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DHEXATINT_TESTS=OFF -DHEXATINT_API_REFERENCE=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  "${extra[@]}" >&2
cmake --build "$BUILD" --parallel "$(nproc)" >&2
rm -f "$BUILD"/hexatint91_*.deb "$BUILD"/hexatint91-dev_*.deb
(cd "$BUILD" && cpack -G DEB >&2)
ls "$PWD/$BUILD"/hexatint91-dev_*.deb "$PWD/$BUILD"/hexatint91_*.deb

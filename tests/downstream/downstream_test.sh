#!/usr/bin/env bash
# Builds examples/downstream, a project of its own, against this build and runs
# it on the headless screen, one way per call:
#   install      cmake --install into a temporary prefix, find_package(LitCalendars)
#   pkgconfig    the same install, one compiler line from pkg-config
#   subdirectory add_subdirectory of the source tree (no tests, no GoogleTest)
#   components   the same install, find_package(... COMPONENTS Runtime Backends) with no
#                pkg-config module of the system libraries to be found
#   static       add_subdirectory with BUILD_SHARED_LIBS=OFF and LC_INSTALL=OFF; the
#                program installed alone must start and needs none of our libraries
#   deb          the Debian packages from CPack, unpacked with dpkg -x into a temporary root
# usage: downstream_test.sh MODE SOURCE_DIR BUILD_DIR CXX [EXTRA_CXX_FLAGS]
set -euo pipefail
mode=$1 src=$2 build=$3 cxx=$4 flags=${5:-}
jobs=${LC_DOWNSTREAM_JOBS:-4}
example=$src/examples/downstream
tmp=$(mktemp -d /tmp/lc-downstream.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "downstream ($mode): $*" >&2; exit 1; }

configure_and_run() {  # configure_and_run [cmake args...]
  cmake -S "$example" -B "$tmp/app" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_CXX_FLAGS="$flags" "$@" >"$tmp/configure.log" 2>&1 \
    || { cat "$tmp/configure.log" >&2; fail "configure failed"; }
  cmake --build "$tmp/app" -j "$jobs" >"$tmp/build.log" 2>&1 \
    || { cat "$tmp/build.log" >&2; fail "build failed"; }
  "$tmp/app/downstream" || fail "the program failed"
}

case $mode in
  install)
    cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
    # Versioned libraries with sonames, headers under one folder.
    for f in "$tmp"/prefix/lib/libplat_system.so.1 "$tmp"/prefix/lib/libZAR_CLR5.so.1 \
             "$tmp"/prefix/include/litcalendars/platform/controls/edit.h \
             "$tmp"/prefix/lib/cmake/LitCalendars/LitCalendarsConfigVersion.cmake; do
      [ -e "$f" ] || fail "not installed: ${f#$tmp/prefix/}"
    done
    soname=$(objdump -p "$tmp/prefix/lib/libplat_system.so" | awk '/SONAME/{print $2}')
    [ "$soname" = libplat_system.so.1 ] || fail "libplat_system.so has soname '$soname'"
    # The designer host finds both packages where they were installed.
    "$tmp/prefix/bin/designer_host" --class TFullCalendarLight >"$tmp/host.log" 2>&1 \
      || { cat "$tmp/host.log" >&2; fail "the installed designer host failed"; }
    grep -q "$tmp/prefix/lib/libZAR_CLD5.so" "$tmp/host.log" || fail "the designer host did not load the design package"
    configure_and_run -DCMAKE_PREFIX_PATH="$tmp/prefix"
    ;;
  pkgconfig)
    cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
    export PKG_CONFIG_PATH=$tmp/prefix/lib/pkgconfig
    pkg-config --exists --print-errors litcalendars || fail "pkg-config does not know litcalendars"
    # shellcheck disable=SC2046
    "$cxx" -std=c++20 $flags "$example/main.cpp" -o "$tmp/downstream" \
      $(pkg-config --cflags --libs litcalendars) -Wl,-rpath,"$tmp/prefix/lib" \
      || fail "the pkg-config command line does not build the program"
    "$tmp/downstream" || fail "the program failed"
    ;;
  subdirectory)
    configure_and_run -DLITCALENDARS_SOURCE_DIR="$src"
    # A project that only uses the library builds none of ours.
    for d in tests bench apps examples; do
      [ ! -e "$tmp/app/litcalendars/$d" ] || fail "the subproject configured its $d"
    done
    ! grep -qi gtest "$tmp/app/CMakeCache.txt" || fail "the subproject looked for GoogleTest"
    ;;
  components)
    cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
    # The shared libraries keep the system libraries to themselves: a program
    # of the runtime alone configures and links with none of their -dev files.
    mkdir -p "$tmp/no-pkgconfig"
    export PKG_CONFIG_LIBDIR=$tmp/no-pkgconfig PKG_CONFIG_PATH=
    configure_and_run -DCMAKE_PREFIX_PATH="$tmp/prefix" "-DLITCALENDARS_COMPONENTS=Runtime;Backends"
    needed=$(objdump -p "$tmp/app/downstream" | awk '/NEEDED/{print $2}')
    for lib in $needed; do
      case $lib in
        libcairo*|libpango*|libpq*|libsqlite*|libSDL*|libX11*|libicu*|libfontconfig*|libglib*|libgobject*)
          fail "the program links $lib itself" ;;
      esac
    done
    if cmake -S "$example" -B "$tmp/bad" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" \
         -DLITCALENDARS_COMPONENTS=Nonesuch >"$tmp/bad.log" 2>&1; then
      fail "an unknown component was found"
    fi
    grep -q "has no component Nonesuch" "$tmp/bad.log" || { cat "$tmp/bad.log" >&2; fail "no clear message for an unknown component"; }
    ;;
  static)
    configure_and_run -DLITCALENDARS_SOURCE_DIR="$src" -DBUILD_SHARED_LIBS=OFF -DLC_INSTALL=OFF
    cmake --install "$tmp/app" --prefix "$tmp/prefix" >/dev/null
    [ -z "$(find "$tmp/prefix" -name 'lib*' -print -quit)" ] || fail "LC_INSTALL=OFF installed libraries"
    ! objdump -p "$tmp/prefix/bin/downstream" | grep -E 'NEEDED +lib(plat_|ZAR_)' || fail "the static program needs our shared libraries"
    "$tmp/prefix/bin/downstream" || fail "the installed static program failed"
    ;;
  deb)
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pk" >"$tmp/cpack.log" 2>&1 \
      || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
    debs=("$tmp"/pk/*.deb)
    [ ${#debs[@]} -eq 2 ] || fail "expected a runtime and a -dev package, got ${debs[*]}"
    for d in "${debs[@]}"; do
      name=$(dpkg-deb -f "$d" Package)
      deps=$(dpkg-deb -f "$d" Depends)
      echo "$name: $deps"
      case $name in
        *-dev) want="liblitcalendars1 libcairo2-dev libpango1.0-dev libicu-dev libsqlite3-dev libpq-dev libsdl2-dev" ;;
        *) want="libcairo2 libicu libsqlite3-0 libpq5 libsdl2 fonts-dejavu-core" ;;
      esac
      for w in $want; do [[ $deps == *"$w"* ]] || fail "$name does not depend on $w"; done
      dpkg -x "$d" "$tmp/root"
    done
    configure_and_run -DCMAKE_PREFIX_PATH="$tmp/root/usr"
    ;;
  *) fail "unknown mode" ;;
esac
echo "downstream ($mode): passed"

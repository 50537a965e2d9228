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
    # Debian's multiarch library folder, versioned libraries with sonames,
    # headers under one folder.
    libdir=$tmp/prefix/lib
    if command -v dpkg-architecture >/dev/null; then
      libdir=$libdir/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    fi
    for f in "$libdir"/libplat_system.so.1 "$libdir"/libZAR_CLR5.so.1 \
             "$tmp"/prefix/include/litcalendars/platform/controls/edit.h \
             "$tmp"/prefix/include/litcalendars/platform/system/version.h \
             "$libdir"/cmake/LitCalendars/LitCalendarsConfigVersion.cmake; do
      [ -e "$f" ] || fail "not installed: ${f#$tmp/prefix/}"
    done
    # Every installed header compiles on its own, with only the install's include folder.
    inc=$tmp/prefix/include/litcalendars
    (cd "$inc" && find . -name '*.h' | sed 's|^\./||') | \
      xargs -P "$jobs" -I{} sh -c 'echo "#include \"{}\"" | "$0" -std=c++20 -fsyntax-only -I"$1" -x c++ - 2>&1 || echo "FAILED {}"' "$cxx" "$inc" \
      >"$tmp/headers.log"
    ! grep -q '^FAILED' "$tmp/headers.log" || { cat "$tmp/headers.log" >&2; fail "a header does not compile alone"; }
    soname=$(objdump -p "$libdir/libplat_system.so" | awk '/SONAME/{print $2}')
    [ "$soname" = libplat_system.so.1 ] || fail "libplat_system.so has soname '$soname'"
    # The designer host finds both packages where they were installed.
    "$tmp/prefix/bin/litcalendars-designer-host" --class TFullCalendarLight >"$tmp/host.log" 2>&1 \
      || { cat "$tmp/host.log" >&2; fail "the installed designer host failed"; }
    grep -q "$libdir/libZAR_CLD5.so" "$tmp/host.log" || fail "the designer host did not load the design package"
    configure_and_run -DCMAKE_PREFIX_PATH="$tmp/prefix"
    ;;
  pkgconfig)
    cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
    pc=$(find "$tmp/prefix" -name litcalendars.pc)
    export PKG_CONFIG_PATH=${pc%/*}
    pkg-config --exists --print-errors litcalendars || fail "pkg-config does not know litcalendars"
    # The system libraries are private: a shared link names only ours.
    libs=$(pkg-config --libs litcalendars)
    ! grep -qE -- '-l(cairo|pango|pq|sqlite3|SDL2|X11|icu)' <<<"$libs" || fail "pkg-config --libs names system libraries: $libs"
    grep -q -- '-lpq' <<<"$(pkg-config --static --libs litcalendars)" || fail "pkg-config --static --libs lacks libpq"
    # shellcheck disable=SC2046
    "$cxx" -std=c++20 $flags "$example/main.cpp" -o "$tmp/downstream" \
      $(pkg-config --cflags --libs litcalendars) -Wl,-rpath,"${pc%/pkgconfig/*}" \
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
    [ ${#debs[@]} -eq 4 ] || fail "expected the runtime, -dev, designer and -doc packages, got ${debs[*]}"
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    # The packages unpack where dpkg-shlibdeps looks for packages being built,
    # with the runtime package's control files.
    root=$tmp/shl/debian/liblitcalendars1
    mkdir -p "$root"
    for d in "${debs[@]}"; do
      name=$(dpkg-deb -f "$d" Package)
      deps=$(dpkg-deb -f "$d" Depends)
      files=$(dpkg-deb -c "$d" | awk '{print $6}')
      echo "$name: $deps"
      grep -q "^./usr/share/doc/$name/copyright$" <<<"$files" || fail "$name has no copyright file"
      grep -q "^./usr/share/doc/$name/changelog.gz$" <<<"$files" || fail "$name has no changelog"
      case $name in
        liblitcalendars-dev)
          want="liblitcalendars1 libcairo2-dev libpango1.0-dev libicu-dev libsqlite3-dev libpq-dev libsdl2-dev"
          grep -q "^./usr/lib/$multiarch/libZAR_CLR5.so$" <<<"$files" || fail "$name lacks the link libZAR_CLR5.so" ;;
        liblitcalendars1)
          want="libcairo2 libicu libsqlite3-0 libpq5 libsdl2 fonts-dejavu-core"
          grep -q "^./usr/lib/$multiarch/libplat_system.so.1$" <<<"$files" || fail "$name: no libraries in /usr/lib/$multiarch"
          ! grep -E '\.so$|^./usr/bin/' <<<"$files" || fail "$name ships files that keep another soname from installing beside it"
          mkdir -p "$root/DEBIAN"
          dpkg-deb -e "$d" "$tmp/control"
          for c in shlibs symbols triggers; do
            [ -s "$tmp/control/$c" ] || fail "$name has no $c control file"
            cp "$tmp/control/$c" "$root/DEBIAN/"
          done
          grep -q "activate-noawait ldconfig" "$tmp/control/triggers" || fail "$name has no ldconfig trigger" ;;
        litcalendars-designer)
          want="liblitcalendars1"
          for f in ./usr/bin/litcalendars-designer ./usr/bin/litcalendars-designer-host \
                   ./usr/share/man/man1/litcalendars-designer.1.gz ./usr/share/man/man1/litcalendars-designer-host.1.gz; do
            grep -qx "$f" <<<"$files" || fail "$name lacks $f"
          done ;;
        litcalendars-doc) want="" ;;
        *) fail "unexpected package $name" ;;
      esac
      for w in $want; do [[ $deps == *"$w"* ]] || fail "$name does not depend on $w"; done
      dpkg -x "$d" "$root"
    done
    if command -v lintian >/dev/null; then
      lintian --tag-display-limit 0 "${debs[@]}" >"$tmp/lintian.log" 2>&1 || true
      ! grep '^E:' "$tmp/lintian.log" || fail "lintian reports errors"
      grep '^W:' "$tmp/lintian.log" || true
    fi
    # The installed designer host finds both packages in the multiarch folder.
    LD_LIBRARY_PATH=$root/usr/lib/$multiarch "$root/usr/bin/litcalendars-designer-host" --class TFullCalendarLight \
      >"$tmp/host.log" 2>&1 || { cat "$tmp/host.log" >&2; fail "the packaged designer host failed"; }
    grep -q "$root/usr/lib/$multiarch/libZAR_CLD5.so.1" "$tmp/host.log" || fail "the packaged designer host did not load the design package"
    # Installed, the libraries are in the system's folder and need no search
    # path; unpacked here, the loader is told where they are.
    LD_LIBRARY_PATH=$root/usr/lib/$multiarch configure_and_run -DCMAKE_PREFIX_PATH="$root/usr"
    # Another Debian package can depend on ours: dpkg-shlibdeps finds the
    # package of every library the program needs.
    printf 'Source: downstream\n\nPackage: downstream\nArchitecture: any\n' >"$tmp/shl/debian/control"
    (cd "$tmp/shl" && dpkg-shlibdeps -O -l"$root/usr/lib/$multiarch" "$tmp/app/downstream") >"$tmp/shlibdeps.txt" 2>&1 \
      || { cat "$tmp/shlibdeps.txt" >&2; fail "dpkg-shlibdeps does not resolve the program"; }
    cat "$tmp/shlibdeps.txt"
    grep -q "liblitcalendars1 (>= 1.0.0)" "$tmp/shlibdeps.txt" || fail "the program does not depend on liblitcalendars1"
    ;;
  *) fail "unknown mode" ;;
esac
echo "downstream ($mode): passed"

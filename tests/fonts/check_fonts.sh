#!/usr/bin/env bash
# Prints which font file the pinned configuration gives for every font name the
# tests use, and fails naming the Debian package when a name or a script has
# no font: a test must not pass only where a font happens to be installed.
#   check_fonts.sh [SOURCE_DIR]     (FONTCONFIG_FILE defaults to tests/fonts/fonts.conf)
set -uo pipefail
SRC=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
export FONTCONFIG_FILE=${FONTCONFIG_FILE:-$SRC/tests/fonts/fonts.conf}

package_for() {
  case "$1" in
    DejaVu*) echo fonts-dejavu-core ;;
    "Noto Sans Mono"|"Noto Mono") echo fonts-noto-mono ;;
    WenQuanYi*) echo fonts-wqy-microhei ;;
    *) echo "" ;;
  esac
}

if ! command -v fc-match >/dev/null 2>&1; then
  echo "check_fonts: fc-match is missing: install the Debian package fontconfig" >&2
  exit 1
fi

# Font names in the tests: quoted names of a sans, serif, mono or CJK face.
mapfile -t names < <(
  { echo "DejaVu Sans"
    grep -rhoE --exclude-dir=fonts "[\"'][A-Z][A-Za-z]*( [A-Z][A-Za-z]*)* (Sans|Serif|Mono|Hei)( [A-Z][A-Za-z]*)*[\"']" \
      "$SRC/tests" "$SRC/bench" "$SRC/examples" 2>/dev/null | tr -d "\"'"
  } | sort -u)

status=0
echo "Fonts under $FONTCONFIG_FILE:"
for name in "${names[@]}"; do
  got=$(fc-match -f '%{family}|%{file}' "$name" 2>/dev/null)
  family=${got%%|*}
  file=${got#*|}
  if [[ ",$family," == *",$name,"* ]]; then
    printf '  %-24s %s\n' "$name" "$file"
  else
    pkg=$(package_for "$name")
    echo "  $name: NOT FOUND (fontconfig offers '${family%%,*}')" >&2
    if [ -n "$pkg" ]; then
      echo "    install the Debian package $pkg (apt-get install $pkg)" >&2
    else
      echo "    no package of ./run provides it: add one to PACKAGES in ./run and to $FONTCONFIG_FILE" >&2
    fi
    status=1
  fi
done

# The locales the tests show need these scripts: Japanese, Chinese and Korean
# day names, Arabic day names.
for lang in ja zh-cn ko ar; do
  file=$(fc-list ":lang=$lang" file 2>/dev/null | head -n1)
  if [ -n "$file" ]; then
    printf '  %-24s %s\n' "(script $lang)" "${file%: }"
  else
    case $lang in ar) pkg=fonts-dejavu-core ;; *) pkg=fonts-wqy-microhei ;; esac
    echo "  no font for the script '$lang': install the Debian package $pkg (apt-get install $pkg)" >&2
    status=1
  fi
done
[ $status -eq 0 ] || echo "check_fonts: fonts the tests need are missing (see above)" >&2
exit $status

#!/usr/bin/env bash
# Installs a built tree to a temporary prefix as a Debian package would lay it out, moves the build tree
# away so that nothing can be taken from it, and plays from the prefix: a lobby whose phones read each
# other's QR codes, and a few frames of the window under Xvfb with its icon.
#   tests/install/check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dribbix-install-XXXXXX")
prefix=$work/prefix
moved=$build.moved-away
restore() {
  [ -d "$moved" ] && mv "$moved" "$build"
  rm -rf "$work"
}
trap restore EXIT
fail() {
  echo "install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
private=$(dirname "$(find "$prefix" -name dribbix-play -type f)")
for file in bin/dribbix share/applications/dribbix.desktop share/icons/hicolor/256x256/apps/dribbix.png \
  share/man/man6/dribbix.6 share/doc/dribbix/README.md share/doc/dribbix/LICENSE; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
case "$private" in
  "$prefix"/lib*/dribbix) ;;
  *) fail "the window executable is in $private, not in the library folder" ;;
esac
[ -f "$private/libdribbix_qr_zxing.so" ] || fail "the QR module is not beside the window executable"
echo "install: $(du -sk "$prefix" | cut -f1) KiB installed in $(find "$prefix" -type f | wc -l) files"

mv "$build" "$moved"
lobby=$("$prefix/bin/dribbix" sim lobby --players 2 --seed 1 --json) || fail "sim lobby failed from the prefix"
[ "$(grep -o '"in_lobby": *true' <<<"$lobby" | wc -l)" -eq 2 ] || fail "a phone did not join: $lobby"

# The window: a few frames, then a longer run whose window shows the icon.
xvfb-run -a -s "-screen 0 1280x1280x24" bash -c '
  set -e
  "$1/bin/dribbix" --data-dir "$2/data" play --frames 5 >"$2/play.log" 2>&1 || { cat "$2/play.log"; exit 1; }
  "$1/bin/dribbix" --data-dir "$2/data2" play --frames 5000 >/dev/null 2>&1 &
  # The icon property starts with its width and height.
  for _ in $(seq 60); do
    if xprop -name Dribbix -len 16 -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | grep -q "= 256, 256"; then
      kill $!
      exit 0
    fi
    sleep 0.5
  done
  kill $! 2>/dev/null
  exit 1' check "$prefix" "$work" || fail "play from the prefix failed or its window has no icon"
echo "install: the installed game plays a lobby and a window without its build tree"

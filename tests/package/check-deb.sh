#!/usr/bin/env bash
# Builds the Debian package from this build folder and checks what it holds: both programs in
# one folder, the command linked to it, the menu entry (valid) and its icon, the manual pages,
# the copyright and changelog, the AppStream description (valid), and dependencies computed
# from the programs' libraries. Lintian must find no error and no warning in it.
#   check-deb.sh CPACK_COMMAND BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
deb=$(echo "$out"/tolvane-download_*.deb)
[ -f "$deb" ] || { echo "no package in $out"; exit 1; }

fail() { echo "FAIL: $*" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for path in ./usr/libexec/tolvane-download/tolvane-download ./usr/libexec/tolvane-download/kestrup \
  ./usr/bin/kestrup-sign \
  ./usr/share/applications/tolvane-download.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tolvane-download.svg \
  ./usr/share/icons/hicolor/48x48/apps/tolvane-download.png \
  ./usr/share/man/man1/tolvane-download.1.gz ./usr/share/man/man1/kestrup.1.gz \
  ./usr/share/man/man1/kestrup-sign.1.gz \
  ./usr/share/doc/tolvane-download/copyright ./usr/share/doc/tolvane-download/changelog.gz \
  ./usr/share/metainfo/org.example.tolvane_download.metainfo.xml; do
  grep -q " $path\$" <<<"$contents" || fail "$path is missing"
done
grep -q ' ./usr/bin/tolvane-download -> ../libexec/tolvane-download/tolvane-download$' <<<"$contents" ||
  fail "the command is not a link to the program's folder"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libsodium23; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
desktop-file-validate "$out/root/usr/share/applications/tolvane-download.desktop"
appstreamcli validate --no-net "$out/root/usr/share/metainfo/org.example.tolvane_download.metainfo.xml"
[ -x "$out/root/usr/bin/tolvane-download" ] || fail "the link does not reach the program"
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
echo "package ok: $deb"
echo "Depends: $depends"

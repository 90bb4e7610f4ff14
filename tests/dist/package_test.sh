#!/usr/bin/env bash
# Builds the Debian packages from debian/ as tools/package does (a second, full build) and checks what
# the package holds and says of itself, its hardening and lintian's verdict.
# Usage: package_test.sh SOURCE_DIR OUT_DIR VERSION
set -euo pipefail
export LC_ALL=C
source_dir="$1" out="$2" version="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)" = "$version" ] \
  || fail "debian/changelog is at $(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version), CMake at $version"
bash "$source_dir/tools/package" "$out" >/dev/null || { echo "FAIL: tools/package could not build the package"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$out/orvalde_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$out"; echo "FAIL: no $deb"; exit 1; }
[ -f "$out/orvalde-dbgsym_${version}_${arch}.deb" ] || fail "no debug-symbols package beside $(basename "$deb")"

# Every file with its mode (symbolic links with their targets), all owned by root.
expected="$out/expected.txt"
cat >"$expected" <<'LIST'
-rw-r--r-- /etc/pam.d/orvalde
lrwxrwxrwx /usr/bin/orvalde -> ../lib/orvalde/orvalde
lrwxrwxrwx /usr/bin/orvalde-snapshot -> ../lib/orvalde/orvalde-snapshot
-rwxr-xr-x /usr/bin/orvalde-idle
-rwxr-xr-x /usr/bin/orvalde-xscreensaver-setup
-rw-r--r-- /usr/lib/orvalde/JOKERMAN-OFL.txt
-rw-r--r-- /usr/lib/orvalde/JOKERMAN.TTF
-rwxr-xr-x /usr/lib/orvalde/orvalde
-rwxr-xr-x /usr/lib/orvalde/orvalde-snapshot
-rw-r--r-- /usr/lib/orvalde/qv_moon.3ds
-rw-r--r-- /usr/lib/orvalde/qv_strl1.3ds
-rw-r--r-- /usr/lib/systemd/user/orvalde-idle.service
lrwxrwxrwx /usr/libexec/xscreensaver/orvalde -> ../../lib/orvalde/orvalde
-rw-r--r-- /usr/share/applications/screensavers/orvalde.desktop
-rw-r--r-- /usr/share/doc/orvalde/changelog.gz
-rw-r--r-- /usr/share/doc/orvalde/copyright
lrwxrwxrwx /usr/share/man/man6/orvalde-idle.6.gz -> orvalde.6.gz
lrwxrwxrwx /usr/share/man/man6/orvalde-snapshot.6.gz -> orvalde.6.gz
lrwxrwxrwx /usr/share/man/man6/orvalde-xscreensaver-setup.6.gz -> orvalde.6.gz
-rw-r--r-- /usr/share/man/man6/orvalde.6.gz
-rw-r--r-- /usr/share/xscreensaver/config/orvalde.xml
LIST
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' \
  | sed -E 's/ +/ /g; s| \./| /|' | sort -k2 >"$out/actual.txt"
sort -k2 -o "$expected" "$expected"
diff -u "$expected" "$out/actual.txt" || fail "the file list differs (- expected, + packaged)"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; bad = 1 } END { exit bad }' \
  || failures=$((failures + 1))

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvalde ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = x11 ] || fail "Section: $(field Section)"
# Only what Debian 12 has: it has no xfce4-screensaver.
[ "$(field Recommends)" = "xscreensaver | mate-screensaver, qt6-wayland" ] || fail "Recommends: $(field Recommends)"
[[ "$(field Maintainer)" =~ ^[^@]+\ \<[^@]+@example\.org\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Found by dpkg-shlibdeps, so the libraries the program links are there with their versions; the mesh
# importer, loaded only while the meshes are read, is named from its own shlibs file.
for library in libc6 libqt6gui6 libqt6opengl6 libassimp5 libturbojpeg0; do
  [[ "$(field Depends)" =~ (^|, )$library\ \( ]] || fail "Depends lacks $library: $(field Depends)"
done
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')" \
  = "conffiles control md5sums " ] || fail "the control part holds more than conffiles, control and md5sums"

# The files the desktops read are valid, the licence is there, and the programs are stripped and hardened.
root="$out/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/screensavers/orvalde.desktop" || fail "desktop-file-validate"
xml="$root/usr/share/xscreensaver/config/orvalde.xml"
xmllint --noout "$xml" || fail "xmllint"
# Paced as XScreenSaver's GL hacks ship, and credited in their form ("Written by ...; year.").
[ "$(xmllint --xpath 'string(//number[@id="delay"]/@default)' "$xml")" = 20000 ] || fail "the delay's default is not 20000"
xmllint --xpath 'string(//_description)' "$xml" | sed '/^[[:space:]]*$/d' | tail -n 1 \
  | grep -Eq '^Written by .*Orvalde; [0-9]{4}\.$' || fail "the description does not end with the credit line"
grep -q '^License: MIT$' "$root/usr/share/doc/orvalde/copyright" || fail "the copyright file names no MIT licence"
# A program is marked as protected against control-flow attacks only when every object linked into it
# is; Debian 12's C start files (Scrt1.o of libc6-dev) are not, so there none can be, however it was
# compiled. Then the marks of our own code, endbr64 at the start of every function, stand for it.
hardening_args=()
[ "$(readelf -n "$(gcc -print-file-name=Scrt1.o)" | grep -c 'IBT, SHSTK')" -gt 0 ] || hardening_args+=(--nocfprotection)
for program in orvalde orvalde-snapshot; do
  file -b "$root/usr/lib/orvalde/$program" | grep -q ', stripped' || fail "$program is not stripped"
  hardening-check "${hardening_args[@]}" "$root/usr/lib/orvalde/$program" \
    || fail "$program lacks some of Debian's hardening"
  [ "$(objdump -d --no-show-raw-insn "$root/usr/lib/orvalde/$program" | grep -c endbr64)" -gt 0 ] \
    || fail "$program was compiled without control-flow protection"
done

# lintian over both packages; it may be quiet about root only with --allow-root, which older versions lack.
lintian_args=()
[ "$(lintian --help 2>&1 | grep -c -- --allow-root)" -gt 0 ] && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$out/orvalde_${version}_${arch}.changes" >"$out/lintian.txt" 2>&1 || true
cat "$out/lintian.txt"
if grep -E '^(E|W): ' "$out/lintian.txt" >/dev/null; then fail "lintian reports the errors or warnings above"; fi

[ "$failures" -eq 0 ] && echo "$(basename "$deb"): contents, fields, hardening and lintian pass"
exit $((failures > 0))

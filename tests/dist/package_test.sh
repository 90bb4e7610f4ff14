#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks what it holds and says of itself.
# Usage: package_test.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
export LC_ALL=C
build="$1" out="$2" version="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1) \
  || { cat "$out/cpack.log"; echo "FAIL: cpack could not build the package"; exit 1; }
deb="$out/orvalde_${version}-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$out"; echo "FAIL: no $deb"; exit 1; }

# Every file with its mode (symbolic links with their targets), all owned by root.
expected="$out/expected.txt"
cat >"$expected" <<'EOF'
-rw-r--r-- /etc/pam.d/orvalde
lrwxrwxrwx /usr/bin/orvalde -> ../lib/orvalde/orvalde
lrwxrwxrwx /usr/bin/orvalde-snapshot -> ../lib/orvalde/orvalde-snapshot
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
-rw-r--r-- /usr/share/doc/orvalde/changelog.Debian.gz
-rw-r--r-- /usr/share/doc/orvalde/copyright
-rw-r--r-- /usr/share/lintian/overrides/orvalde
lrwxrwxrwx /usr/share/man/man6/orvalde-snapshot.6.gz -> orvalde.6.gz
lrwxrwxrwx /usr/share/man/man6/orvalde-xscreensaver-setup.6.gz -> orvalde.6.gz
-rw-r--r-- /usr/share/man/man6/orvalde.6.gz
-rw-r--r-- /usr/share/xscreensaver/config/orvalde.xml
EOF
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' \
  | sed -E 's/ +/ /g; s| \./| /|' | sort -k2 >"$out/actual.txt"
sort -k2 -o "$expected" "$expected"
diff -u "$expected" "$out/actual.txt" || fail "the file list differs (- expected, + packaged)"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; bad = 1 } END { exit bad }' \
  || failures=$((failures + 1))

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orvalde ] || fail "Package: $(field Package)"
[ "$(field Version)" = "${version}-1" ] || fail "Version: $(field Version)"
[ "$(field Section)" = x11 ] || fail "Section: $(field Section)"
[ "$(field Recommends)" = "xscreensaver | xfce4-screensaver | mate-screensaver" ] || fail "Recommends: $(field Recommends)"
[[ "$(field Maintainer)" =~ ^[^@]+\ \<[^@]+@example\.org\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Found by dpkg-shlibdeps, so the libraries the program links are there with their versions; the mesh
# importer, loaded only while the meshes are read, is named from its own shlibs file.
for library in libc6 libqt6gui6 libqt6opengl6 libassimp5 libturbojpeg0; do
  [[ "$(field Depends)" =~ (^|, )$library\ \( ]] || fail "Depends lacks $library: $(field Depends)"
done
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')" \
  = "conffiles control md5sums " ] || fail "the control part holds more than conffiles, control and md5sums"

# The files the desktops read are valid, and the programs are stripped.
root="$out/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/screensavers/orvalde.desktop" || fail "desktop-file-validate"
xmllint --noout "$root/usr/share/xscreensaver/config/orvalde.xml" || fail "xmllint"
for program in orvalde orvalde-snapshot; do
  file -b "$root/usr/lib/orvalde/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

# lintian may be quiet about root only with --allow-root, which older versions lack.
lintian_args=()
lintian --help 2>&1 | grep -q -- --allow-root && lintian_args+=(--allow-root)
lintian "${lintian_args[@]}" "$deb" >"$out/lintian.txt" 2>&1 || true
grep '^W: ' "$out/lintian.txt" || true
if grep '^E: ' "$out/lintian.txt"; then fail "lintian reports the errors above"; fi

[ "$failures" -eq 0 ] && echo "$(basename "$deb"): contents, fields and lintian pass"
exit $((failures > 0))

#!/usr/bin/env bash
# orvalde-xscreensaver-setup on a file without the clock, a file with it, no file, and with
# xscreensaver-settings open.
# shellcheck disable=SC1003 # lines ending in a backslash continue XScreenSaver's list
set -euo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Written the way XScreenSaver writes it: the list ends with an empty line, a long entry wraps.
xscreensaver_file() {
  printf '%s\n' \
    '# XScreenSaver Preferences File' \
    '' \
    'mode:		one' \
    'selected:	3' \
    '' \
    'programs:								      \' \
    '				maze --root				    \n\' \
    '  GL: 				superquadrics --root			    \n\' \
    '-				attraction --root			    \n\' \
    '				qix --root --linear --count 5 --size 200      \' \
    '				  --spread 30 --segments 75 --solid --xor   \n\' \
    '  GL: 				cubestack --root			    \n\' \
    '' \
    '' \
    'pointerHysteresis:	10'
  printf 'dialogTheme:	default'   # no newline at the end: kept as it is
}
entry='  GL: "Orvalde" orvalde --root \n\'

run_setup() { HOME="$1" sh "$script" > "$1/out" 2>&1; }

# A file without the clock: the entry goes in once, after the last entry; the rest stays byte for byte.
home="$work/missing"; mkdir "$home"
xscreensaver_file > "$home/.xscreensaver"
chmod 600 "$home/.xscreensaver"
cp "$home/.xscreensaver" "$work/original"
run_setup "$home" || fail "missing: status $?: $(cat "$home/out")"
grep -c -F -x -- "$entry" "$home/.xscreensaver" | grep -qx 1 || fail "missing: the entry is not there exactly once"
[ "$(grep -n -F -x -- "$entry" "$home/.xscreensaver" | cut -d: -f1)" = 13 ] || fail "missing: the entry is not after cubestack"
sed 13d "$home/.xscreensaver" | cmp -s - "$work/original" || fail "missing: the rest of the file changed"
cmp -s "$home/.xscreensaver.orvalde-backup" "$work/original" || fail "missing: no backup of the old file"
[ "$(stat -c %a "$home/.xscreensaver")" = 600 ] || fail "missing: the file's mode changed"
cp "$home/.xscreensaver" "$work/added"
run_setup "$home" || fail "again: status $?"
cmp -s "$home/.xscreensaver" "$work/added" || fail "again: a second run changed the file"
cmp -s "$home/.xscreensaver.orvalde-backup" "$work/original" || fail "again: a second run replaced the backup"

# A file that runs the clock already, under any name, path or visual, even switched off: left alone.
for line in '  GL: "Orvalde" orvalde --root \n\' \
            '- GL: 				/usr/libexec/xscreensaver/orvalde --root --fps	    \n\' \
            '				orvalde -root				    \n\'; do
  home="$work/present"; rm -rf "$home"; mkdir "$home"
  xscreensaver_file | sed "7a\\
$(printf '%s' "$line" | sed 's/\\/\\\\/g')" > "$home/.xscreensaver"
  grep -q -F -x -- "$line" "$home/.xscreensaver" || { fail "present: fixture lacks: $line"; continue; }
  cp "$home/.xscreensaver" "$work/before"
  run_setup "$home" || fail "present ($line): status $?"
  cmp -s "$home/.xscreensaver" "$work/before" || fail "present ($line): the file changed"
  [ ! -e "$home/.xscreensaver.orvalde-backup" ] || fail "present ($line): a backup was made"
done

# No file yet, as on a fresh account: XScreenSaver's own list with the clock, and no other setting,
# so XScreenSaver's defaults hold for everything else.
home="$work/none"; mkdir "$home"
run_setup "$home" || fail "none: status $?: $(cat "$home/out")"
defaults=/etc/X11/app-defaults/XScreenSaver
awk '/^\*programs:/ { inlist = 1; sub(/^\*/, "") } inlist { print; if ($0 !~ /\\$/) exit }' "$defaults" \
  > "$work/default-list"
[ "$(wc -l < "$work/default-list")" -gt 100 ] || fail "none: no programs list found in $defaults"
grep -c -F -x -- "$entry" "$home/.xscreensaver" | grep -qx 1 || fail "none: the entry is not there exactly once"
grep -v -F -x -- "$entry" "$home/.xscreensaver" | cmp -s - "$work/default-list" \
  || fail "none: the file is not XScreenSaver's own list with the entry"
[ "$(ls -A "$home" | tr '\n' ' ')" = ".xscreensaver out " ] || fail "none: other files were written: $(ls -A "$home")"

# xscreensaver-settings open would write its own list back: nothing changes, and the user is told why.
home="$work/settings"; mkdir -p "$home" "$work/bin"
xscreensaver_file > "$home/.xscreensaver"
cp "$home/.xscreensaver" "$work/before"
cp "$(command -v sleep)" "$work/bin/xscreensaver-settings"
"$work/bin/xscreensaver-settings" 30 &
settings_pid=$!
if run_setup "$home"; then fail "settings: status 0 while xscreensaver-settings is open"; fi
kill "$settings_pid"; wait "$settings_pid" 2>/dev/null || true
grep -q "Close it" "$home/out" || fail "settings: the message does not say what to do: $(cat "$home/out")"
cmp -s "$home/.xscreensaver" "$work/before" || fail "settings: the file changed"
run_setup "$home" || fail "settings closed: status $?: $(cat "$home/out")"

[ "$failures" -eq 0 ] && echo "orvalde-xscreensaver-setup: all cases pass"
exit $((failures > 0))

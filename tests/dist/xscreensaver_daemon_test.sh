#!/usr/bin/env bash
# The real XScreenSaver daemon on a fresh account (no ~/.xscreensaver), set up by one run of
# orvalde-xscreensaver-setup, runs the packaged hack on its own virtual display: selected, the clock is
# drawn; chosen again, the first ends by SIGTERM as XScreenSaver's own hacks do; deactivated, it is gone
# within 3 s. XScreenSaver refuses to run as root, so root runs it as a user made for the test.
# Usage: xscreensaver_daemon_test.sh FOLDER_WITH_THE_PACKAGE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_pids.sh"
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "${log:-}" ] && { echo "--- XScreenSaver's log:"; tail -n 40 "$log"; }; exit 1; }

command -v xscreensaver >/dev/null || fail "XScreenSaver is not installed (bash tools/setup installs it)"
debs=("$1"/orvalde_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one orvalde_*.deb in $1"; fi
deb="${debs[0]}"

test_user=orvalde-test
if [ "$(id -u)" -eq 0 ]; then
  if ! id "$test_user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user" 2>/dev/null \
      || skip "running as root and cannot create the user $test_user with useradd, which XScreenSaver needs"
  fi
  command -v runuser >/dev/null || skip "running as root without runuser to start XScreenSaver as $test_user"
  as_user() { runuser -u "$test_user" -- "$@"; }
else
  test_user=$(id -un)
  as_user() { "$@"; }
fi

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=""
daemon_pid=""
cleanup() {
  [ -n "$daemon_pid" ] && { as_user env DISPLAY="$DISPLAY" xscreensaver-command -exit >/dev/null 2>&1 || true; }
  [ -n "$daemon_pid" ] && { kill "$daemon_pid" 2>/dev/null || true; wait "$daemon_pid" 2>/dev/null || true; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# The package, unpacked where the test user can run it.
dpkg-deb -x "$deb" "$work/root"
home="$work/home"
mkdir "$home"
[ "$(id -u)" -eq 0 ] && chown "$test_user" "$home"

# A display of its own: XScreenSaver grabs it, which must not disturb the other tests.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

# A fresh account: no ~/.xscreensaver until the set-up script writes one.
as_user env HOME="$home" sh "$work/root/usr/bin/orvalde-xscreensaver-setup" >/dev/null \
  || fail "orvalde-xscreensaver-setup could not add the clock"
# The daemon puts /usr/libexec/xscreensaver first on a hack's PATH, where an installed package's
# program would win: the entry names the unpacked one by its full path.
program="$work/root/usr/lib/orvalde/orvalde"
as_user sed -i "s|\"Orvalde\" orvalde |\"Orvalde\" $program |" "$home/.xscreensaver"
# The clock's place in the list, counting from 1, as xscreensaver-command -select wants it.
position=$(awk '/^programs:/ { inlist = 1; next }
                inlist { if (index($0, "\"Orvalde\"")) { print n + 1; exit }; n += gsub(/\\n/, "") }' \
           "$home/.xscreensaver")
[ -n "$position" ] || fail "the clock is not in the list the set-up script wrote"

log="$work/xscreensaver.log"
as_user env -i HOME="$home" USER="$test_user" LOGNAME="$test_user" DISPLAY="$DISPLAY" \
  PATH="/usr/bin:/bin" xscreensaver --no-splash --verbose >"$log" 2>&1 &
daemon_pid=$!
command_() { as_user env DISPLAY="$DISPLAY" xscreensaver-command "$@"; }
for _ in $(seq 300); do command_ -version >/dev/null 2>&1 && break; sleep 0.1; done
command_ -version >/dev/null 2>&1 || fail "the XScreenSaver daemon did not start"

# Only the unpacked package's program counts.
hack_pids() { program_pids "$test_user" "$program"; }
# A picture counts as drawn when it is neither one flat colour nor nearly black.
drawn() {
  import -display "$DISPLAY" -window root "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -colorspace Gray -format '%[fx:mean > 0.03 && standard_deviation > 0.03]' info:
}

command_ -select "$position" >/dev/null || fail "xscreensaver-command -select $position failed"
seen=""
for _ in $(seq 60); do
  if [ -n "$(hack_pids)" ] && [ "$(drawn)" = 1 ]; then seen=1; break; fi
  sleep 0.5
done
[ -n "$(hack_pids)" ] || fail "XScreenSaver did not start the unpacked clock"
[ -n "$seen" ] || fail "the clock did not draw within 30 s (the screen stayed blank)"

# Chosen again, the daemon ends the running clock with SIGTERM and starts another: it calls the end
# normal only when the hack dies by that signal, as its own hacks do.
first=$(hack_pids)
command_ -select "$position" >/dev/null || fail "xscreensaver-command -select $position failed again"
for _ in $(seq 100); do grep -q "child pid $first (.*) exited" "$log" && break; sleep 0.1; done
grep -q "child pid $first (.*) exited normally with SIGTERM" "$log" \
  || fail "XScreenSaver calls the clock's end abnormal: $(grep "child pid $first " "$log" | tail -n 1)"

command_ -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
start=$(date +%s%N)
while [ -n "$(hack_pids)" ]; do
  [ $(( $(date +%s%N) - start )) -lt 3000000000 ] || fail "the clock still runs 3 s after deactivation"
  sleep 0.1
done
echo "XScreenSaver ran the clock and stopped it in $(( ($(date +%s%N) - start) / 1000000 )) ms"

#!/usr/bin/env bash
# The saver as a native client of a real compositor: headless sway with two outputs. The clock is
# drawn on the first output and the second is black; Shift and the arrow keys leave it running,
# 'a' ends it within a second; SIGTERM ends it with status 0; swayidle with a one-second timeout
# starts it; at output scale 2 it fills the output at full resolution. sway refuses to run as root,
# so root runs it all as a user made for the test.
# Usage: sway_saver_test.sh FOLDER_WITH_THE_PROGRAMS
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_pids.sh"
skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [ -f "${work:-}/sway.log" ] && { echo "--- sway's log:"; tail -n 20 "$work/sway.log"; }
  [ -f "${work:-}/saver.log" ] && { echo "--- the saver's log:"; tail -n 20 "$work/saver.log"; }
  exit 1
}

for tool in sway swaymsg swayidle grim wtype convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (bash tools/setup installs it)"
done
[ -x "$1/orvalde" ] || fail "no orvalde in $1"

test_user=orvalde-test
if [ "$(id -u)" -eq 0 ]; then
  if ! id "$test_user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$test_user" 2>/dev/null \
      || skip "running as root and cannot create the user $test_user with useradd, which sway needs"
  fi
  command -v runuser >/dev/null || skip "running as root without runuser to start sway as $test_user"
  as_user=(runuser -u "$test_user" --)
else
  test_user=$(id -un)
  as_user=()
fi

work=$(mktemp -d)
chmod 755 "$work"
sway_pid=""
keyboard_pid=""
idle_pid=""
program="$work/bin/orvalde"
saver_pids() { program_pids "$test_user" "$program"; }
# Ends a program started through runuser: the program itself first, then runuser, by their ids.
stop() {
  local child
  for child in $(pgrep -P "$1"); do kill "$child" 2>/dev/null || true; done
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  local pid
  for pid in $(saver_pids) "$idle_pid" "$keyboard_pid" "$sway_pid"; do
    [ -n "$pid" ] && stop "$pid"
  done
  rm -rf "$work"
}
trap cleanup EXIT

# The programs and the files they read, where the test user can run them (a build tree under
# root's home is closed to it).
mkdir "$work/bin" "$work/home" "$work/runtime" "$work/shots"
cp "$1/orvalde" "$1"/*.TTF "$1"/*.3ds "$work/bin/"
chmod -R a+rX "$work/bin"
chmod 700 "$work/runtime"
[ "$(id -u)" -eq 0 ] && chown "$test_user" "$work/home" "$work/runtime" "$work/shots"

# Without scan-out: a full-screen window handed to the output as it is would escape grim's picture.
cat >"$work/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1920x1080 position 0 0
output HEADLESS-2 resolution 1280x720 position 1920 0
EOF
chmod 644 "$work/sway.conf"

# Under the sanitizers the saver reports as in the other tests: their options, with the suppressions
# copied where the test user can read them.
sanitizer_env=()
if [ -n "${LSAN_OPTIONS:-}" ]; then
  suppressions=""
  IFS=: read -ra lsan_options <<<"$LSAN_OPTIONS"
  for option in "${lsan_options[@]}"; do
    case "$option" in suppressions=*) suppressions=${option#suppressions=} ;; esac
  done
  if [ -n "$suppressions" ]; then
    install -m 644 "$suppressions" "$work/lsan.supp"
    sanitizer_env+=("LSAN_OPTIONS=${LSAN_OPTIONS//"$suppressions"/$work/lsan.supp}")
  else
    sanitizer_env+=("LSAN_OPTIONS=$LSAN_OPTIONS")
  fi
fi
[ -n "${ASAN_OPTIONS:-}" ] && sanitizer_env+=("ASAN_OPTIONS=$ASAN_OPTIONS")
[ -n "${UBSAN_OPTIONS:-}" ] && sanitizer_env+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
session=(env -i HOME="$work/home" USER="$test_user" LOGNAME="$test_user" PATH="$work/bin:/usr/bin:/bin"
         XDG_RUNTIME_DIR="$work/runtime" "${sanitizer_env[@]}")
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 \
  sway -D noscanout -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 100); do compgen -G "$work/runtime/sway-ipc.*.sock" >/dev/null && break; sleep 0.1; done
ipc=$(compgen -G "$work/runtime/sway-ipc.*.sock" | head -n 1) || fail "sway did not start"
socket=$(cd "$work/runtime" && compgen -G "wayland-*" | grep -v lock | head -n 1) || fail "sway offers no socket"
client=("${session[@]}" WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" QT_QPA_PLATFORM=wayland)
in_session() { "${as_user[@]}" "${client[@]}" "$@"; }

# The headless seat has no keyboard; a virtual one that stays gives it one, as a real seat has.
"${as_user[@]}" "${client[@]}" wtype -s 3600000 &
keyboard_pid=$!

shoot() { in_session grim -o "$1" "$work/shots/$1.png" 2>/dev/null; }
# Drawn: neither one flat colour nor nearly black. Black: nothing but black.
drawn() { shoot "$1" && convert "$work/shots/$1.png" -colorspace Gray -format '%[fx:mean > 0.03 && standard_deviation > 0.03]' info:; }
black() { shoot "$1" && convert "$work/shots/$1.png" -colorspace Gray -format '%[fx:maxima < 0.02]' info:; }
wait_until_shown() {
  for _ in $(seq 60); do
    if [ "$(drawn HEADLESS-1)" = 1 ] && [ "$(black HEADLESS-2)" = 1 ]; then return 0; fi
    sleep 0.5
  done
  [ -n "$(saver_pids)" ] || fail "$1: the saver is not running"
  fail "$1: within 30 s the clock was not drawn on the first output (drawn: $(drawn HEADLESS-1)) with the second black (black: $(black HEADLESS-2))"
}
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

# Keys: Shift and the arrows do nothing, a character key ends it with status 0.
"${as_user[@]}" "${client[@]}" orvalde /s >"$work/saver.log" 2>&1 &
saver=$!
wait_until_shown "/s"
in_session wtype -M shift -m shift
in_session wtype -k Left -k Right -k Up -k Down
sleep 1
[ -n "$(saver_pids)" ] || fail "Shift or an arrow key ended the saver"
in_session wtype a
start=$(date +%s%N)
while [ -n "$(saver_pids)" ]; do
  [ "$(ms_since "$start")" -lt 1000 ] || fail "the saver still runs a second after 'a'"
  sleep 0.05
done
echo "'a' ended the saver in $(ms_since "$start") ms"
status=0; wait "$saver" || status=$?
[ "$status" -eq 0 ] || fail "the saver ended on 'a' with status $status"

# SIGTERM, as an idle manager's resume command sends it.
"${as_user[@]}" "${client[@]}" orvalde /s >"$work/saver.log" 2>&1 &
saver=$!
wait_until_shown "/s before SIGTERM"
kill -TERM "$(saver_pids)"
status=0; wait "$saver" || status=$?
[ "$status" -eq 0 ] || fail "the saver ended on SIGTERM with status $status"
echo "SIGTERM ended the saver with status 0"

# At output scale 2 the whole clock fills the output, drawn at the output's own pixels: its coarse
# layout is the one at scale 1, and a picture drawn at half size and doubled would show pixel pairs
# (columns 2i and 2i+1) far more alike than neighbours across pairs.
cp "$work/shots/HEADLESS-1.png" "$work/scale1.png"
in_session swaymsg output HEADLESS-1 scale 2 >/dev/null
"${as_user[@]}" "${client[@]}" orvalde /s >"$work/saver.log" 2>&1 &
saver=$!
wait_until_shown "/s at scale 2"
[ "$(identify -format '%wx%h' "$work/shots/HEADLESS-1.png")" = 1920x1080 ] || fail "the scale-2 output's picture is not 1920x1080"
coarse() { convert "$1" -colorspace Gray -resize 32x18! -depth 8 gray:-; }
pairs=$(convert "$work/shots/HEADLESS-1.png" -colorspace Gray -depth 8 gray:- | python3 -c '
import sys
data = sys.stdin.buffer.read(); w = 1920
within = across = 0
for row in range(0, len(data) // w, 4):
    line = data[row * w:(row + 1) * w]
    within += sum(abs(line[i] - line[i + 1]) for i in range(0, w - 2, 2))
    across += sum(abs(line[i + 1] - line[i + 2]) for i in range(0, w - 2, 2))
print(f"{within / max(across, 1):.2f}")')
layout=$(python3 -c '
import sys
a, b = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
print(f"{sum(abs(x - y) for x, y in zip(a, b)) / len(a) / 255:.3f}")' <(coarse "$work/scale1.png") <(coarse "$work/shots/HEADLESS-1.png"))
echo "at scale 2: pairs alike against neighbours across pairs $pairs (doubled would be near 0), layout off by $layout"
awk -v r="$pairs" 'BEGIN { exit !(r > 0.6) }' || fail "at scale 2 the clock is drawn at half size and doubled ($pairs)"
awk -v d="$layout" 'BEGIN { exit !(d < 0.08) }' || fail "at scale 2 the picture is not the whole clock ($layout off the scale-1 layout)"
kill -TERM "$(saver_pids)"
wait "$saver" || true
in_session swaymsg output HEADLESS-1 scale 1 >/dev/null

# Started by the idle manager, as the user's unit runs it.
"${as_user[@]}" "${client[@]}" swayidle -w timeout 1 "exec $program /s" >"$work/swayidle.log" 2>&1 &
idle_pid=$!
for _ in $(seq 100); do [ -n "$(saver_pids)" ] && break; sleep 0.1; done
[ -n "$(saver_pids)" ] || fail "swayidle with a one-second timeout did not start the saver within 10 s"
wait_until_shown "/s from swayidle"
in_session wtype a
for _ in $(seq 20); do [ -z "$(saver_pids)" ] && break; sleep 0.1; done
[ -z "$(saver_pids)" ] || fail "the saver swayidle started did not end on 'a'"
echo "swayidle started the saver after a second of idleness"

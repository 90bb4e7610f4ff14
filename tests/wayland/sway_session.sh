# A headless sway with two outputs, and the programs run in it as a user's session starts them: only
# HOME, USER, LOGNAME, PATH, XDG_RUNTIME_DIR, WAYLAND_DISPLAY, XDG_SESSION_TYPE and SWAYSOCK, no
# variable that forces Qt's platform. sway refuses to run as root, so root runs it all as a user made
# for the tests. Sourced by the sway tests, with the folder of the programs as $1 and the outputs'
# modes in $outputs ("1920x1080 1280x720" unless set; a mode may name its rate, 640x480@10Hz).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_pids.sh"
skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [ -f "${work:-}/sway.log" ] && { echo "--- sway's log:"; tail -n 20 "$work/sway.log"; }
  [ -f "${work:-}/saver.log" ] && { echo "--- the saver's log:"; tail -n 20 "$work/saver.log"; }
  exit 1
}

for tool in sway swaymsg swayidle grim wtype convert python3; do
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
extra_pids=()
program="$work/bin/orvalde"
# The processes of that name (or all) in this test's session, whoever started them: other tests may
# run sessions of their own as the same user.
session_pids() {
  local pid
  for pid in $(pgrep -u "$test_user" ${1:+-x "$1"}); do
    grep -qx "XDG_RUNTIME_DIR=$work/runtime" <<<"$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ")" && echo "$pid"
  done
  return 0
}
# The saver processes of this test's program, whoever started them.
saver_pids() { program_pids "$test_user" "$program"; }
# Ends a program started through runuser or unshare: its children first, then itself, by their ids.
stop() {
  local child
  for child in $(pgrep -P "$1"); do stop "$child"; done
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  local pid
  for pid in $(saver_pids) "${extra_pids[@]}" "$keyboard_pid" "$sway_pid"; do
    [ -n "$pid" ] && stop "$pid"
  done
  # And what left its starter behind: a locker that forked, a clock started in the background.
  for pid in $(session_pids); do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The programs and the files they read, where the test user can run them (a build tree under
# root's home is closed to it).
mkdir "$work/bin" "$work/home" "$work/runtime" "$work/shots"
cp "$1/orvalde" "$1"/*.TTF "$1"/*.3ds "$work/bin/"
[ -f "$1/orvalde-idle" ] && cp "$1/orvalde-idle" "$work/bin/"
chmod -R a+rX "$work/bin"
chmod 700 "$work/runtime"
[ "$(id -u)" -eq 0 ] && chown "$test_user" "$work/home" "$work/runtime" "$work/shots"

# Without scan-out: a full-screen window handed to the output as it is would escape grim's picture.
read -r first_size second_size <<<"${outputs:-1920x1080 1280x720}"
first_width=${first_size%x*}
{
  echo "output HEADLESS-1 resolution $first_size position 0 0"
  echo "output HEADLESS-2 resolution $second_size position $first_width 0"
} >"$work/sway.conf"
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
ipc=$(compgen -G "$work/runtime/sway-ipc.*.sock") || fail "sway did not start"
ipc=${ipc%%$'\n'*}
socket=$(cd "$work/runtime" && compgen -G "wayland-*" | grep -v lock) || fail "sway offers no socket"
socket=${socket%%$'\n'*}
client=("${session[@]}" WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland SWAYSOCK="$ipc")
in_session() { "${as_user[@]}" "${client[@]}" "$@"; }

# The headless seat has no keyboard; a virtual one that stays gives it one, as a real seat has.
in_session wtype -s 3600000 &
keyboard_pid=$!

shoot() { in_session grim -o "$1" "$work/shots/$1.png" 2>/dev/null; }
# Drawn: neither one flat colour nor nearly black. Black: nothing but black. White: nothing but white.
drawn() { shoot "$1" && convert "$work/shots/$1.png" -colorspace Gray -format '%[fx:mean > 0.03 && standard_deviation > 0.03]' info:; }
black() { shoot "$1" && convert "$work/shots/$1.png" -colorspace Gray -format '%[fx:maxima < 0.02]' info:; }
white() { shoot "$1" && convert "$work/shots/$1.png" -colorspace Gray -format '%[fx:minima > 0.98]' info:; }
wait_until_shown() {
  for _ in $(seq 60); do
    if [ "$(drawn HEADLESS-1)" = 1 ] && [ "$(black HEADLESS-2)" = 1 ]; then return 0; fi
    sleep 0.5
  done
  [ -n "$(saver_pids)" ] || fail "$1: the saver is not running"
  fail "$1: within 30 s the clock was not drawn on the first output (drawn: $(drawn HEADLESS-1)) with the second black (black: $(black HEADLESS-2))"
}
wait_until_ended() {
  for _ in $(seq 100); do [ -z "$(saver_pids)" ] && return 0; sleep 0.1; done
  fail "$1"
}
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

# The windows sway shows, one a line: title, shell, output, kind, focused, visible, full screen.
windows() {
  in_session swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node, output):
    if node.get("type") == "output":
        output = node.get("name")
    if node.get("type") in ("con", "floating_con") and not node.get("nodes") and node.get("shell"):
        print("\t".join(str(v) for v in (node.get("name") or "", node.get("shell"), output, node.get("type"),
                                         node.get("focused"), node.get("visible"), node.get("fullscreen_mode"))))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, output)
walk(json.load(sys.stdin), None)'
}
# Whether a window as windows prints it matches the pattern. Read whole first: under pipefail a reader
# that stops at the first match would fail the pipe (the writer's broken pipe) and so read as no match.
has_window() { grep -q -- "$1" <<<"$(windows)"; }
# The first window with that title, as windows prints it; empty while there is none.
window_titled() { awk -F'\t' -v title="$1" '$1 == title { print; exit }' <<<"$(windows)"; }

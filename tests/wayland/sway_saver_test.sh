#!/usr/bin/env bash
# The saver as a native client of a real compositor, started as a user's session starts it: headless
# sway with two outputs, no variable forcing Qt's platform. The clock is drawn on the first output
# and the second is black; Shift and the arrow keys leave it running, 'a' ends it within a second
# whichever output has the focus; SIGTERM ends it with status 0; swayidle with a one-second timeout
# starts it; at output scale 2 it fills the output at full resolution. With the password setting on,
# a key brings the prompt over the output it was typed on, and PAM decides on the typed word. The
# configuration dialog floats.
# Usage: sway_saver_test.sh FOLDER_WITH_THE_PROGRAMS
source "$(dirname "${BASH_SOURCE[0]}")/sway_session.sh"

start_saver() {
  "${as_user[@]}" "${client[@]}" orvalde /s >"$work/saver.log" 2>&1 &
  saver=$!
  wait_until_shown "$1"
}

# Natively: a Wayland window of its own, full screen, not an X11 one through XWayland.
start_saver "/s"
clock_window=$(window_titled Orvalde)
[ -n "$clock_window" ] || fail "sway shows no window titled Orvalde: $(windows)"
[ "$(cut -f2 <<<"$clock_window")" = xdg_shell ] || fail "the clock is no native Wayland window: $clock_window"
[ "$(cut -f3,7 <<<"$clock_window")" = "HEADLESS-1	1" ] || fail "the clock is not full screen on the first output: $clock_window"

# Keys: Shift and the arrows do nothing, a character key ends it with status 0.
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

# A key typed while the black output has the focus ends it too: moved there, or by a click there.
focus_black_by_swaymsg() { in_session swaymsg focus output HEADLESS-2 >/dev/null; }
focus_black_by_click() {
  in_session swaymsg seat - cursor set $((first_width + 100)) 100 >/dev/null
  in_session swaymsg seat - cursor press button1 >/dev/null
  in_session swaymsg seat - cursor release button1 >/dev/null
}
for way in swaymsg click; do
  start_saver "/s, then the focus on the black output by $way"
  "focus_black_by_$way"
  for _ in $(seq 20); do has_window "	HEADLESS-2	con	True	" && break; sleep 0.1; done
  has_window "	HEADLESS-2	con	True	" || fail "$way gave the black output no focus: $(windows)"
  in_session wtype a
  wait_until_ended "a key typed on the black output (focused by $way) did not end the saver within 10 s"
  status=0; wait "$saver" || status=$?
  [ "$status" -eq 0 ] || fail "the saver ended on a key on the black output with status $status"
  echo "a key typed on the black output, focused by $way, ended the saver"
done

# Frames go on when the compositor's frame callbacks come late: Qt then takes the window for hidden
# a while (here after 3 ms instead of 100), and the frames must start again once it is shown.
status=0
"${as_user[@]}" "${client[@]}" QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=3 ORVALDE_REPORT_FIRST_FRAME=1 \
  ORVALDE_EXIT_AFTER_FRAMES=120 timeout 60 orvalde /s >"$work/saver.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "with late frame callbacks the saver did not draw 120 frames within 60 s (status $status)"
echo "with late frame callbacks: $(grep -o 'frames-per-second [0-9.]*' "$work/saver.log")"

# SIGTERM, as an idle manager's resume command sends it.
start_saver "/s before SIGTERM"
kill -TERM "$(saver_pids)"
status=0; wait "$saver" || status=$?
[ "$status" -eq 0 ] || fail "the saver ended on SIGTERM with status $status"
echo "SIGTERM ended the saver with status 0"

# At output scale 2 the whole clock fills the output, drawn at the output's own pixels: its coarse
# layout is the one at scale 1, and a picture drawn at half size and doubled would show pixel pairs
# (columns 2i and 2i+1) far more alike than neighbours across pairs.
cp "$work/shots/HEADLESS-1.png" "$work/scale1.png"
in_session swaymsg output HEADLESS-1 scale 2 >/dev/null
start_saver "/s at scale 2"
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

# Started by the idle manager, as a user's configuration runs it.
"${as_user[@]}" "${client[@]}" swayidle -w timeout 1 "exec $program /s" >"$work/swayidle.log" 2>&1 &
idle_pid=$!
extra_pids+=("$idle_pid")
for _ in $(seq 100); do [ -n "$(saver_pids)" ] && break; sleep 0.1; done
[ -n "$(saver_pids)" ] || fail "swayidle with a one-second timeout did not start the saver within 10 s"
wait_until_shown "/s from swayidle"
in_session wtype a
wait_until_ended "the saver swayidle started did not end on 'a'"
stop "$idle_pid"
echo "swayidle started the saver after a second of idleness"

# The configuration dialog: a window of fixed size, which sway floats rather than tiles.
"${as_user[@]}" "${client[@]}" orvalde /c >"$work/saver.log" 2>&1 &
dialog=$!
for _ in $(seq 100); do [ -n "$(window_titled Config)" ] && break; sleep 0.1; done
dialog_window=$(window_titled Config)
[ -n "$dialog_window" ] || fail "/c showed no window titled Config within 10 s: $(windows)"
[ "$(cut -f4 <<<"$dialog_window")" = floating_con ] || fail "sway tiles the configuration dialog: $dialog_window"
in_session swaymsg '[title="^Config$"] kill' >/dev/null
status=0; wait "$dialog" || status=$?
[ "$status" -eq 0 ] || fail "/c ended with status $status when its dialog was closed"
echo "the configuration dialog floats"

# The password setting on, and PAM with a service of the test's own that accepts "right horse" alone:
# PAM reads only /etc/pam.d, so the saver runs in a mount namespace of its own with it there.
if [ "$(id -u)" -eq 0 ]; then
  namespace=(unshare --mount --propagation private)
  become_user=(setpriv --reuid "$(id -u "$test_user")" --regid "$(id -g "$test_user")" --init-groups)
else
  namespace=(unshare --map-root-user --mount --propagation private)
  become_user=()
fi
"${namespace[@]}" true 2>/dev/null || skip "no mount namespace can be made here, so PAM cannot be given a service of the test's own"
mkdir -p "$work/home/.config/Orvalde"
printf '[Desktop]\nScreenSaveUsePassword=1\n' >"$work/home/.config/Orvalde/Desktop.ini"
printf '#!/bin/bash\nIFS= read -r -d "" password\n[ "$password" = "right horse" ]\n' >"$work/check-password"
chmod 755 "$work/check-password"
chmod -R a+rX "$work/home/.config"
service="auth required pam_exec.so expose_authtok quiet $work/check-password"
"${namespace[@]}" sh -c 'mount -t tmpfs tmpfs /etc/pam.d && printf "%s\n" "$1" >/etc/pam.d/orvalde && shift && exec "$@"' \
  sh "$service" "${become_user[@]}" "${client[@]}" orvalde /s >"$work/saver.log" 2>&1 &
saver=$!
extra_pids+=("$saver")
wait_until_shown "/s with the password setting on"
grep -q "no session lock" "$work/saver.log" || fail "the saver did not say that its prompt is no session lock"

# The prompt shows over the output the key was typed on, a dialog of the saver's window there, which
# sway floats and shows over it (though it leaves the keyboard focus with the saver's window, whose
# keys then go to the prompt); the word typed decides.
prompt_up_on() {
  local prompt
  for _ in $(seq 100); do
    prompt=$(windows | awk -F'\t' '$1 == "orvalde" && $4 == "floating_con"')
    [ "$(cut -f3,6 <<<"$prompt")" = "$1	True" ] && return 0
    sleep 0.1
  done
  fail "no prompt came up over $1 within 10 s: $(windows)"
}
for attempt in "HEADLESS-1 wrong-horse Return stays" "HEADLESS-2 right-horse Escape stays" \
               "HEADLESS-2 right-horse Return ends"; do
  read -r output word last outcome <<<"$attempt"
  in_session swaymsg focus output "$output" >/dev/null
  in_session wtype a
  prompt_up_on "$output"
  if [ "$output" = HEADLESS-2 ]; then
    for _ in $(seq 20); do [ "$(black HEADLESS-2)" = 0 ] && break; sleep 0.1; done
    [ "$(black HEADLESS-2)" = 0 ] || fail "the prompt is not drawn over the black output"
  fi
  # Word and key from one keyboard, as a user types them: each run of wtype is a new virtual keyboard.
  in_session wtype "${word/-/ }" -k "$last"
  if [ "$outcome" = ends ]; then
    wait_until_ended "the right word typed into the prompt on $output did not end the saver within 10 s"
    status=0; wait "$saver" || status=$?
    [ "$status" -eq 0 ] || fail "the saver ended on the right word with status $status"
  else
    # The check, then "Wrong password" for a second and a half: ten seconds at most.
    for _ in $(seq 100); do has_window "	floating_con	" || break; sleep 0.1; done
    has_window "	floating_con	" && fail "the prompt stayed after ${word/-/ } and $last"
    sleep 1
    [ -n "$(saver_pids)" ] || fail "${word/-/ } and $last typed into the prompt on $output ended the saver"
  fi
  echo "the prompt came up on $output; ${word/-/ } and $last: it $outcome"
done

#!/usr/bin/env bash
# orvalde-idle as a user's sway configuration runs it, on a headless sway with two outputs: after one
# idle minute the clock shows, and after two the locker locks the session over it, while the clock
# still shows; SIGTERM ends orvalde-idle. Bad minutes are refused before anything runs. Small outputs
# at 10 Hz, so that the clock costs little beside the tests that run meanwhile.
# Usage: sway_idle_test.sh FOLDER_WITH_THE_PROGRAMS
outputs="640x480@10Hz 320x240@10Hz"
source "$(dirname "${BASH_SOURCE[0]}")/sway_session.sh"
command -v swaylock >/dev/null || fail "swaylock is not installed (bash tools/setup installs it)"
[ -x "$work/bin/orvalde-idle" ] || fail "no orvalde-idle in $1"

for minutes in 0 1441 "1 2" "1;true" x; do
  status=0
  in_session env ORVALDE_IDLE_MINUTES="$minutes" orvalde-idle >"$work/idle.log" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "ORVALDE_IDLE_MINUTES='$minutes': status $status, not 2"
  grep -q "^orvalde-idle: ORVALDE_IDLE_MINUTES must be" "$work/idle.log" || fail "ORVALDE_IDLE_MINUTES='$minutes': $(cat "$work/idle.log")"
done
echo "bad minutes are refused with status 2"

locker_pids() { session_pids swaylock; }
in_session env ORVALDE_IDLE_MINUTES=1 ORVALDE_LOCK_MINUTES=2 orvalde-idle >"$work/idle.log" 2>&1 &
idle=$!
extra_pids+=("$idle")
started=$(date +%s)
elapsed() { echo $(($(date +%s) - started)); }

sleep 55
[ -z "$(saver_pids)" ] || fail "the clock showed after $(elapsed) s, before a minute of idleness"
for _ in $(seq 30); do [ -n "$(saver_pids)" ] && break; sleep 1; done
[ -n "$(saver_pids)" ] || fail "the clock did not show within $(elapsed) s of idleness: $(cat "$work/idle.log")"
wait_until_shown "the clock from orvalde-idle"
echo "the clock showed after $(elapsed) s"

for _ in $(seq 90); do [ -n "$(locker_pids)" ] && break; sleep 1; done
[ -n "$(locker_pids)" ] || fail "swaylock did not start within $(elapsed) s of idleness: $(cat "$work/idle.log")"
(( $(elapsed) >= 115 )) || fail "swaylock started after $(elapsed) s, before two minutes of idleness"
for _ in $(seq 50); do
  [ "$(white HEADLESS-1)" = 1 ] && [ "$(white HEADLESS-2)" = 1 ] && break
  sleep 0.2
done
[ "$(white HEADLESS-1)" = 1 ] && [ "$(white HEADLESS-2)" = 1 ] || fail "swaylock does not cover both outputs in white"
[ -n "$(saver_pids)" ] || fail "the clock ended when the session was locked"
echo "swaylock locked the session over the clock after $(elapsed) s"

kill -TERM "$(session_pids swayidle)"
status=0; wait "$idle" || status=$?
[ "$status" -eq 0 ] || fail "orvalde-idle ended on SIGTERM with status $status"
for pid in $(locker_pids); do kill "$pid"; done
echo "SIGTERM ended orvalde-idle with status 0"

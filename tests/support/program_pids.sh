# Sourced by the shell tests. The ids of a user's running processes of one program file, named by its
# full path: other tests may run their own clocks meanwhile, from other files.
program_pids() {  # user, program
  local pid
  for pid in $(pgrep -u "$1" -x "$(basename "$2")"); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$2" ] && echo "$pid"
  done
  return 0
}

#!/usr/bin/env bash
# ctest fixture: one virtual X server for the whole run's window tests, started once and taken
# only when a client can talk to it (a loaded two-core machine may take many seconds).
#   start FILE: Xvfb on a free display; its name (":N") goes to FILE, its process id to FILE.pid.
#   stop FILE:  ends it (SIGTERM, so it takes its sockets with it) and removes both files.
# When the server cannot be had, FILE stays absent: with CI set the fixture fails with the reason
# (ctest then runs none of the tests that need it, and says so); elsewhere the tests skip.
set -u
command=${1:-} file=${2:-}
[[ -n "$file" ]] || { echo "usage: $0 start|stop FILE" >&2; exit 2; }

stop() {
  if [[ -f "$file.pid" ]]; then
    pid=$(cat "$file.pid")
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
  fi
  rm -f "$file" "$file.pid" "$file.number"
}

fail() {
  echo "xvfb fixture: $*" >&2
  [[ -n "${CI:-}" ]] && exit 1
  echo "xvfb fixture: the window tests will skip (CI is not set)" >&2
  exit 0
}

case "$command" in
  stop) stop; exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop FILE" >&2; exit 2 ;;
esac

stop
command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/packages.d/record.txt installs it)"
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/packages.d/record.txt installs it)"
mkdir -p "$(dirname "$file")"
reason=""
for attempt in 1 2 3; do
  : >"$file.number"
  # Detached, with nothing of ctest's open: ctest waits for the fixture's output to close.
  setsid Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$file.number" </dev/null >/dev/null 2>&1 &
  pid=$!
  echo "$pid" >"$file.pid"
  number=""
  for _ in $(seq 300); do
    number=$(tr -dc '0-9' <"$file.number")
    [[ -n "$number" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$number" ]]; then
    reason="Xvfb (attempt $attempt) gave no display number within 30 s"
    stop
    continue
  fi
  for _ in $(seq 600); do
    if DISPLAY=":$number" timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
      echo ":$number" >"$file"
      rm -f "$file.number"
      echo "xvfb fixture: display :$number (process $pid)"
      exit 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  reason="Xvfb (attempt $attempt) on :$number did not answer a client within 60 s"
  stop
done
fail "$reason"

#!/bin/sh
# on_virtual_display.sh COMMAND [ARG...]
# Runs COMMAND on a virtual X display of its own and returns its exit code.
# Xvfb picks a free display number itself (-displayfd, under the server's own
# lock), so that any number of these run side by side; `xvfb-run -a` started in
# parallel can pick one number twice. The display must not reset when its last
# client leaves: each test closes its connection, and a display resetting then
# refuses the next test's connection for a moment.
# Without Xvfb the command runs on whatever display there is, and the display
# tests report themselves skipped (77) when none answers.

if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/jot-display.XXXXXX") || exit 1
mkfifo "$dir/number" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$dir/number" >"$dir/log" 2>&1 &
server=$!
# Xvfb writes the number once it accepts connections; it ending first leaves it empty.
read -r number <"$dir/number"
if [ -z "$number" ]; then
  echo "on_virtual_display: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  rm -rf "$dir"
  exec "$@"
fi

stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
# A run stopped from outside (a CTest timeout) takes its display down with it.
trap 'kill "$child" 2>/dev/null; stop; exit 143' TERM INT HUP
DISPLAY=":$number" "$@" &
child=$!
wait "$child"
code=$?
stop
exit "$code"

# What the scripts that run a program in a window under Xvfb share,
# sourced by them:
#
#   . tests/lib/xvfb.sh                  # $work, and the trap that cleans up
#   require_tools "PACKAGES" TOOL...     # or FAIL naming the packages
#   start_xvfb SECONDS || fail "$xvfb_failure"
#   (...) & client_pid=$!                # the client the script runs
#   program_pid=PID                      # a program inside the client
#
# Sourcing makes a temporary folder, $work, and traps every way out of the
# script (its end, exit, INT, TERM): the program in program_pid, the client
# in client_pid and the server are ended, each by its own pid and nothing
# else, and $work is removed.
#
# start_xvfb starts a server on a display number of its own, exports
# DISPLAY, and returns once a client can talk to it; after SECONDS (or ten
# numbers found taken) it gives up, with the reason in xvfb_failure.
# stop_xvfb ends the server on its own (the desktop going away).
#
# The number is chosen at random far from the low numbers that desktops and
# other servers start from: other developers' and other tests' servers run
# side by side, and two servers that raced for one number have been seen to
# leave a client with no server to talk to. -displayfd writes the number
# once the server accepts clients; a number in use makes Xvfb end at once,
# and another is tried.
# -noreset: by default the server starts afresh each time its last client
# goes (the readiness probe, xkbcomp), and a client that connects meanwhile
# is refused; on a loaded machine that window is long enough to fail a run
# ("x11 not available", a keymap that cannot be loaded).
# Xvfb runs in $work, so that a keymap it compiles (km*.xkm) lands there and
# never in the work tree; its messages are in $work/xvfb.log.

work=$(mktemp -d)
client_pid=""
program_pid=""
xvfb_pid=""
xvfb_failure=""

clean_up_xvfb_run() {
  # A program run inside a terminal under a pty of its own (script) outlives
  # the terminal's end, so it is ended first.
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null
  stop_xvfb
  wait 2>/dev/null
  rm -rf "$work"
}
trap clean_up_xvfb_run EXIT
trap 'exit 1' INT TERM

# require_tools PACKAGES TOOL...: each TOOL is on the PATH, or the script
# ends with a line naming the Debian PACKAGES that bring them.
require_tools() {
  packages=$1
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    echo "FAIL: $tool is missing (packages $packages)" >&2
    exit 1
  done
}

# xvfb_answers: a client of ours can talk to the server.
xvfb_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

start_xvfb() {
  xvfb_deadline=$(($(date +%s) + $1))
  xvfb_tries=0
  while [ "$xvfb_tries" -lt 10 ]; do
    xvfb_tries=$((xvfb_tries + 1))
    xvfb_number=$(($(od -An -N2 -tu2 /dev/urandom) % 9000 + 1000))
    : >"$work/display"
    (cd "$work" && exec Xvfb ":$xvfb_number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
      3>"$work/display" 2>"$work/xvfb.log") &
    xvfb_pid=$!
    DISPLAY=":$xvfb_number"
    export DISPLAY
    # Up (the number written) or ended (the number taken), then answering.
    while [ ! -s "$work/display" ] && kill -0 "$xvfb_pid" 2>/dev/null && [ "$(date +%s)" -lt "$xvfb_deadline" ]; do
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      until xvfb_answers || [ "$(date +%s)" -ge "$xvfb_deadline" ]; do
        sleep 0.1
      done
      xvfb_answers && return 0
    fi
    stop_xvfb
    [ "$(date +%s)" -lt "$xvfb_deadline" ] || break
  done
  xvfb_failure="Xvfb did not start within $1 s (display numbers tried: $xvfb_tries): $(cat "$work/xvfb.log" 2>/dev/null)"
  return 1
}

# A server killed outright leaves its lock behind, and another server
# starting at that moment can take the same display as a third one: it is
# ended as a desktop ends, with SIGTERM.
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

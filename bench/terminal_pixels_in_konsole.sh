#!/bin/sh
# The terminal display's iTerm2 inline images (OSC 1337 File=) in a real
# terminal: Konsole, which reads them, under Xvfb. Not part of ./test.sh
# (the test machines have no Konsole); a developer reruns it by hand:
#
#   bench/terminal_pixels_in_konsole.sh [CALCULO]     (default build/calculo)
#
# Needs the Debian packages konsole, xvfb, xdotool, x11-apps (xwd),
# imagemagick, bsdutils (script) and python3; says which is missing and
# exits 1 without them.
#
# Konsole starts clean (its own configuration, data and cache folders in a
# temporary folder: a profile with DejaVu Sans Mono 12 at 100x40, no
# scroll bar). calculo runs in it told it is in iTerm2 (TERM_PROGRAM), its
# output logged by script(1). Two drawings follow one another: option 5 on
# x^3 - 3x at scale 50, then option 4 at scale 50; in each, every frame
# after the first re-sends only the tiles that changed. For each drawing it
# prints
#   - the pixels of the picture area that differ from the headless snapshot
#     of the same keys, reduced as the program sends it and stretched as
#     Konsole shows it (konsole_picture_difference.py);
#   - the pixels that differ from the whole picture sent again (a resize
#     signal): stale tiles would show here;
#   - the bytes the program wrote, and the inline files sent whole and as
#     tiles;
# and the pixels of the menu between the drawings that differ from the menu
# before them (a picture left behind). Exits 1 when any count is not 0.
# Waits poll, with a limit, for the program's writes and the window's
# picture to stay still; only this script's own processes are ended. With
# KEEP_PICTURES=DIR the window captures are copied to DIR.
set -u

calculo=$(cd "$(dirname "${1:-build/calculo}")" && pwd)/$(basename "${1:-build/calculo}")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/lib/xvfb.sh
. "$here/../tests/lib/xvfb.sh"
# shellcheck source=tests/lib/settled_window.sh
. "$here/../tests/lib/settled_window.sh"
require_tools "konsole xvfb xdotool x11-apps imagemagick bsdutils python3" konsole Xvfb xdotool xwd convert compare \
  script python3
[ -x "$calculo" ] || { echo "FAIL: no program at $calculo" >&2; exit 1; }

keep_pictures() { [ -n "${KEEP_PICTURES:-}" ] && mkdir -p "$KEEP_PICTURES" && cp "$work"/*.png "$KEEP_PICTURES"; }
fail() {
  echo "FAIL: $*" >&2
  keep_pictures
  [ -s "$work/errors" ] && { echo "--- the program's standard error:" >&2; cat "$work/errors" >&2; }
  exit 1
}
patience=${CALCULO_TEST_PATIENCE:-120}

start_xvfb "$patience" || fail "$xvfb_failure"

# A clean Konsole: nothing of any user's settings.
mkdir -p "$work/config" "$work/data/konsole" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
cat >"$work/data/konsole/calculo.profile" <<'PROFILE'
[Appearance]
Font=DejaVu Sans Mono,12,-1,5,50,0,0,0,0,0

[General]
Name=calculo
Parent=FALLBACK/
TerminalColumns=100
TerminalRows=40

[Scrolling]
ScrollBarPosition=2
PROFILE
printf '[Desktop Entry]\nDefaultProfile=calculo.profile\n' >"$work/config/konsolerc"
# Konsole's own variables out, so that only TERM_PROGRAM tells the program
# which images the terminal reads.
cat >"$work/run.sh" <<RUN
echo \$\$ >'$work/pid'
exec env -u KONSOLE_VERSION -u KONSOLE_DBUS_SESSION -u KONSOLE_DBUS_SERVICE -u KONSOLE_DBUS_WINDOW \
  TERM=xterm-256color TERM_PROGRAM=iTerm.app CALCULO_DISPLAY=terminal '$calculo' 2>'$work/errors'
RUN
(cd "$work" && exec env XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb konsole --separate --hide-menubar --hide-tabbar \
  --notransparency -e script -q -f "$work/sent" -c "sh '$work/run.sh'" >"$work/terminal.log" 2>&1) &
client_pid=$!
started() {
  kill -0 "$client_pid" 2>/dev/null || fail "konsole ended"
  [ -s "$work/pid" ] && window=$(xdotool search --class konsole 2>/dev/null | tail -n 1) && [ -n "$window" ]
}
wait_until "konsole did not start the program" started
pid=$(cat "$work/pid")
program_pid=$pid

# The length of the log of what the program sent.
logged() { wc -c <"$work/sent"; }
# files FROM TO: the inline files the log holds between those offsets, as
# "W H" cells, one a line.
files() {
  tail -c +$(($1 + 1)) "$work/sent" | head -c $(($2 - $1)) | grep -a -o '1337;File=[^:]*' |
    sed 's/.*;width=\([0-9]*\);height=\([0-9]*\).*/\1 \2/'
}
faults=0
# drawing NAME SNAPSHOT: the drawing about to start, from its Enter to its
# end and the whole picture sent again.
drawing() {
  enter_written=$last_written enter_logged=$(logged)
  keys 5 0 Return
  wait_until "$1 did not end" settled "$1"
  drawn_written=$last_written drawn_logged=$(logged)
  kill -WINCH "$pid"
  wait_until "no redraw of $1 after the resize signal" settled "$1-whole"
  whole=$(files "$drawn_logged" "$(logged)" | sort -n | tail -n 1)
  [ -n "$whole" ] || fail "the redraw of $1 sent no inline image"
  # shellcheck disable=SC2086 # the whole picture's columns and rows, two words
  set -- "$1" "$2" $whole
  sent=$(files "$enter_logged" "$drawn_logged")
  whole_files=$(echo "$sent" | grep -c "^$3 $4\$")
  tiles=$(echo "$sent" | grep -c -v "^$3 $4\$")
  python3 "$here/konsole_picture_difference.py" "$work/$1.png" "$work/snapshots/$2.png" "$3" "$4" >"$work/$1.diff" ||
    fail "the picture of $1 could not be found"
  from_snapshot=$(sed -n 's/^differing \([0-9]*\) of.*/\1/p' "$work/$1.diff")
  from_whole=$(compare -metric AE "$work/$1.png" "$work/$1-whole.png" null: 2>&1)
  echo "$1: picture $3x$4 cells, $(sed -n 's/^area //p' "$work/$1.diff") pixels in the window"
  echo "  $((drawn_written - enter_written)) bytes sent: $whole_files whole pictures, $tiles tiles (the whole one again: $((last_written - drawn_written)) bytes)"
  echo "  pixels differing from the headless snapshot: $from_snapshot; from the whole picture sent again: $from_whole"
  [ "$from_snapshot" = 0 ] && [ "$from_whole" = 0 ] || faults=$((faults + 1))
}

# The headless snapshots of the same keys.
mkdir "$work/snapshots"
printf 'x1\n0 0 1 0 -3 0\n2\n5\n50\n{snap combined}x4\n50\n{snap derivative}x7\n' |
  (cd "$work" && CALCULO_DISPLAY=headless CALCULO_SNAPSHOTS=snapshots "$calculo" >/dev/null 2>&1) ||
  fail "the headless run failed"

enter_cubic_and_derive
keys 5 Return
wait_until "no scale prompt" settled prompt
drawing combined combined
keys x
wait_until "no menu after the first drawing" settled menu-after
menu_differing=$(compare -metric AE "$work/derived.png" "$work/menu-after.png" null: 2>&1)
echo "the menu after the first drawing: $menu_differing pixels differing from the menu before it"
[ "$menu_differing" = 0 ] || faults=$((faults + 1))
keys 4 Return
wait_until "no scale prompt for option 4" settled prompt-4
drawing derivative derivative
keys x
keys 7 Return
ended() { ! kill -0 "$client_pid" 2>/dev/null; }
wait_until "konsole did not close when the program ended" ended
client_pid=""
program_pid=""
keep_pictures
[ "$faults" = 0 ] || fail "$faults of the counts above are not 0"
echo "PASS: Konsole shows the iTerm2 tiles as the headless snapshots, and as the whole pictures"

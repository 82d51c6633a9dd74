#!/bin/sh
# The terminal display in real terminals with pixels, under Xvfb: xterm as
# a VT340 (sixels) or kitty (its images, drawn with Mesa's software GL).
# Option 5 (x^3 - 3x at scale 50) draws at the usual pace, where each frame
# sends only the parts that changed; then a resize signal makes the
# program send the whole picture again. The terminal must show the same
# pixels both times, and a picture in them; the drawing must have gone as
# parts (the bytes of a few whole pictures, not of one a frame); and, to
# the end, the terminal must have read every sequence the program sent.
# xterm_answering is xterm with its size saying no pixels (the program run
# through HIDDEN_CELL_PIXELS) and its window reports allowed: the program
# learns the cell from its answer to CSI 16 t.
#
#   pixel_terminal_test.sh xterm|kitty|xterm_answering CALCULO HIDDEN_CELL_PIXELS
#
# Every wait polls, with a generous limit, and ends as soon as what it waits
# for has come: the program's writes (/proc/PID/io) and the window's picture
# both still for a while.
set -u

terminal=$1
calculo=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
hidden_cell_pixels=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
program=${terminal%_*}
. "$(dirname "$0")/../lib/xvfb.sh"
. "$(dirname "$0")/../lib/settled_window.sh"
require_tools "xvfb $program xdotool x11-apps imagemagick" Xvfb "$program" xdotool xwd convert compare

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/errors" ] && { echo "--- the program's standard error:" >&2; cat "$work/errors" >&2; }
  exit 1
}

patience=${CALCULO_TEST_PATIENCE:-120}

start_xvfb "$patience" || fail "$xvfb_failure"

# The program inside, with its pid, its standard error kept.
inside="echo \$\$ >'$work/pid'; exec env CALCULO_DISPLAY=terminal"
case $terminal in
  xterm | xterm_answering)
    # foot's TERM: what tells the program that the terminal has sixels.
    runner="" window_reports=false
    [ "$terminal" = xterm_answering ] && runner="'$hidden_cell_pixels'" window_reports=true
    (cd "$work" && exec xterm -ti vt340 -xrm 'XTerm*numColorRegisters: 256' -xrm "XTerm*allowWindowOps: $window_reports" \
      -geometry 100x40 -title calculo-pixels \
      -e sh -c "$inside TERM=foot $runner '$calculo' 2>'$work/errors'" 2>"$work/terminal.log") &
    # As sixels give the PC's colours, in percent: 0x55 is 33 %, 0x54.
    colours='#FFFF54 #FF5454 #54FFFF'
    ;;
  kitty)
    (cd "$work" && exec env LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o initial_window_width=100c \
      -o initial_window_height=40c -o remember_window_size=no --title calculo-pixels \
      sh -c "$inside '$calculo' 2>'$work/errors'" 2>"$work/terminal.log") &
    colours='#FFFF55 #FF5555 #55FFFF'
    ;;
  *) fail "no terminal $terminal" ;;
esac
client_pid=$!
started() {
  kill -0 "$client_pid" 2>/dev/null || fail "$terminal ended"
  [ -s "$work/pid" ] && window=$(xdotool search --name calculo-pixels 2>/dev/null | head -n 1) && [ -n "$window" ]
}
wait_until "$terminal did not start the program" started
pid=$(cat "$work/pid")
program_pid=$pid

enter_cubic_and_derive
keys 5 Return
wait_until "no scale prompt" settled prompt
before_drawing=$last_written
keys 5 0 Return
wait_until "the drawing did not end" settled drawn
drawing_bytes=$((last_written - before_drawing))
kill -WINCH "$pid"
wait_until "no redraw after the resize signal" settled redrawn
whole_bytes=$((last_written - before_drawing - drawing_bytes))
echo "the drawing sent $drawing_bytes bytes, the whole picture again $whole_bytes"

# The picture is there: the function's yellow, the derivative's light red
# and light cyan.
for colour in $colours; do
  count=$(convert "$work/drawn.png" -depth 8 -format %c histogram:info: |
    awk -v colour="$colour" 'index($0, colour) { sum += $1 } END { print sum + 0 }')
  [ "$count" -ge 100 ] || fail "the drawing shows $count pixels of $colour"
done
differing=$(compare -metric AE "$work/drawn.png" "$work/redrawn.png" null: 2>&1)
[ "$differing" = 0 ] || fail "$differing pixels differ between the drawing and the whole picture sent again"
# Whole at every frame, the drawing's frames (about 25) would send as many
# whole pictures; its parts come to about two.
[ "$drawing_bytes" -lt $((15 * whole_bytes)) ] || fail "the drawing went as whole pictures, not as parts"
keys x
keys 7 Return
# The terminal closes with the program; kitty reports each sequence it
# could not read (xterm reports none).
ended() { ! kill -0 "$client_pid" 2>/dev/null; }
wait_until "$terminal did not close when the program ended" ended
client_pid=""
program_pid=""
if grep -i 'parse error\|unknown' "$work/terminal.log" >&2; then
  fail "$terminal could not read everything the program sent"
fi
echo "PASS: $terminal shows the same picture from the parts as from the whole, and read every sequence"

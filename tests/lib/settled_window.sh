# How the scripts that drive the program in a terminal window under Xvfb
# wait for it, sourced after tests/lib/xvfb.sh. The script sets fail (its
# one way to end with a message), patience (seconds), and, once the program
# runs, pid (the program's) and window (the terminal's window).
#
#   wait_until WHAT COMMAND...   # COMMAND until it succeeds, or fail WHAT
#   wait_until WHAT settled NAME # the window's picture in $work/NAME.png
#   keys KEY...                  # typed into the window
#   enter_cubic_and_derive       # x^3 - 3x entered and derived
#
# Every wait polls and ends as soon as what it waits for has come: the
# program's writes (/proc/PID/io) and the window's picture both still for a
# while.

# wait_until WHAT COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; fails with WHAT after the patience.
wait_until() {
  what=$1
  shift
  deadline=$(($(date +%s) + patience))
  until "$@"; do
    [ "$(date +%s)" -ge "$deadline" ] && fail "$what (waited $patience s)"
    sleep 0.1
  done
}

written() { awk '/^wchar:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo gone; }
grab() { xwd -id "$window" -silent 2>/dev/null | convert xwd:- "$1" 2>/dev/null; }
# settled NAME: the program wrote something since the last settled, and
# then nothing for a second, and the window shows the same picture over
# that second; the picture is left in NAME.png, the bytes written so far
# in last_written.
last_written=0
settled() {
  before=$(written)
  [ "$before" != gone ] || fail "the program ended: status unknown"
  [ "$before" -gt "$last_written" ] || return 1
  grab "$work/$1.png" || return 1
  sleep 1
  [ "$(written)" = "$before" ] || return 1
  grab "$work/$1-again.png" || return 1
  [ "$(compare -metric AE "$work/$1.png" "$work/$1-again.png" null: 2>&1)" = 0 ] || return 1
  last_written=$before
}
keys() { xdotool windowfocus "$window" key --delay 20 "$@"; }

# enter_cubic_and_derive: from the title screen, x^3 - 3x entered (option 1)
# and derived (option 2), each screen waited for; the menu it ends on is in
# $work/derived.png.
enter_cubic_and_derive() {
  wait_until "no title screen" settled title
  keys x
  wait_until "no menu" settled menu
  keys 1 Return
  wait_until "no coefficient entry" settled entry
  for coefficient in 0 0 1 0 minus 3 0; do
    [ "$coefficient" = minus ] && { keys minus; continue; }
    keys "$coefficient" Return
  done
  wait_until "the coefficients were not taken" settled coefficients
  keys 2 Return
  wait_until "no derivative" settled derived
}

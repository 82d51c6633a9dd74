#!/bin/sh
# The window display in a real window: Xvfb on a free display, keys typed
# with xdotool, the window's picture grabbed with xwd and read with convert.
#
#   window_test.sh display CALCULO PROBE CLOSE   the display itself, driven
#                                                through the window probe
#   window_test.sh program CALCULO PROBE CLOSE   calculo's own screens
#   window_test.sh ways_out CALCULO PROBE CLOSE  refused drivers, PrintScreen
#                                                beside earlier pictures, and
#                                                the desktop going away
#
# Every wait polls what the window shows, with a time limit that is generous
# (a loaded machine and the sanitizers slow everything down): waits end as
# soon as the window shows what they look for.
set -u

part=$1
calculo=$2
probe=$3
close_window=$4

. "$(dirname "$0")/../lib/xvfb.sh"
require_tools "xvfb xdotool x11-apps imagemagick" Xvfb xkbcomp xdotool xwd convert identify

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$client_pid" ] && [ -f "$work/errors" ]; then
    echo "--- the program's standard error:" >&2
    cat "$work/errors" >&2
  fi
  exit 1
}

patience=${CALCULO_TEST_PATIENCE:-60}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second
# until it succeeds; fails the test with WHAT after SECONDS.
wait_until() {
  seconds=$1
  what=$2
  shift 2
  wait_until_quiet "$seconds" "$@" || fail "$what (waited $seconds s)"
}

# wait_until_quiet SECONDS COMMAND...: the same, but only says whether
# COMMAND succeeded in time.
wait_until_quiet() {
  deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# ---- Xvfb ------------------------------------------------------------------

start_xvfb "$patience" || fail "$xvfb_failure"

# ---- the program under test -----------------------------------------------

# start BINARY [VARIABLE=VALUE...]: runs it in the window display, in its own
# folder (where PrintScreen saves), its output in $work/output; under a
# limit of $file_limit blocks on the size of its files, if that is set.
start() {
  binary=$1
  shift
  mkdir -p "$work/folder"
  (cd "$work/folder" && ulimit -f "${file_limit:-unlimited}" &&
    exec env CALCULO_DISPLAY=window "$@" "$binary" >"$work/output" 2>"$work/errors") &
  client_pid=$!
  window_or_end() { find_window || ! program_running; }
  wait_until "$patience" "no window appeared" window_or_end
  if ! find_window; then
    xvfb_answers && answers=yes || answers=no
    fail "the program ended before its window appeared (the X server answers other clients: $answers)"
  fi
}

find_window() {
  window=$(xdotool search --onlyvisible --name 'Diferencial' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}

program_running() { kill -0 "$client_pid" 2>/dev/null; }

# expect_exit STATUS: the program ends within a few seconds with STATUS,
# and its window is gone.
expect_exit() {
  program_ended() { ! program_running; }
  wait_until "$patience" "the program did not end" program_ended
  wait "$client_pid"
  status=$?
  client_pid=""
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1: $(cat "$work/errors")"
  [ -z "$(xdotool search --name 'Diferencial' 2>/dev/null)" ] || fail "the window is still there"
}

keys() { xdotool windowfocus "$window" key --delay 20 "$@"; }
type_text() { xdotool windowfocus "$window" type --delay 20 "$1"; }
# type_lines LINE...: each line, then Enter.
type_lines() {
  for line in "$@"; do
    type_text "$line"
    keys Return
  done
}

# ---- looking at the window -------------------------------------------------

# grab: the window's picture into $work/shot.xwd, its colours as
# "count #RRGGBB" lines into $work/colours.
grab() {
  xwd -id "$window" -silent >"$work/shot.xwd" 2>/dev/null &&
    convert "$work/shot.xwd" -depth 8 -format %c histogram:info: |
    sed -n 's/^ *\([0-9]*\):.*\(#[0-9A-F]\{6\}\).*/\1 \2/p' >"$work/colours"
}

histogram() { cat "$work/colours"; }

# pixels_of COLOUR: how many pixels of the last grab have it.
pixels_of() {
  histogram | awk -v colour="$1" '$2 == colour { count = $1 } END { print count + 0 }'
}

# colours_at X,Y ...: the colour of each point of the last grab, RRGGBB.
colours_at() {
  format=""
  for point in "$@"; do format="$format%[hex:u.p{$point}] "; done
  convert "$work/shot.xwd" -depth 8 -format "$format" info:
}

size_of_grab() { convert "$work/shot.xwd" -format '%wx%h' info:; }

# shows MIN-PIXELS COLOUR...: the window shows at least MIN-PIXELS pixels of
# each colour.
shows() {
  least=$1
  shift
  grab || return 1
  for colour in "$@"; do
    [ "$(pixels_of "$colour")" -ge "$least" ] || return 1
  done
}

output_lines() { wc -l <"$work/output"; }
has_lines() { [ "$(output_lines)" -ge "$1" ]; }

# ---- the display, through the probe ----------------------------------------

# Puts ñ and é on keys of their own (where F13 and F14 were), for `keys
# ntilde eacute`, which presses the key that has the symbol. `xdotool type`
# never finds them there (it matches a key by a one-character symbol name)
# and types such characters by changing the keymap for a moment: a busy
# program reads the key after the change is undone, and the key means
# nothing then.
bind_accented_keys() {
  (cd "$work" && xkbcomp -xkb "$DISPLAY" "$work/keymap.xkb" 2>/dev/null) || fail "cannot read the keymap"
  sed -e 's/key <FK13> {[^}]*}/key <FK13> { [ ntilde ] }/' -e 's/key <FK14> {[^}]*}/key <FK14> { [ eacute ] }/' \
    "$work/keymap.xkb" >"$work/accented.xkb"
  (cd "$work" && xkbcomp "$work/accented.xkb" "$DISPLAY" 2>/dev/null) || fail "cannot load the keymap"
}

test_display() {
  bind_accented_keys
  start "$probe" CALCULO_SPEED=1000

  # The largest whole multiple of 640x480 that fits 1280x1024 is 2.
  wait_until "$patience" "the probe's text screen (white on blue) did not show" shows 300 '#0000AA' '#FFFFFF'
  [ "$(size_of_grab)" = "1280x960" ] || fail "window of $(size_of_grab), expected 1280x960"
  [ "$(xdotool getwindowname "$window")" = "Cálculo Diferencial" ] ||
    fail "window title '$(xdotool getwindowname "$window")'"

  # The cursor at (5, 3) blinks: its underline (lines 13 and 14 of the cell,
  # rows 108-112 at this size) comes and goes.
  cursor_seen=no
  no_cursor_seen=no
  cursor_both_ways() {
    grab || return 1
    if convert "$work/shot.xwd" -crop 16x3+64+109 -depth 8 -format %c histogram:info: | grep -q '#FFFFFF'; then
      cursor_seen=yes
    else
      no_cursor_seen=yes
    fi
    [ "$cursor_seen" = yes ] && [ "$no_cursor_seen" = yes ]
  }
  wait_until "$patience" "the cursor does not blink (seen: $cursor_seen, unseen: $no_cursor_seen)" cursor_both_ways
  [ "$(colours_at 63,110 80,110 64,100)" = "0000AA 0000AA 0000AA " ] || fail "the cursor is not one cell wide"

  # Keys: characters through the text input in CP437, the others as PC codes.
  type_text 'aZ7'
  keys ntilde eacute
  keys Return Escape BackSpace Tab F1 F10 Up Down Left Right Home End Prior Next Insert Delete KP_Enter KP_Home KP_Next
  expected="97 90 55 164 130 13 27 8 9 0 59 0 68 0 72 0 80 0 75 0 77 0 71 0 79 0 73 0 81 0 82 0 83 13 0 71 0 81"
  wait_until "$patience" "not every key arrived: $(tr '\n' ' ' <"$work/output")" has_lines 38
  got=$(head -n 38 "$work/output" | tr '\n' ' ')
  [ "$got" = "$expected " ] || fail "key codes: got $got, expected $expected"

  # PrintScreen saves the text picture and is not delivered to the program.
  keys Print
  saved() { ls "$work/folder"/calculo-*.png >/dev/null 2>&1; }
  wait_until "$patience" "PrintScreen saved no picture" saved
  picture=$(ls "$work/folder"/calculo-*.png | head -n 1)
  case "$(basename "$picture")" in
    calculo-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9].png) ;;
    *) fail "picture named $(basename "$picture")" ;;
  esac
  [ "$(identify -format '%wx%h' "$picture")" = "640x400" ] || fail "picture of $(identify -format '%wx%h' "$picture")"
  convert "$picture" -depth 8 -format %c histogram:info: | grep -q '#0000AA' || fail "the picture is not the screen"
  case "$(xdotool getwindowname "$window")" in
    *"$picture"*) ;;
    *) fail "the title does not say where the picture went: $(xdotool getwindowname "$window")" ;;
  esac
  plain_title() { [ "$(xdotool getwindowname "$window")" = "Cálculo Diferencial" ]; }
  wait_until "$patience" "the title did not come back" plain_title
  type_text 'b'
  wait_until "$patience" "b did not arrive" has_lines 39
  [ "$(sed -n 39p "$work/output")" = 98 ] || fail "PrintScreen reached the program: $(sed -n 39p "$work/output")"

  # Any window size keeps the picture 4:3, centred between black bars: at
  # 1000x500 the picture is 666 wide from x = 167.
  xdotool windowsize "$window" 1000 500
  letterboxed() {
    grab && [ "$(size_of_grab)" = "1000x500" ] &&
      [ "$(colours_at 80,250 200,250 800,250 950,250 500,2 500,497)" = "000000 0000AA 0000AA 000000 0000AA 0000AA " ]
  }
  wait_until "$patience" "no letterbox at 1000x500: $(size_of_grab) $(colours_at 80,250 200,250 800,250 950,250)" letterboxed
  xdotool windowsize "$window" 1280 960

  # Graphics mode: the 640x480 framebuffer at the same picture size.
  keys g
  graphics_shown() {
    grab && [ "$(size_of_grab)" = "1280x960" ] &&
      [ "$(colours_at 100,480 640,100 100,100 1279,959)" = "555555 555555 000000 000000 " ]
  }
  wait_until "$patience" "the graphics screen did not show: $(colours_at 100,480 640,100 100,100 1279,959)" graphics_shown

  # The pace: 500 readouts at 1000 a second take half a second.
  keys s
  wait_until "$patience" "the paced sweep did not end" has_lines 43
  set -- $(sed -n 43p "$work/output")
  [ "$1" = sweep ] && [ "$2" = 500 ] || fail "sweep: $*"
  [ "$3" -ge 450 ] || fail "500 readouts at 1000 a second took $3 ms"

  # A key press cuts a long paced sweep short, and stays waiting for getch.
  keys S
  wait_until "$patience" "the long sweep did not start" has_lines 45
  keys x
  wait_until "$patience" "a key did not cut the sweep short" has_lines 47
  set -- $(sed -n 46p "$work/output")
  [ "$1" = sweep ] && [ "$2" -lt 1000000 ] || fail "long sweep: $*"
  [ "$(sed -n 47p "$work/output")" = 120 ] || fail "the key that stopped the sweep was lost"

  # F12 saves as PrintScreen does (desktops often keep PrintScreen for
  # themselves) and is no key of the program's. The confirmation shows over
  # the top of the picture, seen in full screen too, and goes away; the
  # picture saved while it shows is still the screen without it.
  ls "$work/folder" >"$work/before_f12"
  new_pictures() { ls "$work/folder" | grep -v -x -F -f "$work/before_f12" | grep '^calculo-.*\.png$'; }
  saved_new() { [ "$(new_pictures | wc -l)" -ge "$1" ]; }
  # The bar, rows 0-19 of the picture: black text on light grey, nothing else.
  bar_colours() {
    convert "$work/shot.xwd" -crop 1280x36+0+2 -depth 8 -format %c histogram:info: |
      sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p' | sort | tr '\n' ' '
  }
  notice_shown() { grab && [ "$(bar_colours)" = "#000000 #AAAAAA " ]; }
  notice_gone() { grab && ! bar_colours | grep -q '#AAAAAA'; }
  keys F12
  wait_until "$patience" "F12 saved no picture" saved_new 1
  wait_until "$patience" "no confirmation over the picture: $(bar_colours)" notice_shown
  case "$(xdotool getwindowname "$window")" in
    *"imagen guardada en $work/folder/calculo-"*) ;;
    *) fail "the title does not say where F12's picture went: $(xdotool getwindowname "$window")" ;;
  esac
  keys F12
  wait_until "$patience" "the second F12 saved no picture" saved_new 2
  set -- $(new_pictures)
  [ "$(identify -format '%wx%h' "$work/folder/$1")" = "640x480" ] || fail "F12's picture is not the graphics screen"
  # The cross is in it, and black where the bar showed.
  [ "$(convert "$work/folder/$1" -depth 8 -format '%[hex:u.p{100,240}] %[hex:u.p{320,5}] %[hex:u.p{100,5}]' info:)" = \
    "555555 555555 000000" ] || fail "F12's picture is not the screen"
  cmp -s "$work/folder/$1" "$work/folder/$2" || fail "the picture saved under the confirmation differs"
  wait_until "$patience" "the confirmation did not go away" notice_gone
  type_text 'c'
  wait_until "$patience" "c did not arrive" has_lines 48
  [ "$(sed -n 48p "$work/output")" = 99 ] || fail "F12 reached the program: $(sed -n 48p "$work/output")"

  # Closing the window ends the program with status 0.
  "$close_window" "$window" || fail "could not ask the window to close"
  expect_exit 0

  # A window that cannot open is one line on standard error and status 2.
  CALCULO_DISPLAY=window DISPLAY=:65000 "$calculo" >/dev/null 2>"$work/no_window" </dev/null
  status=$?
  [ "$status" -eq 2 ] || fail "without an X server: status $status"
  [ "$(wc -l <"$work/no_window")" -eq 1 ] && grep -q '^calculo: ' "$work/no_window" ||
    fail "without an X server: $(cat "$work/no_window")"

  # The memory calculo uses in a window (reported, not checked).
  start "$calculo"
  wait_until "$patience" "calculo's first screen did not show" shows 100000 '#0000AA'
  echo "resident memory of calculo in a window: $(ps -o rss= -p "$client_pid") kB"
  "$close_window" "$window" || fail "could not ask the window to close"
  expect_exit 0
}

# ---- calculo's screens -------------------------------------------------------

test_program() {
  start "$calculo" CALCULO_SPEED=0

  # The title screen: blue with white text (more white than the cursor).
  wait_until "$patience" "the title screen is not blue with white text" shows 2000 '#0000AA' '#FFFFFF'

  # The menu after a key: its bar is red on cyan.
  keys space
  wait_until "$patience" "the menu did not show" shows 500 '#00AAAA' '#AA0000' '#0000AA' '#FFFFFF'

  # A function, its derivative, and its graph at scale 50.
  type_lines 1 '1 0 -5 0 4 0' 2 3 50
  wait_until "$patience" "the function graph shows no axes" shows 200 '#555555'
  wait_until "$patience" "the function graph has no white curve" shows 200 '#555555' '#FFFFFF'
  [ "$(size_of_grab)" = "1280x960" ] || fail "the graph view changed the window to $(size_of_grab)"
  echo "resident memory of calculo in a window, drawing a graph: $(ps -o rss= -p "$client_pid") kB"

  # A key back to the menu, then option 7 ends the program.
  keys space
  wait_until "$patience" "the menu did not come back" shows 500 '#00AAAA' '#0000AA'
  type_lines 7
  expect_exit 0

  # Closing the window ends the program at once with status 0.
  start "$calculo"
  wait_until "$patience" "the title screen did not show" shows 2000 '#0000AA'
  "$close_window" "$window" || fail "could not ask the window to close"
  expect_exit 0
}

# ---- the ways out -------------------------------------------------------------

test_ways_out() {
  # SDL drivers that show nothing are refused at once, in one line.
  for driver in dummy offscreen; do
    CALCULO_DISPLAY=window SDL_VIDEODRIVER=$driver timeout 30 "$calculo" >/dev/null 2>"$work/refused" </dev/null
    status=$?
    [ "$status" -eq 2 ] || fail "SDL_VIDEODRIVER=$driver: status $status, expected 2"
    [ "$(wc -l <"$work/refused")" -eq 1 ] && grep -q "^calculo: .*$driver de SDL no muestra nada" "$work/refused" ||
      fail "SDL_VIDEODRIVER=$driver: $(cat "$work/refused")"
  done

  # Too few open files for the connection to the desktop: the cause named.
  # (Descriptors the test runner left open would take the few there are.)
  status=0
  (exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && ulimit -n 4 && exec env CALCULO_DISPLAY=window timeout 30 "$calculo") >/dev/null 2>"$work/refused" </dev/null ||
    status=$?
  [ "$status" -eq 2 ] || fail "ulimit -n 4: status $status, expected 2"
  [ "$(wc -l <"$work/refused")" -eq 1 ] && grep -q "demasiados archivos abiertos" "$work/refused" ||
    fail "ulimit -n 4: $(cat "$work/refused")"

  # PrintScreen never replaces a picture: with the names up to -99 taken for
  # the seconds to come, it takes -100 and leaves the others as they were.
  mkdir -p "$work/folder"
  now=$(date +%s)
  for second in $(seq "$now" $((now + 20))); do
    stem="$work/folder/calculo-$(date -d "@$second" +%Y%m%d-%H%M%S)"
    echo earlier >"$stem.png"
    for copy in $(seq 2 99); do echo earlier >"$stem-$copy.png"; done
  done
  start "$calculo"
  wait_until "$patience" "calculo's first screen did not show" shows 100000 '#0000AA'
  keys Print
  saved_as_hundredth() { ls "$work/folder"/calculo-*-100.png >/dev/null 2>&1; }
  wait_until "$patience" "PrintScreen did not save as -100" saved_as_hundredth
  earlier=$(grep -l -x earlier "$work/folder"/calculo-*.png | wc -l)
  [ "$earlier" -eq $((21 * 99)) ] ||
    fail "PrintScreen replaced an earlier picture: $earlier of $((21 * 99)) are left"

  # A limit on the size of files: PrintScreen fails with the reason in the
  # title and the notice, and the program goes on.
  kill "$client_pid"
  wait "$client_pid" 2>/dev/null
  rm -f "$work/folder"/calculo-*.png
  file_limit=1 start "$calculo"
  wait_until "$patience" "calculo's first screen did not show" shows 100000 '#0000AA'
  keys Print
  refused_too_large() {
    case "$(xdotool getwindowname "$window")" in *"demasiado grande"*) return 0 ;; esac
    return 1
  }
  wait_until "$patience" "no failure in the title under a file-size limit: $(xdotool getwindowname "$window")" \
    refused_too_large
  program_running || fail "a file-size limit ended the program: $(cat "$work/errors")"
  ls "$work/folder"/calculo-*.png >/dev/null 2>&1 && fail "a picture was left under a file-size limit"
  keys x
  sleep 0.5
  program_running || fail "the program did not go on after a failed PrintScreen"

  # A lost connection to the desktop: a line of our own and status 4.
  stop_xvfb
  program_ended() { ! program_running; }
  wait_until "$patience" "the program did not end when the desktop went away" program_ended
  wait "$client_pid"
  status=$?
  client_pid=""
  [ "$status" -eq 4 ] || fail "the desktop went away: status $status, expected 4: $(cat "$work/errors")"
  grep -q '^calculo: se cortó la conexión con el escritorio' "$work/errors" ||
    fail "the desktop went away: $(cat "$work/errors")"
}

case "$part" in
  display) test_display ;;
  program) test_program ;;
  ways_out) test_ways_out ;;
  *) fail "unknown part $part" ;;
esac
echo "PASS: window $part"

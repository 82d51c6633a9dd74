#!/bin/sh
# Runs calculo in the terminal display inside a detached tmux pane, types at
# it and reads the pane.
#
# usage: terminal_test.sh CALCULO_BINARY CASE
# CASE: title_menu | formula | view | graphics_texts_120x40 | graphics_texts_100x40 |
#       failed_graphics | option_seven | interrupt | terminate_in_view | resize |
#       stop_and_continue | stop_continue_bursts | suspend_and_quit_keys |
#       ending_signals | close_pane | dumb_terminal | palette_colours |
#       control_strings
# Exit status 0 passed, 1 failed.
set -u

binary=$1
case_name=$2
work=$(mktemp -d)
socket="calculo-test-$$"
# Patterns are matched as bytes; tmux itself runs in a UTF-8 locale.
export LC_ALL=C
unset TMUX DISPLAY WAYLAND_DISPLAY

tmux_() { LC_ALL=C.UTF-8 tmux -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tmux_ kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "---- the pane shows:"
  cat "$work/pane" 2>/dev/null
  echo "----"
  exit 1
}
# How long to wait for what the pane should show: generous, because a loaded
# machine and the sanitizers slow the program down; waits end as soon as the
# pane shows it.
patience=${CALCULO_TEST_PATIENCE:-60}

capture() { tmux_ capture-pane -p -t test >"$work/pane" 2>/dev/null; }

# wait_for SECONDS GREP-ARGUMENTS...: true once the pane matches.
wait_for() {
  tenths=$(($1 * 10))
  shift
  while [ "$tenths" -gt 0 ]; do
    capture
    if grep -q "$@" "$work/pane"; then return 0; fi
    sleep 0.1
    tenths=$((tenths - 1))
  done
  return 1
}

# A braille symbol with at least one dot, matched as bytes: graphics drawn
# in symbols.
dotted_braille=$(printf '\342\240[\201-\277]\\|\342[\241-\243][\200-\277]')

# start_shell COLUMNS ROWS: a plain shell in a fresh pane, with a line of its
# own to look for once the program is over.
start_shell() {
  tmux_ new-session -d -s test -x "$1" -y "$2" "env PS1='$ ' sh" || fail "tmux cannot start"
  wait_for "$patience" -x "\$" || fail "the shell does not start"
  tmux_ send-keys -t test "echo SHELL-\"\"BEFORE" Enter
  wait_for "$patience" -F "SHELL-BEFORE" || fail "the shell does not answer"
}

# start_program [ENVIRONMENT...]: calculo in the pane; its exit status and
# whether the terminal echoes are printed when it ends.
start_program() {
  cat >"$work/run.sh" <<'EOF_RUN'
ulimit -c 0  # signals that dump core leave none behind
pid_file=$1
shift
sh -c 'echo $$ >"$0"; exec env CALCULO_DISPLAY=terminal "$@"' "$pid_file" "$@"
echo "EXIT=$?"
stty -a | grep -o -- ' -*echo ' | head -n 1 | sed 's/^/ECHO:/'
EOF_RUN
  tmux_ send-keys -t test "sh $work/run.sh $work/pid $* $binary" Enter
  tenths=$((patience * 10))
  while [ "$(tmux_ display-message -p -t test '#{alternate_on}')" != 1 ]; do
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || { capture; fail "the program does not take the alternate screen"; }
    sleep 0.1
  done
}

program_pid() { cat "$work/pid"; }

# The program has ended with STATUS, and the shell's screen and echo are back.
expect_terminal_back() {
  wait_for "$patience" -E "EXIT=$1\$" || fail "the program did not end with status $1"
  wait_for "$patience" -F "ECHO: echo" || fail "the terminal does not echo after the program"
  [ "$(tmux_ display-message -p -t test '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  grep -q -F "SHELL-BEFORE" "$work/pane" || fail "the shell's screen did not come back"
}
expect_shell_back() {
  expect_terminal_back "$1"
  grep -q 'MENU\|Cargando' "$work/pane" && fail "the program's screen is still showing"
  return 0
}

# title_to_menu: from the title screen to the menu.
title_to_menu() {
  wait_for "$patience" -F 'Cargando...' || fail "no title screen"
  tmux_ send-keys -t test x
  wait_for "$patience" -F 'OPCION:' || fail "no menu after the title screen"
}

type_line() { tmux_ send-keys -t test -- "$1" Enter; }

enter_function() {
  type_line 1
  for coefficient in 0 0 1 2 0 0; do type_line "$coefficient"; done
  wait_for "$patience" -F 'Su funcion es' || fail "no function line after option 1"
}

# request_function_graph: options 1, 2 and 3, and the scale 40.
request_function_graph() {
  enter_function
  type_line 2
  type_line 3
  wait_for "$patience" -F 'Ingrese la escala' || fail "option 3 asks for no scale"
  type_line 40
}

# start_view: the function graph, once it shows dotted braille.
start_view() {
  request_function_graph
  wait_for "$patience" "$dotted_braille" || fail "no graphics in symbols after the scale"
}

# leave_view WHAT: a key to cut the drawing short and one to close it, and
# the menu again, or the failure WHAT.
leave_view() {
  tmux_ send-keys -t test x
  sleep 0.2
  tmux_ send-keys -t test x
  wait_for "$patience" -F 'OPCION:' || fail "$1"
}

# pane_shows PANE TEXT: up to the patience for the pane to show it, the pane
# then in $work/pane.
pane_shows() {
  tenths=$((patience * 10))
  until tmux_ capture-pane -p -t "$1" >"$work/pane" && grep -q -F -- "$2" "$work/pane"; do
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || fail "$1: the pane never showed '$2'"
    sleep 0.1
  done
}

# settled PANE [CAPTURE-OPTION...]: the pane in $work/PANE.cells once two
# looks a second apart agree.
settled() {
  settled_pane=$1
  shift
  tenths=$((patience * 10))
  tmux_ capture-pane -p "$@" -t "$settled_pane" >"$work/$settled_pane.cells"
  while sleep 1; tmux_ capture-pane -p "$@" -t "$settled_pane" >"$work/$settled_pane.again"
    ! cmp -s "$work/$settled_pane.cells" "$work/$settled_pane.again"; do
    mv "$work/$settled_pane.again" "$work/$settled_pane.cells"
    tenths=$((tenths - 10))
    [ "$tenths" -gt 0 ] || fail "$settled_pane: the pane never settles"
  done
}

case "$case_name" in
  title_menu)
    start_shell 100 40
    start_program
    title_to_menu
    wait_for "$patience" -F 'Y =  aXexp5 + bXexp4 + cXⁿ + dX² + eX + f' || fail "the menu's formula is not shown with ⁿ and ²"
    grep -q -F '1) Ingreso de coeficientes' "$work/pane" || fail "the menu lines are missing"
    # The bar in red on cyan, the rest white on blue.
    tmux_ capture-pane -p -e -t test >"$work/colours"
    grep 'MENU' "$work/colours" | grep -q '46m' || fail "the MENU bar is not on cyan"
    grep 'OPCION' "$work/colours" | grep -q '44m' || fail "the menu is not on blue"
    ;;
  formula)
    start_shell 100 40
    start_program
    title_to_menu
    enter_function
    wait_for "$patience" -F 'Su funcion es: Y = + 1.00Xⁿ + 2.00X²' || fail "the function line does not show Xⁿ and X²"
    ;;
  view)
    start_shell 100 40
    start_program
    title_to_menu
    start_view
    leave_view "the view does not go back to the menu"
    ;;
  graphics_texts_120x40 | graphics_texts_100x40)
    # In symbols the texts of the graphics are characters that can be read:
    # the frame's, the readout and the labels of the X crossings of x³ - 3x
    # (at -1.73, 0 and 1.73: labels -1, 0 and 1).
    size=${case_name#graphics_texts_}
    start_shell "${size%x*}" "${size#*x}"
    start_program CALCULO_SPEED=0
    title_to_menu
    type_line 1
    for coefficient in 0 0 1 0 -3 0; do type_line "$coefficient"; done
    type_line 2
    type_line 3
    wait_for "$patience" -F 'Ingrese la escala' || fail "option 3 asks for no scale"
    type_line 50
    wait_for "$patience" "$dotted_braille" || fail "no graphics in symbols after the scale"
    for text in 'Escala:50' 'Gráfica de la función' 'eje X' 'eje Y' 'Tangentes a cortes con X' 'Ptos. críticos'; do
      wait_for "$patience" -F "$text" || fail "'$text' cannot be read"
    done
    wait_for "$patience" -E ' -1 .* 0 .* 1( |$)' || fail "the crossing labels cannot be read"
    # The readout of the sweeps ("%lf"), at the left end of its row.
    grep -q -E '^ *-?[0-9]+\.[0-9]{6}' "$work/pane" || fail "the readout cannot be read"
    tmux_ send-keys -t test x
    wait_for "$patience" -F 'OPCION:' || fail "the view does not go back to the menu"
    ;;
  interrupt)
    start_shell 100 40
    start_program
    wait_for "$patience" -F 'Cargando...' && tmux_ send-keys -t test x
    sleep 0.3
    tmux_ send-keys -t test C-c
    expect_shell_back 130
    ;;
  failed_graphics)
    start_shell 100 40
    start_program CALCULO_GRAPHICS=off
    title_to_menu
    request_function_graph
    expect_terminal_back 1
    # What the program left on its screen stays in view, as on the PC.
    grep -q -F ' Error en modo grafico: ' "$work/pane" || fail "the message of the failed start is not shown"
    ;;
  option_seven)
    start_shell 100 40
    start_program
    title_to_menu
    type_line 7
    expect_shell_back 0
    ;;
  terminate_in_view)
    start_shell 100 40
    # Slowly, so that the view is still drawing when the signal comes.
    start_program CALCULO_SPEED=200
    title_to_menu
    request_function_graph
    # Graphics mode: the menu's text is gone.
    tenths=$((patience * 10))
    while capture; grep -q -F 'OPCION:' "$work/pane"; do
      tenths=$((tenths - 1))
      [ "$tenths" -gt 0 ] || fail "no graphics after the scale"
      sleep 0.1
    done
    kill -TERM "$(program_pid)"
    expect_shell_back 143
    ;;
  resize)
    start_shell 60 20
    start_program
    wait_for "$patience" -F 'Agrande la ventana a 80x25' || fail "no request for a larger window"
    [ "$(grep -c . "$work/pane")" -eq 1 ] || fail "the request is not a single line"
    tmux_ resize-window -t test -x 100 -y 40
    tenths=$((patience * 10))
    while capture; grep -q -F 'Agrande' "$work/pane"; do
      tenths=$((tenths - 1))
      [ "$tenths" -gt 0 ] || fail "the request stays after the resize"
      sleep 0.1
    done
    [ "$(tmux_ display-message -p -t test '#{alternate_on}')" = 1 ] || fail "the program did not go on"
    if grep -q -F 'Cargando...' "$work/pane"; then
      tmux_ send-keys -t test x
      wait_for "$patience" -F 'OPCION:' || fail "no menu after the resize"
    fi
    ;;
  stop_and_continue)
    start_shell 100 40
    start_program
    wait_for "$patience" -F 'Cargando...' || fail "no title screen"
    # Continued without a stop: nothing to take back, and the modes given
    # back at the end stay the shell's.
    kill -CONT "$(program_pid)"
    sleep 0.3
    # Stopped as SIGSTOP does, with no chance to give the terminal back; the
    # shell sets its own modes meanwhile, as a shell does for a stopped job.
    kill -STOP "$(program_pid)"
    stty -F "$(tmux_ display-message -p -t test '#{pane_tty}')" sane || fail "cannot set the pane's modes"
    kill -CONT "$(program_pid)"
    sleep 0.3
    # One key without Enter: only raw input passes it on.
    tmux_ send-keys -t test x
    wait_for "$patience" -F 'OPCION:' || fail "after SIGSTOP and SIGCONT a key does not reach the program"
    type_line 7
    expect_shell_back 0
    ;;
  stop_continue_bursts)
    # Bursts of stops and continues from outside, in several orders, on the
    # title screen and while a view draws: after the last continue the
    # program runs, with the terminal taken back (a stop whose continue came
    # while it was being handled must not stop it). Each burst ten times
    # over, five times, since a late stop needs the signals to cross.
    start_shell 100 40
    start_program CALCULO_SPEED=200
    wait_for "$patience" -F 'Cargando...' || fail "no title screen"
    pid=$(program_pid)
    program_state() { cut -d ' ' -f 3 "/proc/$pid/stat"; }
    for place in title view; do
      if [ "$place" = view ]; then
        title_to_menu
        start_view
      fi
      for burst in "TSTP CONT" "TSTP TSTP CONT" "CONT TSTP CONT" "TSTP CONT CONT" "STOP TSTP CONT"; do
        for trial in 1 2 3 4 5; do
          what="$place, ten times $burst, trial $trial"
          for _ in 1 2 3 4 5 6 7 8 9 10; do
            for signal in $burst; do kill -s "$signal" "$pid"; done
          done
          # A stop that comes late comes within a moment of the burst.
          for _ in 1 2 3 4 5; do
            sleep 0.1
            [ "$(program_state)" != T ] || fail "$what: stopped after the last continue"
          done
          tenths=$((patience * 10))
          until [ "$(tmux_ display-message -p -t test '#{alternate_on}')" = 1 ]; do
            tenths=$((tenths - 1))
            [ "$tenths" -gt 0 ] || { capture; fail "$what: the terminal was not taken back"; }
            sleep 0.1
          done
        done
      done
    done
    # The keys still reach the program: the view ends, the menu comes back.
    leave_view "after the bursts the keys do not reach the program"
    type_line 7
    expect_shell_back 0
    ;;
  suspend_and_quit_keys)
    start_shell 100 40
    start_program
    title_to_menu
    # Ctrl+Z stops the job as the terminal's own key does: the shell takes
    # the terminal back, and fg gives it to the program again.
    tmux_ send-keys -t test C-z
    tenths=$((patience * 10))
    until [ "$(tmux_ display-message -p -t test '#{alternate_on}')" = 0 ] &&
      [ "$(cut -d ' ' -f 3 "/proc/$(program_pid)/stat")" = T ]; do
      tenths=$((tenths - 1))
      [ "$tenths" -gt 0 ] || { capture; fail "Ctrl+Z does not stop the program and give the terminal back"; }
      sleep 0.1
    done
    tmux_ send-keys -t test fg Enter
    wait_for "$patience" -F 'OPCION:' || fail "after fg the program's screen does not come back"
    [ "$(tmux_ display-message -p -t test '#{alternate_on}')" = 1 ] || fail "after fg the alternate screen is off"
    # Ctrl+\ quits as SIGQUIT does, the terminal given back first.
    tmux_ send-keys -t test 'C-\'
    expect_shell_back 131
    ;;
  ending_signals)
    # Every signal whose default ends a program gives the terminal back
    # first and ends with its own status; a hang-up with the status of a
    # lost display.
    start_shell 100 40
    for entry in USR1:10 USR2:12 ALRM:14 XCPU:24 VTALRM:26 PROF:27 SYS:31 TRAP:5 PWR:30 HUP:1; do
      name=${entry%:*}
      # A clean screen for each, in the same shell.
      tmux_ send-keys -t test clear Enter
      tmux_ clear-history -t test
      tmux_ send-keys -t test "echo SHELL-\"\"BEFORE" Enter
      wait_for "$patience" -F "SHELL-BEFORE" || fail "the shell does not answer"
      start_program
      wait_for "$patience" -F 'Cargando...' || fail "SIG$name: no title screen"
      kill -s "$name" "$(program_pid)"
      if [ "$name" = HUP ]; then status=4; else status=$((128 + ${entry#*:})); fi
      expect_shell_back "$status"
    done
    ;;
  close_pane)
    # Closing the pane hangs the terminal up: the program ends with the
    # status of a lost display and leaves no process behind, as the pane's
    # own command on the title screen and as a job of the pane's shell while
    # a view draws. A survivor outlives the hang-up to say how it ended; the
    # program takes the hang-up as any program would.
    cat >"$work/survivor.sh" <<'EOF_SURVIVOR'
trap '' HUP
cut -d ' ' -f 6 "/proc/$$/stat" >"$1.session"
(trap - HUP; exec sh -c 'echo $$ >"$0"; exec env CALCULO_DISPLAY=terminal CALCULO_SPEED=200 "$@"' "$1.pid" "$2")
echo $? >"$1.status"
echo $$ >"$1.survivor"
EOF_SURVIVOR
    for place in command job; do
      run="sh $work/survivor.sh $work/$place $binary"
      if [ "$place" = command ]; then
        tmux_ new-session -d -s test -x 100 -y 40 "$run" || fail "tmux cannot start"
        wait_for "$patience" -F 'Cargando...' || fail "$place: no title screen"
      else
        start_shell 100 40
        tmux_ send-keys -t test "$run" Enter
        title_to_menu
        request_function_graph
        wait_for "$patience" "$dotted_braille" || fail "$place: no graphics after the scale"
      fi
      tmux_ kill-pane -t test
      tenths=$((patience * 10))
      while [ ! -s "$work/$place.survivor" ]; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "$place: the program does not end when its pane is closed"
        sleep 0.1
      done
      [ "$(cat "$work/$place.status")" = 4 ] || fail "$place: exit status $(cat "$work/$place.status"), not 4"
      # The survivor was the last of the pane's session (the pane's shell may
      # still wait, ended, for tmux to collect it).
      survivor=$(cat "$work/$place.survivor")
      tenths=$((patience * 10))
      while ps -o stat= -p "$survivor" | grep -q '^[^Z]'; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "$place: the survivor does not end"
        sleep 0.1
      done
      session=$(cat "$work/$place.session")
      stray=$(ps -e -o sid=,stat=,pid=,args= | awk -v session="$session" '$1 == session && $2 !~ /^Z/')
      [ -z "$stray" ] || fail "$place: processes left in the pane's session: $stray"
    done
    ;;
  dumb_terminal)
    start_shell 100 40
    for setting in "TERM=dumb" "-u TERM"; do
      rm -f "$work/status"
      tmux_ send-keys -t test "env $setting CALCULO_DISPLAY=terminal $binary 2>$work/errors; echo \$? >$work/status" Enter
      tenths=$((patience * 10))
      while [ ! -s "$work/status" ]; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "$setting: the program does not end"
        sleep 0.1
      done
      [ "$(cat "$work/status")" = 2 ] || fail "$setting: exit status $(cat "$work/status"), not 2"
      grep -q 'la terminal tiene que aceptar secuencias de escape' "$work/errors" ||
        fail "$setting: no clear message: $(cat "$work/errors")"
    done
    ;;
  palette_colours)
    # Three panes side by side: one whose palette holds the PC's colours in
    # the ANSI order, one with xterm's, one that answers nothing (tmux
    # answers for the entries set, the first eight). Each cell of the menu
    # and of option 5's drawing shows the same colours in all three, the
    # indexed ones read through the pane's palette.
    pc_colours="000000 aa0000 00aa00 aa5500 0000aa aa00aa 00aaaa aaaaaa 555555 ff5555 55ff55 ffff55 5555ff ff55ff 55ffff ffffff"
    xterm_colours="000000 cd0000 00cd00 cdcd00 0000ee cd00cd 00cdcd e5e5e5 7f7f7f ff0000 00ff00 ffff00 5c5cff ff00ff 00ffff ffffff"
    panes="pc xterm plain"
    for pane in $panes; do
      tmux_ new-session -d -s "$pane" -x 100 -y 40 "sleep 600" || fail "tmux cannot start"
      case $pane in pc) colours=$pc_colours ;; xterm) colours=$xterm_colours ;; *) colours="" ;; esac
      entry=0
      for colour in $colours; do
        tmux_ set -w -t "$pane" "pane-colours[$entry]" "#$colour"
        entry=$((entry + 1))
      done
      tmux_ respawn-pane -k -t "$pane" \
        "env TERM=xterm-256color CALCULO_DISPLAY=terminal CALCULO_SPEED=0 $binary; sleep 600"
    done
    # decoded PANE COLOURS...: a line "row foreground background byte" for
    # each byte of the pane's characters, every colour as R;G;B.
    decoded() {
      pane=$1
      shift
      LC_ALL=C awk -v palette="$*" '
        BEGIN {
          esc = sprintf("%c", 27)
          count = split(palette, entries, " ")
          for (i = 1; i <= count; i++) {
            hex = entries[i]
            rgb[i - 1] = sprintf("%d;%d;%d", hexvalue(substr(hex, 1, 2)), hexvalue(substr(hex, 3, 2)), hexvalue(substr(hex, 5, 2)))
          }
          fg = "default"; bg = "default"
        }
        function hexvalue(h) { return index("0123456789abcdef", substr(h, 1, 1)) * 16 + index("0123456789abcdef", substr(h, 2, 1)) - 17 }
        function entry(n) { return (n in rgb) ? rgb[n] : "entry" n }
        function rendition(text,   count, f, i, c) {
          count = split(text, f, ";")
          if (count == 0) { fg = "default"; bg = "default" }
          for (i = 1; i <= count; i++) {
            c = f[i] + 0
            if (c == 0) { fg = "default"; bg = "default" }
            else if ((c == 38 || c == 48) && f[i + 1] == 2) { v = f[i + 2] ";" f[i + 3] ";" f[i + 4]; if (c == 38) fg = v; else bg = v; i += 4 }
            else if ((c == 38 || c == 48) && f[i + 1] == 5) { v = entry(f[i + 2] + 0); if (c == 38) fg = v; else bg = v; i += 2 }
            else if (c >= 30 && c <= 37) fg = entry(c - 30)
            else if (c >= 90 && c <= 97) fg = entry(c - 82)
            else if (c >= 40 && c <= 47) bg = entry(c - 40)
            else if (c >= 100 && c <= 107) bg = entry(c - 92)
            else if (c == 39) fg = "default"
            else if (c == 49) bg = "default"
            else print "attribute", c
          }
        }
        {
          line = $0
          while (length(line) > 0) {
            if (substr(line, 1, 1) == esc) {
              end = match(substr(line, 3), /[@-~]/) + 2
              if (substr(line, end, 1) == "m") rendition(substr(line, 3, end - 3))
              line = substr(line, end + 1)
            } else {
              print NR, fg, bg, substr(line, 1, 1)
              line = substr(line, 2)
            }
          }
        }' "$work/$pane.cells"
    }
    compare_panes() {  # compare_panes WHAT
      for pane in $panes; do settled "$pane" -e -N; done
      decoded pc $pc_colours >"$work/pc.decoded"
      decoded xterm $xterm_colours >"$work/xterm.decoded"
      decoded plain >"$work/plain.decoded"
      [ "$(wc -l <"$work/plain.decoded")" -ge 2000 ] || fail "$1: the pane shows too little"
      cmp -s "$work/pc.decoded" "$work/plain.decoded" || fail "$1: the colours differ under the PC's palette"
      cmp -s "$work/xterm.decoded" "$work/plain.decoded" || fail "$1: the colours differ under xterm's palette"
    }
    for pane in $panes; do pane_shows "$pane" 'Cargando...'; tmux_ send-keys -t "$pane" x; done
    for pane in $panes; do pane_shows "$pane" 'OPCION:'; done
    compare_panes "the menu"
    # Read through the palette, not as sent: the PC's pane has the blue of
    # the menu as an index, the plain one as 24 bits.
    grep -q "$(printf '\033')\[44m" "$work/pc.cells" || fail "the PC's palette did not give the menu's blue as an index"
    grep -q '48;2;0;0;170m' "$work/plain.cells" || fail "the plain pane's blue is not 24-bit"
    for pane in $panes; do
      tmux_ send-keys -t "$pane" 1 Enter
      for coefficient in 0 0 1 0 -3 0; do tmux_ send-keys -t "$pane" -- "$coefficient" Enter; done
      tmux_ send-keys -t "$pane" 2 Enter 5 Enter
    done
    for pane in $panes; do pane_shows "$pane" 'Ingrese la escala'; tmux_ send-keys -t "$pane" 5 0 Enter; done
    for pane in $panes; do
      tenths=$((patience * 10))
      until tmux_ capture-pane -p -t "$pane" | grep -q "$dotted_braille"; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "$pane: no graphics after the scale"
        sleep 0.1
      done
    done
    compare_panes "option 5's drawing"
    ;;
  control_strings)
    # DCS, APC, PM and SOS strings from the terminal, ended by ST or BEL,
    # are no keys: not on the title screen, which any key ends, nor at a
    # prompt, nor while a view draws, where a key cuts the drawing short.
    # Two panes draw option 3 on x^3 - 3x; one is sent the strings all
    # along, and both must end showing the same.
    hex() { printf "$1" | od -An -tx1; }
    # shellcheck disable=SC2046 # the bytes are words of their own
    strings_to() {
      for string in '\033P1$r0m\033\\' '\033_Gi=1;OK\033\\' '\033^note\007' '\033Xtext\033\\' \
        "\\033P$(printf '%0300d' 0)\\007"; do
        tmux_ send-keys -t "$1" -H $(hex "$string")
      done
    }
    for pane in sent quiet; do
      tmux_ new-session -d -s "$pane" -x 100 -y 40 \
        "env CALCULO_DISPLAY=terminal CALCULO_SPEED=2000 $binary; sleep 600" || fail "tmux cannot start"
    done
    pane_shows sent 'Cargando...'
    strings_to sent
    sleep 1
    tmux_ capture-pane -p -t sent >"$work/pane"
    grep -q -F 'Cargando...' "$work/pane" || fail "a string ended the title screen as a key would"
    for pane in sent quiet; do
      tmux_ send-keys -t "$pane" x
      pane_shows "$pane" 'OPCION:'
      tmux_ send-keys -t "$pane" 1 Enter
      pane_shows "$pane" 'Ingrese a?:'
    done
    strings_to sent
    tmux_ send-keys -t sent 0 Enter
    pane_shows sent 'Ingrese b?:'
    grep -q 'Ingrese a?: 0 *$' "$work/pane" || fail "the strings were typed at the prompt"
    tmux_ send-keys -t quiet 0 Enter
    for pane in sent quiet; do
      for coefficient in 0 1 0 -3 0; do tmux_ send-keys -t "$pane" -- "$coefficient" Enter; done
      pane_shows "$pane" 'Su funcion es'
    done
    for pane in sent quiet; do
      tmux_ send-keys -t "$pane" 2 Enter 3 Enter
      pane_shows "$pane" 'Ingrese la escala'
      tmux_ send-keys -t "$pane" 5 0 Enter
    done
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      strings_to sent
      sleep 0.2
    done
    settled sent
    settled quiet
    cp "$work/sent.cells" "$work/pane"
    grep -q "$dotted_braille" "$work/pane" || fail "no graphics after the scale"
    cmp -s "$work/sent.cells" "$work/quiet.cells" || fail "the strings cut the drawing short"
    tmux_ send-keys -t sent x
    pane_shows sent 'OPCION:'
    grep -q 'OPCION: *$' "$work/pane" || fail "the strings reached the menu as keys"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS: $case_name"
exit 0

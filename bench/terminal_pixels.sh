#!/bin/sh
# The bytes the terminal display sends for one drawing with each pixel
# protocol (kitty, sixels, iTerm2) at 100x40 and 200x60, through
# bench/terminal_cpu.sh (option 5 on x^3 - 3x at scale 50 in a tmux pane),
# for each program given in turn, side by side in one run. A detached tmux
# 3.3 pane says its cells are 16x32 pixels, so sixels there are the picture
# at twice its size; BM_PixelDrawing in build/bench/calculo_terminal_bench
# measures the frames in-process, on cells of 8x16.
#
#   bench/terminal_pixels.sh CALCULO...
set -eu
[ $# -gt 0 ] || set -- build/calculo
here=$(dirname "$0")
number=0
for calculo in "$@"; do
  number=$((number + 1))
  echo "program $number: $calculo"
done
printf '%-10s %-8s' protocol pane
number=0
for calculo in "$@"; do
  number=$((number + 1))
  printf ' %16s' "program $number"
done
printf '\n'
for protocol in kitty sixels iterm2; do
  case $protocol in
    kitty) term=xterm-kitty settings= ;;
    sixels) term=foot settings= ;;
    iterm2) term=xterm-256color settings=TERM_PROGRAM=iTerm.app ;;
  esac
  for size in "100 40" "200 60"; do
    printf '%-10s %-8s' "$protocol" "$(echo "$size" | tr ' ' x)"
    for calculo in "$@"; do
      # shellcheck disable=SC2086 # the size is two words, the settings none or one
      bytes=$(sh "$here/terminal_cpu.sh" "$calculo" $size "$term" $settings | sed -n 's/^the drawing sent \([0-9]*\) bytes.*/\1/p')
      printf ' %16s' "$bytes"
    done
    printf '\n'
  done
done

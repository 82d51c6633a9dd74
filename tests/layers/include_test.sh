#!/bin/sh
# Each layer's include tree holds only the layers below it: an upward
# include (a display header in the program, the program in a display, a
# display in the PC, the menu loop in a screen or a view) does not
# compile. Inside the program, console/ and graphs/ stand side by side on
# calculus/, and the menu loop over them.
#   include_test.sh COMPILER BUILD_DIR
set -u
compiler=$1
trees="$2/sees"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check TARGET HEADER builds|refused
check() {
  printf '#include "%s"\n' "$2" >"$work/probe.cpp"
  if "$compiler" -std=c++20 -fsyntax-only -I "$trees/$1" "$work/probe.cpp" 2>"$work/errors"; then
    outcome=builds
  else
    outcome=refused
  fi
  if [ "$outcome" != "$3" ]; then
    echo "FAIL: $1 including $2 $outcome, expected $3"
    cat "$work/errors"
    failures=$((failures + 1))
  fi
}

check calculo_calculus calculus/polynomial.h builds
check calculo_calculus platform/pc/console.h refused
check calculo_calculus console/coefficients.h refused
check calculo_calculus graphs/views.h refused
check calculo_calculus app/menu_loop.h refused
check calculo_console calculus/program_state.h builds
check calculo_console platform/pc/console.h builds
check calculo_console graphs/views.h refused
check calculo_console app/menu_loop.h refused
check calculo_console app/commands/commands.h refused
check calculo_graphs calculus/polynomial.h builds
check calculo_graphs platform/pc/graphics.h builds
check calculo_graphs console/coefficients.h refused
check calculo_graphs app/menu_loop.h refused
check calculo_graphs app/commands/commands.h refused
check calculo_program console/information_page.h builds
check calculo_program graphs/views.h builds
check calculo_program app/menu_loop.h builds
check calculo_program app/commands/commands.h refused
check calculo_program platform/pc/console.h builds
check calculo_program platform/pc/graphics.h builds
check calculo_program platform/headless/headless.h refused
check calculo_program platform/window/window.h refused
check calculo_program platform/terminal/terminal.h refused
check calculo_program platform/shared/png_writer.h refused
check calculo_program platform/select/open_display.h refused
check calculo_commands graphs/views.h builds
check calculo_commands platform/shared/png_writer.h builds
check calculo_commands platform/headless/headless.h refused
check calculo_commands platform/window/window.h refused
check calculo_commands platform/select/open_display.h refused
check calculo_commands platform/pdf/handout_document.h builds
check calculo_view_pictures graphs/views.h builds
check calculo_view_pictures console/coefficients.h builds
check calculo_view_pictures app/commands/polynomial_points.h builds
check calculo_view_pictures app/menu_loop.h refused
check calculo_view_pictures platform/shared/rows_in_id_order.h builds
check calculo_view_pictures platform/shared/png_writer.h refused
check calculo_view_pictures platform/headless/headless.h refused
check calculo_pdf platform/pdf/handout_document.h builds
check calculo_pdf platform/pc/model.h builds
check calculo_pdf app/commands/commands.h refused
check calculo_pdf platform/shared/staged_file.h refused
check calculo_exact_objects app/exact/exact_roots.h builds
check calculo_exact_objects app/commands/commands.h refused
check calculo_exact_objects platform/pc/utf8.h builds
check calculo_exact_objects platform/pc/model.h refused
check calculo_commands app/exact/exact_roots.h builds
check calculo_pc_objects platform/pc/model.h builds
check calculo_pc_objects calculus/program_state.h refused
check calculo_pc_objects platform/shared/pace.h refused
check calculo_pc_objects platform/headless/headless.h refused
check calculo_shared platform/pc/model.h builds
check calculo_shared graphs/views.h refused
check calculo_headless platform/shared/png_writer.h builds
check calculo_headless calculus/program_state.h refused
check calculo_headless platform/window/window.h refused
check calculo_window_objects platform/shared/clock.h builds
check calculo_window_objects calculus/program_state.h refused
check calculo_window_objects console/coefficients.h refused
check calculo_window_objects platform/terminal/terminal.h refused
check calculo_terminal_objects graphs/views.h refused
check calculo_terminal_objects platform/headless/headless.h refused
check calculo_select platform/window/window.h refused
check calculo_select app/menu_loop.h refused

[ "$failures" -eq 0 ] || exit 1
echo "every layer sees only what lies below it"

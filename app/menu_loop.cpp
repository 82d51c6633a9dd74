// The start, the title screen, the menu loop with its dispatch, and the end.
#include "app/menu_loop.h"

#include "console/coefficients.h"
#include "console/formula_lines.h"
#include "console/information_page.h"
#include "console/key_wait.h"
#include "graphs/views.h"
#include "platform/pc/console.h"
#include "platform/pc/utf8.h"

namespace calculo {

namespace {

// ---- title screen ----------------------------------------------------------

// The column that centres a text on the 80 columns, rounded down.
constexpr int centred_column(const char* text) { return (80 - platform::utf8_character_count(text)) / 2; }

constexpr const char* kInstitutionLine = "Curso de Introducción al Cálculo";
constexpr const char* kSubjectTitle = "Cálculo Diferencial";
constexpr const char* kFirstAuthorLine = "Programa de enseñanza";
constexpr const char* kSecondAuthorLine = "Versión libre";
constexpr const char* kClassLine = "Primer curso";
constexpr const char* kYearLine = "2026";
constexpr const char* kRightsLine = "Software libre, bajo licencia MIT.";

static_assert(centred_column(kSubjectTitle) == 30);

void write_centred(int row, const char* text) {
  pc::gotoxy(centred_column(text), row);
  pc::cprintf("%s", text);
}

void show_title_screen() {
  pc::textcolor(15);
  pc::textbackground(9);
  pc::clrscr();
  write_centred(3, kInstitutionLine);
  write_centred(7, kSubjectTitle);
  write_centred(11, kFirstAuthorLine);
  write_centred(12, kSecondAuthorLine);
  write_centred(15, kClassLine);
  write_centred(19, kYearLine);
  write_centred(23, kRightsLine);
  pc::gotoxy(1, 25);
  pc::cprintf("Cargando...");
  wait_for_key();
}

// ---- menu ------------------------------------------------------------------

void draw_menu() {
  pc::gotoxy(10, 2);
  pc::printf("Este Programa Calcula la derivada de una funcion de tipo");
  pc::gotoxy(17, 4);
  pc::printf("Y =  aXexp5 + bXexp4 + cXⁿ + dX² + eX + f");
  pc::gotoxy(25, 6);
  pc::textbackground(3);
  pc::textcolor(4);
  pc::cprintf("           MENU            ");
  pc::textcolor(15);
  pc::textbackground(9);
  pc::gotoxy(25, 7);
  pc::printf("1) Ingreso de coeficientes");
  pc::gotoxy(25, 8);
  pc::printf("2) Derivar");
  pc::gotoxy(25, 9);
  pc::printf("3) Ver grafica de la funcion");
  pc::gotoxy(25, 10);
  pc::printf("4) Ver grafica de la derivada");
  pc::gotoxy(25, 11);
  pc::printf("5) Ver las dos graficas a la vez");
  pc::gotoxy(25, 12);
  pc::printf("6) Informacion General...");
  pc::gotoxy(25, 13);
  pc::printf("7) Salir...");
  pc::gotoxy(25, 15);
  pc::printf("OPCION: ");
}

// Reads the option until it is a whole number from 1 to 7. A line that holds
// no number, or a number beyond the 16-bit range, is thrown away and asked
// again like any option outside 1 to 7; what follows a number on its line
// stays for the next reading.
void read_option(ProgramState& state) {
  for (;;) {
    pc::gotoxy(33, 15);
    pc::printf("                   ");
    pc::gotoxy(33, 15);
    const int converted = pc::scanf("%d", &state.indi);
    if (converted == 0 || pc::scanf_out_of_range()) {
      pc::discard_pending_input();
      continue;
    }
    if (state.indi >= 1 && state.indi <= 7) return;
  }
}

void refuse(const char* message) {
  pc::gotoxy(10, 18);
  pc::printf("%s", message);
  wait_for_key();
}

CoefficientsListener coefficients_listener = nullptr;

// The options are tested one after another against the same indi, so that
// exactly one of them runs.
void carry_out_option(ProgramState& state) {
  if (state.indi == 1) {
    enter_coefficients(state);
    if (coefficients_listener) coefficients_listener(state);
  }
  if (state.indi == 2) {
    if (state.ingresado != 0) {
      differentiate(state);
    } else {
      refuse("Todavia no a ingresado coeficientes...");
    }
  }
  if (state.indi == 3) {
    if (state.ingresado != 0 && state.derivado != 0) {
      show_function_graph(state);
    } else {
      refuse("Todavia no a ingresado coeficientes o no a derivado la función...");
    }
  }
  if (state.indi == 4) {
    if (state.derivado != 0) {
      show_derivative_graph(state);
    } else {
      refuse("Todavia no a derivado ninguna funcion...");
    }
  }
  if (state.indi == 5) {
    if (state.ingresado != 0 && state.derivado != 0) {
      show_combined_graph(state);
    } else {
      refuse("Todavia no a ingresado coeficientes o no a derivado la función...");
    }
  }
  if (state.indi == 6) {
    const int key = show_information_page(state);
    if (key == 'G' || key == 'g') show_information_graphics(state);
  }
}

}  // namespace

// ---- the run ---------------------------------------------------------------

void listen_for_coefficients(CoefficientsListener listener) { coefficients_listener = listener; }

void run_program(ProgramState& state) {
  state.indi = 0;
  state.ingresado = 0;
  state.derivado = 0;

  show_title_screen();

  do {
    pc::clrscr();
    show_formula_lines(state);
    draw_menu();
    read_option(state);
    carry_out_option(state);
  } while (state.indi != 7);

  pc::textcolor(7);
  pc::textbackground(0);
  pc::clrscr();
}

}  // namespace calculo

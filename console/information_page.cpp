// Option 6: the page of theory.
#include "console/information_page.h"

#include "console/key_wait.h"
#include "platform/pc/console.h"

namespace calculo {

int show_information_page(ProgramState& state) {
  pc::clrscr();

  pc::textcolor(14);
  pc::textbackground(11);
  pc::cprintf("              INFORMACION GENERAL ACERCA DE FUNCIONES Y DERIVADAS               ");
  pc::textbackground(1);
  pc::textcolor(15);

  // Each piece starts with its line feeds, so the texts land on rows 3 to 24.
  pc::printf("\n -La derivada es una funcion algebraica que nos provee la pendiente de la");
  pc::printf("\n  recta tangente a la funcion, en cualquier punto determinado de su dominio");
  pc::printf("\n\n -La segunda derivada es una funcion que nos indica la concavidad de la");
  pc::printf("\n  funcion en un punto determinado, entendiendose por convexa y concava.");
  pc::printf("\n\n -La derivada de una funcion es positiva si la funcion es creciente.");
  pc::printf("\n\n -La derivada es negativa si una funcion es decreciente.");
  pc::printf("\n\n -Si la derivada es 0, es decir cruza con el eje x en su grafica, en la");
  pc::printf("\n  funcion se produce un MAXIMO o un MINIMO, maximo si la segunda derivada");
  pc::printf("\n  es menor que cero, y minimo si la segunda derivada es mayor que 0.");
  pc::printf("\n\n -Si la segunda derivada es positiva, nos indica que la funcion en ese");
  pc::printf("\n  punto es convexa.");
  pc::printf("\n\n -Si la pendiente de la derivada es 0, es decir la segunda derivada es 0,");
  pc::printf("\n  en ese valor de X la funcion realiza un cambio de concavidad");
  pc::printf("\n\n -Si la segunda derivada es negativa, nos indica que la funcion en ese");
  pc::printf("\n  punto es concava.");

  // cprintf's line feed keeps the column: the prompt fills row 25 but for
  // its last cell, so the screen does not scroll.
  pc::textcolor(14);
  pc::textbackground(11);
  pc::gotoxy(1, 24);
  pc::cprintf("\n              Si desea ver graficas de informacion presione 'G'...             ");
  pc::textbackground(1);
  pc::textcolor(15);

  state.indi2 = static_cast<std::int16_t>(wait_for_key());
  return state.indi2;
}

}  // namespace calculo

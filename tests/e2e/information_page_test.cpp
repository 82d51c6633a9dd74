// Option 6: the page of theory and the key read on it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/calculo_runner.h"
#include "tests/e2e/menu_screen.h"

namespace {

using e2e::padded_row;

// Holds the expected text of the theory page, row by row, and checks the page and the ways out of
// it. The first test compares all 25 rows and every cell's colours in three menu states, since the
// page must not depend on what was entered. The other two leave the page with an ordinary key or
// through the graphics of G, and expect the menu back. Rows without text fall to the default case
// and must be blank.
std::string page_row(int row) {
  switch (row) {
    case 1: return "              INFORMACION GENERAL ACERCA DE FUNCIONES Y DERIVADAS               ";
    case 3: return padded_row(1, " -La derivada es una funcion algebraica que nos provee la pendiente de la");
    case 4: return padded_row(1, "  recta tangente a la funcion, en cualquier punto determinado de su dominio");
    case 6: return padded_row(1, " -La segunda derivada es una funcion que nos indica la concavidad de la");
    case 7: return padded_row(1, "  funcion en un punto determinado, entendiendose por convexa y concava.");
    case 9: return padded_row(1, " -La derivada de una funcion es positiva si la funcion es creciente.");
    case 11: return padded_row(1, " -La derivada es negativa si una funcion es decreciente.");
    case 13: return padded_row(1, " -Si la derivada es 0, es decir cruza con el eje x en su grafica, en la");
    case 14: return padded_row(1, "  funcion se produce un MAXIMO o un MINIMO, maximo si la segunda derivada");
    case 15: return padded_row(1, "  es menor que cero, y minimo si la segunda derivada es mayor que 0.");
    case 17: return padded_row(1, " -Si la segunda derivada es positiva, nos indica que la funcion en ese");
    case 18: return padded_row(1, "  punto es convexa.");
    case 20: return padded_row(1, " -Si la pendiente de la derivada es 0, es decir la segunda derivada es 0,");
    case 21: return padded_row(1, "  en ese valor de X la funcion realiza un cambio de concavidad");
    case 23: return padded_row(1, " -Si la segunda derivada es negativa, nos indica que la funcion en ese");
    case 24: return padded_row(1, "  punto es concava.");
    case 25: return padded_row(1, "              Si desea ver graficas de informacion presione 'G'...             ");
    default: return padded_row(1);
  }
}

TEST(InformationPage, SameRowsAndColoursWhateverWasEntered) {
  // The three states are nothing entered, coefficients entered, and coefficients entered and then
  // derived.
  for (const std::string& keys : {std::string(), std::string("1\n1 2 3 4 5 6\n"), std::string("1\n0 0 0 0 0 1\n2\n")}) {
    SCOPED_TRACE(keys);
    // The snapshot is taken while the page waits; k then leaves it and 7 ends the program, which
    // gives status 0.
    const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + keys + "6\n{snap page}k7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen page = e2e::read_text(run, "page");
    ASSERT_TRUE(page.ok());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(page.row(row), page_row(row)) << "row " << row;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // The text of row 25 is 79 cells long, and padded_row adds the last blank. The bar
        // therefore stops at column 79: there the colours are 14 on 3, while column 80, where the
        // cursor rests, keeps 15 on 1.
        const bool bar = row == 1 || (row == 25 && column <= 79);
        EXPECT_EQ(page.background(column, row), bar ? 3 : 1) << column << "," << row;
        EXPECT_EQ(page.foreground(column, row), bar ? 14 : 15) << column << "," << row;
      }
    }
    EXPECT_EQ(page.cursor_column, 80);
    EXPECT_EQ(page.cursor_row, 25);
  }
}

TEST(InformationPage, AnyKeyButGReturnsStraightToTheMenu) {
  // Home and F1 have no character; their second codes must not reach the
  // option field (Home's is the code of G).
  for (const char* key : {"{enter}", "{esc}", "x", "h", " ", "{home}", "{f1}", "{up}"}) {
    SCOPED_TRACE(key);
    // No key stands between the tested one and the snapshot, so that key alone must bring the menu
    // back.
    const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "6\n" + key + "{snap back}7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen back = e2e::read_text(run, "back");
    ASSERT_TRUE(back.ok());
    e2e::expect_menu_waiting(back);
    // On the page this cell belongs to the bar, with background 3; finding 1 shows that the bar's
    // colour is gone.
    EXPECT_EQ(back.background(1, 1), 1);
  }
}

TEST(InformationPage, AfterTheGraphicsOfGTheMenuComesBack) {
  // Enter closes the information graphics; at the menu it is a blank line.
  for (const char* key : {"G", "g"}) {
    SCOPED_TRACE(key);
    const e2e::Run run = e2e::run_calculo(e2e::kPastTitle + "6\n" + key + "{enter}{snap back}7\n");
    EXPECT_EQ(run.status, 0);
    const e2e::TextScreen back = e2e::read_text(run, "back");
    ASSERT_TRUE(back.ok());
    // Compares rows 1 to 15 with an empty option field; unlike expect_menu_waiting, it asks
    // nothing of the cursor or of rows 16 to 21.
    e2e::expect_menu_rows(back);
    EXPECT_EQ(back.background(1, 1), 1);
    // The page's prompt stood on this row, which the menu helper does not look at.
    EXPECT_EQ(back.row(25), padded_row(1));
  }
}

}  // namespace

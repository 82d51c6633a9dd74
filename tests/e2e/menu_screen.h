// What the menu screen shows, for the front end's end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/calculo_runner.h"

namespace e2e {

// Any key leaves the title screen.
inline const std::string kPastTitle = "x";

// A row of 80 cells holding text (UTF-8) from column on, blanks elsewhere.
inline std::string padded_row(int column, const std::string& text = "") {
  int characters = 0;
  for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
  return std::string(column - 1, ' ') + text + std::string(80 - (column - 1) - characters, ' ');
}

inline const std::string kRefusedNotEntered = "Todavia no a ingresado coeficientes...";
inline const std::string kRefusedNotDerived = "Todavia no a ingresado coeficientes o no a derivado la función...";
inline const std::string kRefusedNoDerivative = "Todavia no a derivado ninguna funcion...";

// The rows of the menu that every pass draws.
inline std::string menu_row(int row) {
  switch (row) {
    case 2: return padded_row(10, "Este Programa Calcula la derivada de una funcion de tipo");
    case 4: return padded_row(17, "Y =  aXexp5 + bXexp4 + cXⁿ + dX² + eX + f");
    case 6: return padded_row(25, "           MENU            ");
    case 7: return padded_row(25, "1) Ingreso de coeficientes");
    case 8: return padded_row(25, "2) Derivar");
    case 9: return padded_row(25, "3) Ver grafica de la funcion");
    case 10: return padded_row(25, "4) Ver grafica de la derivada");
    case 11: return padded_row(25, "5) Ver las dos graficas a la vez");
    case 12: return padded_row(25, "6) Informacion General...");
    case 13: return padded_row(25, "7) Salir...");
    case 15: return padded_row(25, "OPCION: ");
    default: return padded_row(1);
  }
}

// Rows 1 to 15 are the menu, with what was typed in the option field.
inline void expect_menu_rows(const TextScreen& screen, const std::string& option = "") {
  for (int row = 1; row <= 14; ++row) EXPECT_EQ(screen.row(row), menu_row(row)) << "row " << row;
  EXPECT_EQ(screen.row(15), padded_row(25, "OPCION: " + option));
}

// The menu waits for a fresh option: rows 16 to 21 empty, cursor in the field.
inline void expect_menu_waiting(const TextScreen& screen) {
  expect_menu_rows(screen);
  for (int row = 16; row <= 21; ++row) EXPECT_EQ(screen.row(row), padded_row(1)) << "row " << row;
  EXPECT_EQ(screen.cursor_column, 33);
  EXPECT_EQ(screen.cursor_row, 15);
}

}  // namespace e2e

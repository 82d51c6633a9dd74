// The graph views in-process: the scale prompt, each view's fixed drawing,
// the number labels, where the annotation lines start, and the curve guard.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calculus/program_state.h"
#include "graphs/view_frame.h"
#include "graphs/views.h"
#include "platform/pc/console.h"
#include "platform/pc/graphics.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/model.h"
#include "platform/pc/reset.h"
#include "platform/pc/text_over_graphics.h"

namespace {

using calculo::ProgramState;
using platform::model;
constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

using Drawing = void (*)(ProgramState&);

struct Image {
  std::vector<std::uint8_t> pixels;
  int at(int x, int y) const { return pixels[y * kWidth + x]; }
  int count(int x0, int y0, int x1, int y1, int color) const {
    int found = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) found += at(x, y) == color;
    }
    return found;
  }
};

Image screen() {
  Image image{std::vector<std::uint8_t>(kWidth * kHeight)};
  std::memcpy(image.pixels.data(), model().pixels, image.pixels.size());
  return image;
}

void clear_screen() { std::memset(model().pixels, 0, sizeof model().pixels); }

// The pixels a text of that colour sets on an otherwise black screen.
Image text_alone(int x, int y, int color, const char* text) {
  clear_screen();
  pc::setcolor(color);
  pc::outtextxy(x, y, text);
  return screen();
}

::testing::AssertionResult same_block(const Image& actual, const Image& expected, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (actual.at(x, y) != expected.at(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << actual.at(x, y) << ", expected " << expected.at(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class GraphViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("CALCULO_GRAPHICS");
    platform::reset_pc();
    state = ProgramState{};
    state.ingresado = 1;
    state.derivado = 1;
  }
  void TearDown() override { pc::closegraph(); }

  // The function's coefficients a..f and the derivative's ad..ed, as given.
  void set_function(float a, float b, float c, float d, float e, float f) {
    state.a = a, state.b = b, state.c = c, state.d = d, state.e = e, state.f = f;
  }
  void set_derivative(float ad, float bd, float cd, float dd, float ed) {
    state.ad = ad, state.bd = bd, state.cd = cd, state.dd = dd, state.ed = ed;
  }
  Image draw(Drawing drawing, int scale) {
    state.esc = static_cast<std::int16_t>(scale);
    pc::itoa(state.esc, state.escala, 10);
    calculo::start_graphics(state);
    drawing(state);
    return screen();
  }

  ProgramState state;
};

// ---- scale prompt ------------------------------------------------------------

TEST_F(GraphViewTest, ScalePromptAsksAgainUntilAWholeNumberFromOneTo32767) {
  struct Case {
    const char* typed;
    int scale;
  };
  const Case cases[] = {
      {"25\r", 25},
      {"1\r", 1},
      {"0\r-5\r25\r", 25},
      {"abc\r40000\r32768\r32767\r", 32767},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r7\r", 7},
  };
  for (const Case& c : cases) {
    platform::reset_pc();
    pc::textcolor(15);
    pc::textbackground(1);
    pc::clrscr();
    for (const char* key = c.typed; *key; ++key) platform::push_key(*key);
    calculo::ask_scale(state);
    EXPECT_EQ(state.esc, c.scale) << c.typed;
    EXPECT_EQ(std::string(state.escala), std::to_string(c.scale)) << c.typed;
    std::string row18;
    for (int column = 1; column <= 80; ++column) row18 += static_cast<char>(model().cells[17][column - 1].character);
    const std::string shown = "Ingrese la escala(%): " + std::to_string(c.scale);
    EXPECT_EQ(row18.substr(9, shown.size()), shown) << c.typed;
    EXPECT_EQ(row18.find_first_not_of(' ', 9 + shown.size()), std::string::npos) << c.typed << ": " << row18;
    for (int row = 19; row <= 21; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(model().cells[row - 1][column - 1].character, ' ') << c.typed << " row " << row;
      }
    }
  }
}

// ---- the fixed drawing of each view ------------------------------------------

struct Item {
  int color;
  int x1, y1, x2, y2;  // a line, or the text's corner in x1, y1
  const char* text;    // null for a line
};

void draw_items(const std::vector<Item>& items) {
  clear_screen();
  for (const Item& item : items) {
    pc::setcolor(item.color);
    if (item.text) {
      pc::outtextxy(item.x1, item.y1, item.text);
    } else {
      pc::line(item.x1, item.y1, item.x2, item.y2);
    }
  }
}

// With a key already waiting every annotation sweep ends at its first test,
// and with values beyond +-500 no curve segment is drawn: what remains is
// each view's fixed drawing, and the key has been taken once.
TEST_F(GraphViewTest, EachViewDrawsItsFrameAxesAndLegendInOrder) {
  struct Case {
    const char* view;
    Drawing drawing;
    std::vector<Item> items;
  };
  const std::vector<Case> cases = {
      {"function",
       calculo::draw_function_graph,
       {{14, 600, 260, 0, 0, "eje X"},
        {14, 270, 10, 0, 0, "eje Y"},
        {3, 0, 0, 0, 0, "Gráfica de la función"},
        {2, 323, 253, 0, 0, "0"},
        {9, 0, 470, 0, 0, "Escala:"},
        {9, 56, 470, 0, 0, "25"},
        {8, 0, 250, 640, 250, nullptr},
        {8, 320, 0, 320, 480, nullptr},
        {1, 620, 474, 640, 474, nullptr},
        {8, 424, 470, 0, 0, "Tangentes a cortes con X"},
        {4, 620, 463, 640, 463, nullptr},
        {8, 505, 459, 0, 0, "Ptos. críticos"}}},
      {"derivative",
       calculo::draw_derivative_graph,
       {{8, 0, 250, 640, 250, nullptr},
        {8, 320, 0, 320, 480, nullptr},
        {14, 600, 260, 0, 0, "eje X"},
        {14, 270, 10, 0, 0, "eje Y"},
        {3, 0, 0, 0, 0, "Gráfica de la derivada"},
        {2, 323, 253, 0, 0, "0"},
        {9, 0, 470, 0, 0, "Escala:"},
        {9, 56, 470, 0, 0, "25"},
        {4, 620, 474, 640, 474, nullptr},
        {8, 505, 470, 0, 0, "Ptos. críticos"}}},
      {"combined",
       calculo::draw_combined_graph,
       {{14, 475, 115, 0, 0, "eje X"},
        {14, 274, 2, 0, 0, "eje Y"},
        {14, 475, 355, 0, 0, "eje X"},
        {14, 274, 470, 0, 0, "eje Y"},
        {3, 0, 0, 0, 0, "Gráfica de la función y derivada"},
        {9, 0, 470, 0, 0, "Escala:"},
        {9, 56, 470, 0, 0, "25"},
        {15, 620, 474, 640, 474, nullptr},
        {14, 620, 463, 640, 463, nullptr},
        {11, 620, 452, 640, 452, nullptr},
        {12, 620, 441, 640, 441, nullptr},
        {1, 620, 430, 640, 430, nullptr},
        {4, 620, 419, 640, 419, nullptr},
        {8, 480, 459, 0, 0, "Func. decreciente"},
        {8, 495, 448, 0, 0, "Deriv. positiva"},
        {8, 495, 437, 0, 0, "Deriv. negativa"},
        {8, 495, 470, 0, 0, "Func. creciente"},
        {8, 495, 426, 0, 0, "Maximo o Minimo"},
        {8, 480, 415, 0, 0, "Cambio concavidad"},
        {4, 30, 105, 0, 0, "Funcion"},
        {5, 30, 345, 0, 0, "Derivada"},
        {8, 170, 120, 470, 120, nullptr},
        {8, 320, 0, 320, 230, nullptr},
        {8, 320, 250, 320, 480, nullptr},
        {8, 170, 360, 470, 360, nullptr}}},
  };
  for (const Case& c : cases) {
    SetUp();
    set_function(0, 0, 0, 0, 0, 600);
    set_derivative(0, 0, 0, 0, 600);
    platform::push_key('k');
    const Image drawn = draw(c.drawing, 25);
    EXPECT_FALSE(platform::key_waiting()) << c.view << ": the abort key is discarded";
    draw_items(c.items);
    EXPECT_TRUE(same_block(drawn, screen(), 0, 0, kWidth - 1, kHeight - 1)) << c.view;
    pc::closegraph();
  }
}

TEST_F(GraphViewTest, InformationGraphicsCurveSitsBetweenItsTangentsAndTheCircleMarksTheInflection) {
  const Image drawn = draw(calculo::draw_information_graphics, 1);
  EXPECT_EQ(drawn.count(53, 217, 310, 217, 4), 258);  // red tangents, whole
  EXPECT_EQ(drawn.count(320, 281, 460, 281, 4), 141);
  EXPECT_NE(drawn.at(52, 217), 4);
  EXPECT_NE(drawn.at(461, 281), 4);
  // The curve: its highest pixels near the maximum on row 218, its lowest
  // near the minimum on row 280, one row inside each tangent.
  EXPECT_EQ(drawn.count(150, 0, 310, 217, 15), 0);
  EXPECT_EQ(drawn.count(228, 218, 231, 218, 15), 4);
  EXPECT_EQ(drawn.count(150, 218, 310, 218, 15), 4);
  EXPECT_EQ(drawn.count(330, 281, 460, 479, 15), 0);
  EXPECT_EQ(drawn.count(370, 280, 380, 280, 15), 11);
  EXPECT_EQ(drawn.count(330, 280, 460, 280, 15), 11);
  EXPECT_EQ(drawn.at(94, 479), 15);  // first and last points on the screen
  EXPECT_EQ(drawn.at(515, 0), 15);
  // The brown circle of radius 4 around (295, 245) and its pointer.
  for (const auto& [x, y] : {std::pair{299, 245}, {291, 245}, {295, 241}, {295, 249}, {295, 245}, {283, 370}}) {
    EXPECT_EQ(drawn.at(x, y), 6) << x << ", " << y;
  }
  EXPECT_EQ(drawn.count(296, 246, 297, 247, 6), 0);  // an outline, not a disc
  const Image title = text_alone(0, 0, 14, "Informacion General");
  EXPECT_TRUE(same_block(drawn, title, 0, 0, 159, 7));
}

// ---- number labels --------------------------------------------------------------

// The crossing labels of the function view and the root labels of the
// derivative view show the whole part of the abscissa, truncated toward
// zero. Steep lines keep every step of a crossing on one label column.
TEST_F(GraphViewTest, NumberLabelsShowTheWholePartTruncatedTowardZero) {
  struct Case {
    const char* view;
    Drawing drawing;
    int scale;
    float slope, root;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {"function", calculo::draw_function_graph, 28, 5, 1.7f, 370, "1"},
      {"function", calculo::draw_function_graph, 28, 5, -1.7f, 275, "-1"},
      {"function", calculo::draw_function_graph, 28, 5, -0.4f, 311, "0"},
      {"derivative", calculo::draw_derivative_graph, 20, 5, 2.5f, 373, "2"},  // labels x + 0.01
      {"derivative", calculo::draw_derivative_graph, 20, 5, -2.5f, 273, "-2"},
      {"derivative", calculo::draw_derivative_graph, 20, 5, -1.0f, 303, "0"},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.drawing == calculo::draw_function_graph) {  // f(x) = slope * (x - root)
      set_function(0, 0, 0, 0, c.slope, -c.slope * c.root);
      set_derivative(0, 0, 0, 0, c.slope);
    } else {  // f'(x) = slope * (x - root)
      set_derivative(0, 0, 0, c.slope, -c.slope * c.root);
    }
    const Image drawn = draw(c.drawing, c.scale);
    const Image label = text_alone(c.column, 253, 2, c.text);
    const int width = 8 * static_cast<int>(std::strlen(c.text));
    EXPECT_TRUE(same_block(drawn, label, c.column - 2, 253, c.column + width, 260)) << c.view << " root " << c.root;
    pc::closegraph();
  }
}

// ---- where the annotation lines start ---------------------------------------

// f(x) = x^2 - 0.25: tangents at the crossings +-0.5, critical lines near 0.
TEST_F(GraphViewTest, TangentsAndCriticalLinesStartAtTheColumnOfTheirWholeNumberSegments) {
  struct Case {
    int scale;
    int tangent_column, critical_column;
  };
  const Case cases[] = {{100, 20, 20}, {64, 64, 0}};
  for (const Case& c : cases) {
    SetUp();
    set_function(0, 0, 0, 1, 0, -0.25f);
    set_derivative(0, 0, 0, 2, 0);
    const Image drawn = draw(calculo::draw_function_graph, c.scale);
    EXPECT_GT(drawn.count(c.tangent_column, 0, c.tangent_column, 479, 1), 0) << c.scale;
    if (c.tangent_column > 0) {
      EXPECT_EQ(drawn.count(0, 0, c.tangent_column - 1, 479, 1), 0) << c.scale;
    }
    EXPECT_GT(drawn.count(c.critical_column, 255, c.critical_column, 280, 4), 0) << c.scale;
    if (c.critical_column > 0) {
      EXPECT_EQ(drawn.count(0, 0, c.critical_column - 1, 479, 4), 0) << c.scale;
    }
    // The axes are drawn again over the lines.
    EXPECT_EQ(drawn.count(320, 255, 320, 280, 4), 0) << c.scale;
    pc::closegraph();
  }
}

// The critical stage starts at the whole number -150 / esc: scale 40 begins
// at x = -3 (not -3.75), a scale above 150 at x = 0.
TEST_F(GraphViewTest, CriticalStageStartsAtTheIntegerQuotientOfMinus150ByTheScale) {
  struct Case {
    int scale;
    float critical_x;  // of f(x) = (x - critical_x)^2 + 1
    bool marked;
  };
  const Case cases[] = {{40, -3.5f, false}, {30, -3.5f, true}, {160, -0.5f, false}, {150, -0.5f, true}};
  for (const Case& c : cases) {
    SetUp();
    const float p = c.critical_x;
    set_function(0, 0, 0, 1, -2 * p, p * p + 1);
    set_derivative(0, 0, 0, 2, -2 * p);
    const Image drawn = draw(calculo::draw_function_graph, c.scale);
    const int row = 250 - c.scale;  // where f is 1
    EXPECT_EQ(drawn.count(0, row - 5, kWidth - 1, row, 4) > 0, c.marked) << c.scale;
    EXPECT_EQ(drawn.count(0, 0, kWidth - 1, 450, 4) > 0, c.marked) << c.scale;
    pc::closegraph();
  }
}

// ---- the curve guard ------------------------------------------------------------

// -x^4 + 60x^2 passes 500 at x ~ 3.16 and comes back below it after
// x ~ 7.07, crossing the screen again near x ~ 7.75 (column 397 at scale 10):
// once a half has left +-500 it stays undrawn, in both views.
TEST_F(GraphViewTest, CurveHalfStaysUndrawnOnceItLeavesTheRange) {
  for (const Drawing drawing : {calculo::draw_function_graph, calculo::draw_derivative_graph}) {
    SetUp();
    set_function(0, -1, 0, 60, 0, 0);
    set_derivative(0, -4, 0, 120, 0);
    if (drawing == calculo::draw_derivative_graph) set_derivative(-1, 0, 60, 0, 0);
    const Image drawn = draw(drawing, 10);
    EXPECT_GT(drawn.count(314, 0, 326, 479, 15), 0);
    EXPECT_EQ(drawn.count(330, 0, kWidth - 1, 479, 15), 0);
    EXPECT_EQ(drawn.count(0, 32, 310, 479, 15), 0);  // below the readout's cells
    pc::closegraph();
  }
}

// The red lines of the derivative view lie where f'' = 3x^2 is within 0.3 of
// 0 for f'(x) = x^3, |x| < 0.316: rows 248 to 251 at scale 50.
TEST_F(GraphViewTest, DerivativeViewFlatPointsUseTheSecondDerivative) {
  set_derivative(0, 1, 0, 0, 0);
  const Image drawn = draw(calculo::draw_derivative_graph, 50);
  for (int row = 246; row <= 253; ++row) EXPECT_EQ(drawn.at(100, row) == 4, row >= 248 && row <= 251) << row;
}

// A function beyond +-500 at x = 0 draws no curve at all, and a derivative
// beyond it no derivative curve.
TEST_F(GraphViewTest, ConstantBeyond500DrawsNoCurve) {
  set_function(0, 0, 0, 0, 0, 600);
  set_derivative(0, 0, 0, 0, 0);
  const Image function = draw(calculo::draw_function_graph, 50);
  EXPECT_EQ(function.count(0, 32, kWidth - 1, 479, 15), 0);
  EXPECT_EQ(function.at(630, 474), 1);  // both legends still drawn
  EXPECT_EQ(function.at(630, 463), 4);
  pc::closegraph();
  set_derivative(0, 0, 0, 0, -600);
  const Image derivative = draw(calculo::draw_derivative_graph, 50);
  EXPECT_EQ(derivative.count(0, 32, kWidth - 1, 479, 15), 0);
  EXPECT_EQ(derivative.count(0, 32, kWidth - 1, 479, 2), derivative.count(323, 253, 330, 260, 2));  // no root label
}

// ---- the combined view's bands and colours -----------------------------------

// A constant function: f' and f'' are 0 everywhere, so both marker stages
// draw a band about 1.03 pixels apart over columns 170 to 479 at scale 50,
// the red one over the blue one; a derivative of exactly 0 colours the
// function yellow and the derivative light red.
TEST_F(GraphViewTest, CombinedViewOfAConstantFunction) {
  set_function(0, 0, 0, 0, 0, 1);
  set_derivative(0, 0, 0, 0, 0);
  const Image drawn = draw(calculo::draw_combined_graph, 50);
  const int red = drawn.count(170, 240, 479, 240, 4);
  EXPECT_GE(red, 295);
  EXPECT_LE(red, 305);  // every 34th column or so is skipped
  EXPECT_EQ(drawn.at(170, 240), 4);
  EXPECT_EQ(drawn.count(0, 240, 169, 240, 4) + drawn.count(480, 240, 639, 240, 4), 0);
  EXPECT_EQ(drawn.count(0, 240, 639, 240, 1), 0);
  for (int column : {200, 319, 321, 450}) {
    EXPECT_EQ(drawn.at(column, 70), 14) << column;  // row 120 - 50 * f
    EXPECT_EQ(drawn.at(column, 360), 12) << column;
  }
  EXPECT_EQ(drawn.count(0, 32, 639, 229, 15), 0);
  EXPECT_EQ(drawn.count(0, 250, 619, 479, 11), 0);
}

// ---- the readout -------------------------------------------------------------

TEST_F(GraphViewTest, ReadoutShowsTheCurrentAbscissaAtTextCellOneTwo) {
  state.x = -1.5;
  calculo::start_graphics(state);
  calculo::show_abscissa(state);
  const Image drawn = screen();
  clear_screen();
  for (int at = 0; const char character : std::string("-1.500000")) {
    platform::draw_graphics_text_cell(1 + at++, 2, static_cast<std::uint8_t>(character));
  }
  EXPECT_TRUE(same_block(drawn, screen(), 0, 0, kWidth - 1, kHeight - 1));
}

}  // namespace

// The fixed illustration of the information page: a sample cubic drawn point
// by point at 100 pixels a unit around (320, 250), with its horizontal
// tangents and its change of concavity labelled.
#include <cmath>

#include "app/program_state.h"
#include "graphs/views.h"
#include "graphs/view_frame.h"
#include "platform/pc/graphics.h"

namespace calculo {

namespace {

// g(x) = 0.4x^3 + 0.2x^2 - 0.6x - 0.1
double sample_curve_value(double x) {
  long double s = extended(0.4) * std::pow(x, 3.0);
  s = s + extended(0.2) * std::pow(x, 2.0);
  s = s + extended(-0.6) * x;
  s = s - extended(0.1);
  return static_cast<double>(s);
}

void draw_sample_curve(ProgramState& state) {
  pc::setcolor(15);
  state.x = -3.0;
  while (state.x < 3.0) {
    state.y = -sample_curve_value(state.x);
    pc::putpixel(pc::to_coord(100 * extended(state.x) + 320), pc::to_coord(100 * extended(state.y) + 250), 15);
    state.x = extended(state.x) + 0.01;
  }
}

void draw_annotations() {
  pc::setcolor(4);
  pc::line(53, 217, 310, 217);
  pc::line(320, 281, 460, 281);
  pc::setcolor(3);
  pc::outtextxy(280, 375, "Cambio de concavidad");
  pc::outtextxy(465, 278, "Minimo");
  pc::outtextxy(1, 212, "Maximo");
  pc::setcolor(8);
  pc::outtextxy(465, 289, "En este punto la");
  pc::outtextxy(1, 223, "En este punto la");
  pc::outtextxy(465, 300, "derivada es 0.");
  pc::outtextxy(1, 234, "derivada es 0.");
  pc::outtextxy(280, 386, "En este caso de concava a convexa.");
  pc::outtextxy(280, 397, "En este punto la segunda derivada es 0.");
  pc::setcolor(2);
  pc::outtextxy(205, 240, "Concava");
  pc::outtextxy(345, 255, "Convexa");
  pc::setcolor(6);
  pc::line(295, 245, 283, 370);
  pc::circle(295, 245, 4);
}

}  // namespace

void draw_information_graphics(ProgramState& state) {
  pc::setcolor(8);
  pc::line(0, 360, 640, 360);
  pc::line(270, 0, 270, 480);
  pc::setcolor(14);
  pc::outtextxy(0, 0, "Informacion General");
  draw_sample_curve(state);
  draw_annotations();
}

void show_information_graphics(ProgramState& state) {
  start_graphics(state);
  draw_information_graphics(state);
  close_view();
}

}  // namespace calculo

// Entry points of the drawings; the graph views fill them in.
#include "graphs/graph_views.h"

namespace calculo {
void show_function_graph(ProgramState&) {}
void show_derivative_graph(ProgramState&) {}
void show_combined_graph(ProgramState&) {}
void show_information_graphics(ProgramState&) {}
}  // namespace calculo

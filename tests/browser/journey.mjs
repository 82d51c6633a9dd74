// The end-to-end journey through every menu option that the page's tests
// play: each screen's name, and the keys typed since the one before it.
export const journey = [
  ["title", ""],
  ["menu", "x"],
  ["refusal", "3\n"],
  ["menu_again", "x"],
  ["coefficient_a", "1\n"],
  ["entered", "0\n0\n1\n0\n-3\n0\n"],  // x³ − 3x
  ["derived", "2\n"],
  ["scale", "3\n"],
  ["function_graph", "50\n"],
  ["menu_after_function", "x"],
  ["derivative_graph", "4\n50\n"],
  ["menu_after_derivative", "x"],
  ["both_graphs", "5\n50\n"],
  ["menu_after_both", "x"],
  ["information", "6\n"],
  ["information_graphs", "G"],
  ["menu_after_information", "x"],
];
export const ending = "7\n";
// The headless key script of the journey with a snapshot at each screen.
export const journeyScript = journey.map(([name, keys]) => `${keys}{snap ${name}}`).join("") + ending;

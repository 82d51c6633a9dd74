// The program's "press a key" waits.
#pragma once

namespace calculo {

// Waits for one key without echo and returns its code. A key without a
// character (an arrow, a function key) is taken whole, its second code too,
// so that nothing of it is left to show up in the next typed line.
int wait_for_key();

}  // namespace calculo

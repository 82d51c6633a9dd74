// The display the options draw on: it shows nothing and delivers no key.
#pragma once

namespace calculo {

// Resets the PC and attaches the stand-in display. Every key test finds
// nothing, as with the headless display and an empty script, so every
// sweep runs to its end and takes its key tests in runs; a wait for a key
// ends the run, since none could come. With hide_readouts the abscissa
// readouts are left out of the picture, as paper wants it.
void start_picture_pc(bool hide_readouts);

}  // namespace calculo

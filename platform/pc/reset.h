// The whole PC as at power-on: the console, the keyboard, the graphics
// surface and the screen model, with no display attached. A run starts
// from it, and so does every test and benchmark that uses the PC.
#pragma once

namespace platform {

void reset_pc();

}  // namespace platform

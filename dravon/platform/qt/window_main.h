#pragma once

#include "dravon/ui/dravon_app.h"

namespace dravon {

// Set to any value, the window quits after its first paint of an opened card: the measurement
// of the time from start to the first frame uses it.
inline constexpr const char* kQuitAfterFirstPaintVariable = "DRAVON_QUIT_AFTER_FIRST_PAINT";
inline constexpr const char* kNoDisplayMessage =
    "dravon: cannot open the card window: no display can be opened\n";
inline constexpr int kExitNoDisplay = 1;

// The card window: start-up with the splash, the main frame, the command line's card, then the
// event loop until the window closes. The exit status of the program.
int runWindow(int& argc, char** argv, const StartupArguments& startup);

}  // namespace dravon

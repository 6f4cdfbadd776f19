#pragma once

namespace app {

// Starts the game: the application, the one window with its widgets, the density adaptation,
// the window-created step, then the event loop until the window is closed.
int run(int argc, char* argv[]);

} // namespace app

#pragma once

#include <QString>

#include <functional>

class TForm1;

namespace app {

// What a tool that starts the game exactly as the program does (tools/showcase, bench_window)
// adds to the start. Each hook runs at its point of run(); a step added to run() reaches every
// such tool without a change to it.
struct StartHooks {
    // The application exists and is set up as the game's; no window is made yet.
    std::function<void()> applicationReady;
    // The window is made, adapted to the screen's density and created, but not yet shown.
    std::function<void(TForm1& form)> windowCreated;
};

// Starts the game: the application, the one window with its widgets, the density adaptation,
// the window-created step, then the event loop until the window is closed.
int run(int argc, char* argv[], const StartHooks& hooks = {});

// The environment the game's application is made in, also for a baseline window measured
// against the game.
void prepareApplication();

// The caption of the error box and of the task-bar entry: the program file's name without its
// folder, cut at the first ".", its first character kept and the rest in lower case.
QString applicationTitle(const QString& programFileName);

// Every text Qt draws for the game outside the board, the error box first, in the board's sans
// face: one the package depends on, never the desktop's generic family.
void setApplicationFont();

} // namespace app

#pragma once

#include <QString>

#include <memory>
#include <optional>

class QApplication;
class TForm1;

namespace app {

// Starts the game: the application, the one window with its widgets, the density adaptation,
// the window-created step, then the event loop until the window is closed.
int run(int argc, char* argv[]);

// The caption of the error box and of the task-bar entry: the program file's name without its
// folder, cut at the first ".", its first character kept and the rest in lower case.
QString applicationTitle(const QString& programFileName);

// Every text Qt draws for the game outside the board, the error box first, in the board's sans
// face: one the package depends on, never the desktop's generic family.
void setApplicationFont();

// The steps of run(), for tools that measure them.
void prepareApplication();
// Returns why the game cannot be shown on this screen, if it cannot.
std::optional<QString> setUpApplication(QApplication& application);
std::unique_ptr<TForm1> createMainWindow();
void placeWindow(TForm1& form);

} // namespace app

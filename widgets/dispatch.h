#pragma once

#include <QString>
#include <functional>

namespace widgets {

// Every handler of the game runs through dispatch(): an error it raises ends the handler there
// and is handed to the one error reporter, and the event loop goes on. Keeping the catch here,
// in our own frames, means no exception ever unwinds through Qt's event delivery. An error that
// finds no reporter stops the program with its message rather than pass unseen.
using ErrorReporter = std::function<void(const QString& message)>;

// Returns the reporter it replaces, for whoever puts that one back.
ErrorReporter setErrorReporter(ErrorReporter reporter);
void dispatch(const std::function<void()>& handler);
void reportError(const QString& message);

} // namespace widgets

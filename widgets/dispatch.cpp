/*
 * Runs handlers and passes the text of a std::exception they throw to one process-wide reporter,
 * which must be set before the first error.
 */
#include "widgets/dispatch.h"

#include <QtGlobal>

#include <exception>
#include <utility>

namespace widgets {

namespace {
ErrorReporter& reporter()
{
    // Built on first use, so it exists however early a caller asks for it.
    static ErrorReporter instance;
    return instance;
}
} // namespace

ErrorReporter setErrorReporter(ErrorReporter newReporter)
{
    return std::exchange(reporter(), std::move(newReporter));
}

void reportError(const QString& message)
{
    if (!reporter())
        qFatal("An error with no one to show it to: %s", qUtf8Printable(message));
    reporter()(message);
}

void dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    }
}

} // namespace widgets

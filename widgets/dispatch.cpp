#include "widgets/dispatch.h"

#include <exception>
#include <utility>

namespace widgets {

namespace {
ErrorReporter& reporter()
{
    static ErrorReporter instance;
    return instance;
}
} // namespace

void setErrorReporter(ErrorReporter newReporter)
{
    reporter() = std::move(newReporter);
}

void reportError(const QString& message)
{
    if (reporter())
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

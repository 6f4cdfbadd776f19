#include "widgets/dispatch.h"

#include <QCoreApplication>
#include <QTest>

// Linked into every test that can run the game's handlers: a handler error that no
// ErrorRecorder expects fails the test that met it, with the error's text, instead of passing
// unseen while the checks after it happen to hold.
namespace {

void failOnUnexpectedErrors()
{
    widgets::setErrorReporter([](const QString& message) {
        const QByteArray failure =
            "a handler raised an error that no test expects: " + message.toUtf8();
        QTest::qFail(failure.constData(), __FILE__, __LINE__);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(failOnUnexpectedErrors)

#include "widgets/dispatch.h"

#include <QTest>
#include <stdexcept>

// A test that meets a handler error it does not expect. Linked as the window's tests are, it
// must fail with the error's text.
class UnexpectedError : public QObject {
    Q_OBJECT
private slots:
    void handlerRaisesWhereNoErrorIsExpected()
    {
        widgets::dispatch([] { throw std::runtime_error("Ошибка посреди теста"); });
        QVERIFY(true);
    }
};

QTEST_GUILESS_MAIN(UnexpectedError)
#include "unexpected_error_test.moc"

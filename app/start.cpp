#include "app/start.h"

#include "app/density.h"
#include "app/error_box.h"
#include "widgets/dispatch.h"
#include "window/form.h"

#include <QApplication>
#include <QTimer>

namespace app {

namespace {

constexpr QPoint designedPosition{-4, -4};
constexpr QSize designedOuterSize{1032, 776};

// The window was laid out for a 1024 × 768 screen with its 4-pixel sizing frame just outside
// it. Qt learns the frame's size only once a window manager has framed the window, so the
// client size is set again then to keep the outer size.
void placeWindow(TForm1& form) {
    form.move(designedPosition);
    form.show();
    QTimer::singleShot(200, &form, [&form] {
        const QSize frame = form.frameGeometry().size() - form.geometry().size();
        if (!frame.isEmpty() && frame != QSize(0, 0)) {
            form.resize(designedOuterSize - frame);
            form.move(designedPosition);
        }
    });
}

} // namespace

int run(int argc, char* argv[]) {
    // The game adapts its layout to the screen's density itself; Qt's own scaling on top of
    // that would scale the board twice.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    QApplication::setApplicationName(applicationTitle(QApplication::applicationFilePath()));
    widgets::setErrorReporter(showErrorBox);

    TForm1 form;
    adaptDensity(form, screenPixelsPerInch());
    widgets::dispatch([&form] { form.FormCreate(&form); });
    placeWindow(form);
    return application.exec();
}

} // namespace app

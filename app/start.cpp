#include "app/start.h"

#include "app/error_box.h"
#include "pictures/level_picture.h"
#include "widgets/dispatch.h"
#include "widgets/palette_screen.h"
#include "window/board.h"
#include "window/density.h"
#include "window/form.h"
#include "window/layout.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <optional>

namespace app {

QString applicationTitle(const QString& programFileName)
{
    const QString name = programFileName.section(QLatin1Char('/'), -1);
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

void prepareApplication()
{
    // The game adapts its layout to the screen's density itself; Qt's own scaling on top of
    // that would scale the board twice.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

// The error box, its button and whatever else Qt draws for the game (the title bar it draws
// itself on Wayland, a text field's menu) take the application's font. The platform's is the
// generic sans family, which fontconfig resolves to whatever face it finds first on a desktop
// that lacks its usual ones: Liberation Mono where only the fonts the package depends on are
// installed. The board's own sans face instead, at the platform's size.
void setApplicationFont()
{
    QFont font = QApplication::font();
    font.setFamilies({layout::windowDefaultFont().family()});
    QApplication::setFont(font);
}

namespace {

// Returns why the game cannot be shown on this screen, if it cannot.
std::optional<QString> setUpApplication()
{
    setApplicationFont();
    QApplication::setApplicationName(applicationTitle(QApplication::applicationFilePath()));
    widgets::setErrorReporter(showErrorBox);
    pictures::decidePaletteDisplay();
    if (widgets::screenNeedsPalette())
        return widgets::drawThroughPalette();
    return std::nullopt;
}

std::unique_ptr<TForm1> createMainWindow()
{
    auto Form1 = std::make_unique<TForm1>();
    layout::adaptDensity(*Form1, layout::screenPixelsPerInch());
    widgets::dispatch([&Form1] { Form1->FormCreate(Form1.get()); });
    return Form1;
}

// The window was laid out for a 1024 × 768 screen with its 4-pixel sizing frame just outside
// it. Qt learns the frame's size only once a window manager has framed the window, so the
// client size is set again a moment after showing to keep the outer size.
void placeWindow(TForm1& form)
{
    form.move(board::outerPosition);
    form.show();
    QTimer::singleShot(200, &form, [&form] {
        const QSize frame = form.frameGeometry().size() - form.geometry().size();
        if (frame != QSize(0, 0)) {
            form.resize(board::outerSize - frame);
            form.move(board::outerPosition);
        }
    });
}

} // namespace

int run(int argc, char* argv[], const StartHooks& hooks)
{
    // The game reads no command line, so Qt gets none either: it would otherwise take options
    // of its own from it (-platform, -qwindowtitle, -style, …) and change the game's window.
    // A program started with no arguments at all still needs a name for Qt.
    static char fallbackName[] = "trilada";
    char* qtArguments[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgumentCount = 1;
    // The game's few threads (Qt's event reader, the picture decoder) allocate little and
    // seldom, so one malloc arena serves them all: glibc would give each a heap of its own and
    // keep what a thread frees there for that thread alone.
    mallopt(M_ARENA_MAX, 1);
    prepareApplication();
    QApplication application(qtArgumentCount, qtArguments);
    if (const std::optional<QString> unfit = setUpApplication()) {
        // Nothing can be drawn on such a screen, not even the error box.
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()),
                     qPrintable(*unfit));
        return EXIT_FAILURE;
    }
    if (hooks.applicationReady)
        hooks.applicationReady();
    const std::unique_ptr<TForm1> Form1 = createMainWindow();
    if (hooks.windowCreated)
        hooks.windowCreated(*Form1);
    placeWindow(*Form1);
    return application.exec();
}

} // namespace app

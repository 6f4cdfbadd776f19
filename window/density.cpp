#include "window/density.h"

#include "window/form.h"
#include "window/layout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace layout {

namespace {
int scaled(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(double(value) * numerator / denominator));
}
} // namespace

void adaptDensity(TForm1& form, double pixelsPerInch)
{
    QFont windowFont = form.font();
    if (pixelsPerInch != 96.0) {
        windowFont.setPixelSize(
            static_cast<int>(std::lround(windowFont.pixelSize() * pixelsPerInch / 96.0)));
        form.setFont(windowFont);
    }
    // The reference is the stand-in face's own height at 96 pixels per inch, not the 13 pixels
    // of the face the board was designed with: otherwise a substitute font alone would scale
    // the whole board on an ordinary screen.
    const int reference = QFontMetrics(windowDefaultFont()).height();
    const int measured = QFontMetrics(windowFont).height();
    if (measured == reference)
        return;

    for (const WidgetRow& row : table()) {
        QWidget* widget = layout::widget(form, row);
        if (!widget)
            continue;
        const QRect bounds = widget->geometry();
        widget->setGeometry(scaled(bounds.x(), measured, reference),
                            scaled(bounds.y(), measured, reference),
                            scaled(bounds.width(), measured, reference),
                            scaled(bounds.height(), measured, reference));
        if (row.font.face != Face::WindowDefault) {
            QFont own = widget->font();
            own.setPixelSize(scaled(own.pixelSize(), measured, reference));
            widget->setFont(own);
        }
    }
}

double screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace layout

#include "window/density.h"

#include "window/form.h"
#include "window/layout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace layout {

int Density::operator()(int designed) const
{
    return static_cast<int>(std::lround(double(designed) * measured_ / reference_));
}

QRect Density::operator()(const QRect& designed) const
{
    return {(*this)(designed.x()), (*this)(designed.y()), (*this)(designed.width()),
            (*this)(designed.height())};
}

void adaptDensity(TForm1& form, double pixelsPerInch)
{
    QFont windowFont = form.font();
    if (pixelsPerInch != 96.0) {
        windowFont.setPixelSize(
            static_cast<int>(std::lround(windowFont.pixelSize() * pixelsPerInch / 96.0)));
        form.setFont(windowFont);
    }
    // The reference's own font measures as the reference: nothing to scale, and no font to
    // resolve that the board may never draw.
    if (windowFont == windowDefaultFont())
        return;
    // The reference is the stand-in face's own height at 96 pixels per inch, not the 13 pixels
    // of the face the board was designed with: otherwise a substitute font alone would scale
    // the whole board on an ordinary screen.
    const int reference = QFontMetrics(windowDefaultFont()).height();
    const int measured = QFontMetrics(windowFont).height();
    if (measured == reference)
        return;

    const Density density(measured, reference);
    form.setDensity(density);
    scale(form, density);
}

double screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace layout

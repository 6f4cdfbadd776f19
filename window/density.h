#pragma once

#include <QRect>

class TForm1;

namespace layout {

// The ratio the board is drawn at against its design at 96 pixels per inch. It is found once, at
// start, and every bound goes through it: the widget table's and those the handlers set later,
// so that a bound a handler restores is exactly the one the table gave.
class Density {
public:
    Density() = default; // as designed
    Density(int measured, int reference) : measured_(measured), reference_(reference) {}

    int operator()(int designed) const;
    QRect operator()(const QRect& designed) const;
    bool operator==(const Density&) const = default;

private:
    int measured_ = 1;
    int reference_ = 1;
};

// The layout was drawn at 96 pixels per inch. On a denser screen the window's default font
// grows with the density, and when its text height then differs from its height at 96 pixels
// per inch every widget's bounds and own font are scaled by the same ratio, which the window
// keeps for its handlers.
void adaptDensity(TForm1& form, double pixelsPerInch);

double screenPixelsPerInch();

} // namespace layout

#pragma once

class TForm1;

namespace layout {

// The layout was drawn at 96 pixels per inch. On a denser screen the window's default font
// grows with the density, and when its text height then differs from its height at 96 pixels
// per inch every widget's bounds and own font are scaled by the same ratio.
void adaptDensity(TForm1& form, double pixelsPerInch);

double screenPixelsPerInch();

} // namespace layout

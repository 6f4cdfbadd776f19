#pragma once

#include "window/density.h"
#include "window/form.h"

#include <QRect>

#include <span>
#include <variant>

// The window's widgets as data: one row per widget in creation order, made by build(). The
// member pointer of a row both names the widget and fixes its kind, so a misspelt widget fails to
// compile; the rules a row must keep are static_asserts beside the table in layout.cpp.
namespace layout {

// Faces the board was designed with, mapped to installed faces of the same character heights.
enum class Face { WindowDefault, SansSerif, Serif };
enum class Colour { Unset, WindowText, Grey, Navy, Maroon, Blue, Red, Black, Lime };
enum class TilePicture { None, RedRock, RedScissors, RedPaper, BlueRock, BlueScissors, BluePaper };

struct FontStyle {
    Face face = Face::WindowDefault;
    int characterHeight = 0; // pixels, without internal leading
    Colour colour = Colour::Unset;
};

using Member = std::variant<widgets::PictureBox * TForm1::*, widgets::Label * TForm1::*,
                            widgets::Panel * TForm1::*, widgets::ProgressBar * TForm1::*,
                            widgets::TextField * TForm1::*, widgets::Button * TForm1::*,
                            widgets::TextArea * TForm1::*, widgets::Timer * TForm1::*>;
using Handler = void (TForm1::*)(QObject* Sender);

struct WidgetRow {
    Member member;
    const char* name;
    widgets::Panel* TForm1::*parent = nullptr; // the window's client area when null
    QRect bounds = {};                         // left, top, width, height
    const char* text = nullptr;                // UTF-8
    FontStyle font = {};
    Colour colour = Colour::Unset;
    bool visible = true;
    int tabOrder = -1;
    TilePicture picture = TilePicture::None;
    int max = 0;
    int interval = 0;
    Handler handler = nullptr;
};

std::span<const WidgetRow> table();

// Makes every row's widget on the window, in table order, with its handler bound. The widgets on
// a panel that starts hidden are made as it is first made visible; until then they are null.
void build(TForm1& form);

// The widget a row made, or null for the timer, which is no widget, and for one not made yet.
QWidget* widget(const TForm1& form, const WidgetRow& row);

// Scales every widget's bounds and own font by the density.
void scale(TForm1& form, const Density& density);

QFont font(const FontStyle& style);
QFont windowDefaultFont();
QColor colour(Colour colour);

} // namespace layout

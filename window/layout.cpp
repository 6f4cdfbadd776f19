/*
 * Builds the window's widgets from one constexpr table and scales them to the screen's density.
 * Compile-time checks stop a bad row first; build() then clears the window's widget pointers and
 * runs the table through make(), which creates, styles, fills and shows each wanted widget. Rows
 * on a panel that starts hidden are left to makeContents(), which the panel triggers later and
 * which also catches up on the scaling. Row order matters beyond parents: later siblings stack
 * above earlier ones, so Image4 covers Image1, whose bounds it shares.
 */
#include "window/layout.h"

#include "assets/pictures.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "widgets/timer.h"
#include "window/board.h"

#include <QApplication>
#include <QFont>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace layout {

namespace {

// The member pointer and the object name come from one token, so they cannot disagree. Designated
// initialisers must follow the order of the fields, so this stays first in a row.
#define WIDGET(widget) .member = &TForm1::widget, .name = #widget

constexpr FontStyle sans32(Colour colour)
{
    return {Face::SansSerif, 32, colour};
}
constexpr FontStyle serif(int height, Colour colour)
{
    return {Face::Serif, height, colour};
}

// Shared by the five result labels on Panel1, so that they change together; the next style does
// the same for the captions on Panel2.
constexpr FontStyle resultWord = sans32(Colour::Red);
constexpr FontStyle congratulation = serif(48, Colour::Navy);

// clang-format off
constexpr std::array rows = {
    WidgetRow{WIDGET(Image1), .bounds = {536, 112, 100, 100}, .picture = TilePicture::RedRock},
    WidgetRow{WIDGET(Image2), .bounds = {640, 112, 100, 100}, .picture = TilePicture::RedScissors},
    WidgetRow{WIDGET(Image3), .bounds = {744, 112, 100, 100}, .picture = TilePicture::RedPaper},
    WidgetRow{WIDGET(Image4), .bounds = {536, 112, 100, 100}, .visible = false, .picture = TilePicture::BlueRock},
    WidgetRow{WIDGET(Image5), .bounds = {640, 112, 100, 100}, .visible = false, .picture = TilePicture::BlueScissors},
    WidgetRow{WIDGET(Image6), .bounds = {744, 112, 100, 100}, .visible = false, .picture = TilePicture::BluePaper},
    WidgetRow{WIDGET(Image7), .bounds = {168, 112, 100, 100}, .picture = TilePicture::RedRock, .handler = &TForm1::Image7Click},
    WidgetRow{WIDGET(Image8), .bounds = {272, 112, 100, 100}, .picture = TilePicture::RedScissors, .handler = &TForm1::Image8Click},
    WidgetRow{WIDGET(Image9), .bounds = {376, 112, 100, 100}, .picture = TilePicture::RedPaper, .handler = &TForm1::Image9Click},
    WidgetRow{WIDGET(Label2), .bounds = {728, 48, 3, 13}, .text = "", .visible = false},
    WidgetRow{WIDGET(Label3), .bounds = {280, 216, 86, 37}, .text = "Игрок", .font = sans32(Colour::Navy)},
    WidgetRow{WIDGET(Label4), .bounds = {608, 216, 158, 37}, .text = "Компьютер", .font = sans32(Colour::Maroon)},
    WidgetRow{WIDGET(Label5), .bounds = {480, 152, 43, 37}, .text = "VS", .font = sans32(Colour::Blue)},
    WidgetRow{WIDGET(Image10), .bounds = {352, 280, 305, 457}},
    WidgetRow{WIDGET(Label10), .bounds = {120, 360, 48, 109}, .text = board::levels[0], .font = serif(96, Colour::Blue)},
    WidgetRow{WIDGET(Label11), .bounds = {72, 320, 153, 37}, .text = "УРОВЕНЬ", .font = sans32(Colour::Black)},
    WidgetRow{WIDGET(Label12), .bounds = {800, 368, 48, 109}, .text = "0", .font = serif(96, Colour::Blue)},
    WidgetRow{WIDGET(Label13), .bounds = {744, 328, 159, 37}, .text = "ПОПЫТКА", .font = sans32(Colour::Black)},
    WidgetRow{WIDGET(Panel1), .bounds = board::banner.bounds, .text = board::banner.caption, .font = sans32(Colour::WindowText), .colour = Colour::Grey, .tabOrder = 0, .handler = &TForm1::Panel1Click},
    WidgetRow{WIDGET(Label1), .parent = &TForm1::Panel1, .bounds = {192, 24, 48, 37}, .text = board::undecided, .font = resultWord},
    WidgetRow{WIDGET(Label6), .parent = &TForm1::Panel1, .bounds = {496, 112, 48, 37}, .text = board::undecided, .font = resultWord},
    WidgetRow{WIDGET(Label7), .parent = &TForm1::Panel1, .bounds = {64, 256, 48, 37}, .text = board::undecided, .font = resultWord},
    WidgetRow{WIDGET(Label8), .parent = &TForm1::Panel1, .bounds = {600, 408, 48, 37}, .text = board::undecided, .font = resultWord},
    WidgetRow{WIDGET(Label9), .parent = &TForm1::Panel1, .bounds = {432, 304, 48, 37}, .text = board::undecided, .font = resultWord},
    WidgetRow{WIDGET(ProgressBar1), .bounds = {272, 256, 105, 17}, .tabOrder = 1, .max = board::winsToRise},
    WidgetRow{WIDGET(ProgressBar2), .bounds = {584, 256, 201, 17}, .tabOrder = 2, .max = board::lossesToFall},
    WidgetRow{WIDGET(ProgressBar3), .bounds = {736, 16, 153, 17}, .visible = false, .tabOrder = 3, .max = 100000},
    WidgetRow{WIDGET(Panel2), .bounds = {0, 0, 1017, 741}, .text = "0", .font = serif(96, Colour::Red), .colour = Colour::Grey, .visible = false, .tabOrder = 4},
    WidgetRow{WIDGET(Label14), .parent = &TForm1::Panel2, .bounds = {8, 8, 184, 55}, .text = "Молодец", .font = congratulation},
    WidgetRow{WIDGET(Label16), .parent = &TForm1::Panel2, .bounds = {8, 96, 436, 55}, .text = "Ты прошёл всю игру.", .font = congratulation},
    WidgetRow{WIDGET(Label17), .parent = &TForm1::Panel2, .bounds = {136, 352, 145, 55}, .text = "Сделав", .font = congratulation},
    WidgetRow{WIDGET(Label18), .parent = &TForm1::Panel2, .bounds = {696, 352, 174, 55}, .text = "попыток", .font = congratulation},
    WidgetRow{WIDGET(Label19), .parent = &TForm1::Panel2, .bounds = {16, 440, 622, 55}, .text = "Ты заслужил попасть в список", .font = congratulation},
    WidgetRow{WIDGET(Label20), .parent = &TForm1::Panel2, .bounds = {576, 504, 434, 55}, .text = "прошедших эту игру.", .font = congratulation},
    WidgetRow{WIDGET(Label21), .parent = &TForm1::Panel2, .bounds = {16, 560, 414, 55}, .text = "Скажи мне своё имя", .font = congratulation},
    WidgetRow{WIDGET(Label22), .parent = &TForm1::Panel2, .bounds = {456, 624, 527, 55}, .text = "И нажми кнопку \"Готово\"", .font = congratulation},
    WidgetRow{WIDGET(Edit1), .parent = &TForm1::Panel2, .bounds = {568, 168, 177, 48}, .text = "Zorvel", .font = serif(35, Colour::Lime), .tabOrder = 0},
    WidgetRow{WIDGET(Button1), .parent = &TForm1::Panel2, .bounds = {592, 232, 129, 33}, .text = "Готово", .font = serif(27, Colour::Black), .tabOrder = 1, .handler = &TForm1::Button1Click},
    WidgetRow{WIDGET(RichEdit1), .parent = &TForm1::Panel2, .bounds = {776, 16, 169, 337}, .text = "", .font = serif(19, Colour::Black), .tabOrder = 2},
    WidgetRow{WIDGET(Button2), .parent = &TForm1::Panel2, .bounds = {592, 232, 129, 33}, .text = "Сохранить", .font = serif(27, Colour::Black), .visible = false, .tabOrder = 3, .handler = &TForm1::Button2Click},
    WidgetRow{WIDGET(RichEdit2), .parent = &TForm1::Panel2, .bounds = {944, 16, 65, 337}, .text = "", .font = serif(19, Colour::Black), .tabOrder = 4},
    WidgetRow{WIDGET(Timer1), .interval = board::flickerInterval, .handler = &TForm1::Timer1Timer},
};
// clang-format on

#undef WIDGET

// The mistakes a row can make that would otherwise build and run. Each check gives the index of
// the first row that makes it, or -1, so that the compiler's note names the row.

// Clickable kinds take their handler on a click, the timer on its tick; any other kind would
// drop it without a word.
template <class Widget>
constexpr bool takesHandler = std::is_same_v<Widget, widgets::Timer> || requires(Widget& widget)
{
    // The kind qualifies if this call compiles for it. The timer has to be named apart, since
    // make() gives it its handler through setOnTimer instead.
    widget.setOnClick(widgets::ClickHandler());
};

constexpr int rowWithAHandlerItsKindCannotTake()
{
    // The visit serves only to recover the widget kind from the variant; the member pointer itself
    // is not used. Rows without a handler pass whatever their kind.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].handler &&
            !std::visit([]<class Widget>(Widget* TForm1::*) { return takesHandler<Widget>; },
                        rows[i].member))
            return int(i);
    return -1;
}

// A widget is made once; a second row would make another and leave the first unreachable.
constexpr int rowOfAWidgetMadeTwice()
{
    // Each pair is compared once, and the later row of the two is reported. Variants are equal
    // only when they hold the same kind and the same member.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].member == rows[i].member)
                return int(i);
    return -1;
}

// The builder makes each widget on its parent, which must then exist: a parent's row comes first.
constexpr int rowBeforeItsParent()
{
    // For example, Label1 at index 19 names Panel1 as its parent, and the inner loop finds that
    // panel at index 18. With the two swapped, make() would read a parent pointer that build() had
    // only set to null.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Without a parent panel the widget goes on the client area, which the window's
        // constructor creates before it calls build().
        if (!rows[i].parent)
            continue;
        bool made = false;
        for (std::size_t j = 0; j < i; ++j)
            if (const auto* panel = std::get_if<widgets::Panel * TForm1::*>(&rows[j].member))
                made = made || *panel == rows[i].parent;
        if (!made)
            return int(i);
    }
    return -1;
}

// The Tab key visits one parent's widgets in their tab order; two with one place have no order.
constexpr int rowSharingATabPlace()
{
    // A negative place means none, so such rows may repeat it. Panel1 and Edit1 may both have
    // place 0, because one lies on the client area and the other on Panel2.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (rows[i].tabOrder >= 0 && rows[i].tabOrder == rows[j].tabOrder &&
                rows[i].parent == rows[j].parent)
                return int(i);
    return -1;
}

static_assert(rowWithAHandlerItsKindCannotTake() == -1,
              "a row has a handler that its widget kind cannot take");
static_assert(rowOfAWidgetMadeTwice() == -1, "a widget has two rows");
static_assert(rowBeforeItsParent() == -1, "a row comes before the row of its parent");
static_assert(rowSharingATabPlace() == -1, "two rows of one parent share a tab place");

// The names are keys for assets::picture. None has no picture and gives null, so callers test for
// it before they ask.
const char* pictureName(TilePicture picture)
{
    switch (picture) {
    case TilePicture::RedRock:
        return "red_rock";
    case TilePicture::RedScissors:
        return "red_scissors";
    case TilePicture::RedPaper:
        return "red_paper";
    case TilePicture::BlueRock:
        return "blue_rock";
    case TilePicture::BlueScissors:
        return "blue_scissors";
    case TilePicture::BluePaper:
        return "blue_paper";
    case TilePicture::None:
        break;
    }
    return nullptr;
}

std::shared_ptr<widgets::Picture> tilePicture(TilePicture tile)
{
    // The player's and the computer's red tiles show the same pictures; load each once.
    static std::map<TilePicture, std::shared_ptr<widgets::Picture>> loaded;
    // The first request for a tile inserts an empty pointer, which the next lines fill through
    // this reference. Image1 thus loads the red rock and Image7 receives the same object. The map
    // keeps its own share, so a picture stays loaded even after every box has dropped it.
    auto& picture = loaded[tile];
    if (!picture)
        picture = std::make_shared<widgets::StillPicture>(assets::picture(pictureName(tile)));
    return picture;
}

void applyAppearance(QWidget& widget, const WidgetRow& row)
{
    widget.setObjectName(QString::fromLatin1(row.name));
    widget.setGeometry(row.bounds);
    // Starting from the widget's present palette keeps the roles that the row does not mention.
    QPalette colours = widget.palette();
    // A row without a face of its own leaves the font unset, so the widget goes on inheriting its
    // parent's. The one-widget scale() tests the same condition and must stay in step with this
    // one.
    if (row.font.face != Face::WindowDefault) {
        widget.setFont(font(row.font));
        // Kinds of widget draw their text with different palette roles: labels use WindowText,
        // input fields Text and buttons ButtonText. Setting all three lets one row colour serve
        // every kind.
        const QColor ink = colour(row.font.colour);
        colours.setColor(QPalette::WindowText, ink);
        colours.setColor(QPalette::Text, ink);
        colours.setColor(QPalette::ButtonText, ink);
    }
    if (row.colour != Colour::Unset)
        colours.setColor(QPalette::Window, colour(row.colour));
    widget.setPalette(colours);
}

QString text(const WidgetRow& row)
{
    // A row that gives no text yields an empty string.
    return QString::fromUtf8(row.text ? row.text : "");
}

// Kind-specific properties, one overload per widget kind of the table.
void configure(widgets::Label& label, const WidgetRow& row)
{
    label.setText(text(row));
}
void configure(widgets::TextField& field, const WidgetRow& row)
{
    field.setText(text(row));
}
void configure(widgets::TextArea& view, const WidgetRow& row)
{
    view.setText(text(row));
}
void configure(widgets::ProgressBar& bar, const WidgetRow& row)
{
    bar.setMax(row.max);
}
void configure(widgets::Panel& panel, const WidgetRow& row)
{
    panel.setText(text(row));
}
void configure(widgets::PictureBox& box, const WidgetRow& row)
{
    // Image10 has no tile and stays empty here; FormCreate gives it the first level's picture.
    if (row.picture != TilePicture::None)
        box.setPicture(tilePicture(row.picture));
}
void configure(widgets::Button& button, const WidgetRow& row)
{
    button.setText(text(row));
}

// The row's handler as the widget calls it, bound to the window once here for every kind.
std::function<void(QObject*)> boundHandler(TForm1& form, const WidgetRow& row)
{
    // The handler pointer is copied but the window is held by reference, so the window must
    // outlive the callable. It does so because the widgets and the timer holding it are the
    // window's descendants.
    return [&form, handler = row.handler](QObject* sender) {
        (form.*handler)(sender);
    };
}

// Whether a row's widget lies on a panel that starts hidden. Those are made when their panel is
// first made visible, as the player sees none of them before.
constexpr bool waitsForItsPanel(const WidgetRow& row)
{
    // Panel1 starts visible, so its labels are made with the board; Panel2 starts hidden, so its
    // rows wait. Rows directly on the client area match no panel and reach the final false.
    for (const WidgetRow& other : rows)
        if (const auto* panel = std::get_if<widgets::Panel * TForm1::*>(&other.member))
            if (row.parent && *panel == row.parent)
                return !other.visible;
    return false;
}

// Works from the widget's current geometry and font, not from the row, so it must run once per
// widget: at a ratio of 5 to 4 a 32-pixel font becomes 40, and a second run would make it 50.
void scale(QWidget& widget, const WidgetRow& row, const Density& density)
{
    widget.setGeometry(density(widget.geometry()));
    if (row.font.face != Face::WindowDefault) {
        QFont own = widget.font();
        own.setPixelSize(density(own.pixelSize()));
        widget.setFont(own);
    }
}

// Declared early because the two functions refer to each other: make() hands this one to a hidden
// panel, and it calls make() in turn.
void makeContents(TForm1& form, widgets::Panel* TForm1::*panel);

// Makes the widgets of the rows that are wanted, in table order, with their handlers bound and
// their tab places chained.
void make(TForm1& form, const std::function<bool(const WidgetRow&)>& wanted)
{
    // One chain for each parent, sorted by tab place, so the order of the rows does not decide the
    // order of the Tab key.
    std::map<QWidget*, std::multimap<int, QWidget*>> tabChains;
    for (const WidgetRow& row : rows) {
        if (!wanted(row))
            continue;
        // The parent's pointer is already set here, either by an earlier row of this pass or, for
        // a panel's late contents, by the pass that made the panel.
        QWidget* parent = row.parent ? static_cast<QWidget*>(form.*row.parent) : form.client();
        std::visit(
            [&]<class Widget>(Widget* TForm1::*member) {
                if constexpr (std::is_same_v<Widget, widgets::Timer>) {
                    // The timer belongs to the window itself and has no bounds, font or
                    // visibility, so it skips the steps the other kinds go through.
                    auto* timer = new widgets::Timer(&form);
                    timer->setObjectName(QString::fromLatin1(row.name));
                    timer->setOnTimer(boundHandler(form, row));
                    timer->setInterval(row.interval);
                    form.*member = timer;
                } else {
                    auto* widget = new Widget(parent);
                    form.*member = widget;
                    applyAppearance(*widget, row);
                    configure(*widget, row);
                    // The compile-time test is needed because setOnClick does not exist on every
                    // kind. The run-time test keeps a row without a handler from binding a null
                    // member pointer, which would be called on a click.
                    if constexpr (takesHandler<Widget>)
                        if (row.handler)
                            widget->setOnClick(boundHandler(form, row));
                    if constexpr (std::is_same_v<Widget, widgets::Panel>)
                        if (!row.visible)
                            widget->setMakeContents(
                                [&form, member] { makeContents(form, member); });
                    // Comes last so that the widget first appears with its bounds, font and
                    // contents in place. The explicit call also matters for late contents: Qt
                    // keeps a child added to a visible parent hidden until it is shown.
                    widget->setVisible(row.visible);
                    if (row.tabOrder >= 0)
                        tabChains[parent].emplace(row.tabOrder, widget);
                }
            },
            row.member);
    }
    // Chaining waits until all the widgets of the pass exist. Each is linked to the one before it,
    // so places 0, 1 and 2 give the links 0 to 1 and 1 to 2.
    for (const auto& [parent, chain] : tabChains) {
        QWidget* previous = nullptr;
        for (const auto& [order, widget] : chain) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

// The widgets of a panel made after start take the density the board was adapted to then.
void makeContents(TForm1& form, widgets::Panel* TForm1::*panel)
{
    const auto onThePanel = [panel](const WidgetRow& row) {
        return row.parent == panel;
    };
    make(form, onThePanel);
    // A default density is the ratio 1 to 1, which leaves the table's bounds as they are. The
    // comparison is of both numbers, not of their quotient.
    if (form.density() == Density())
        return;
    // These widgets were still null when the whole board was scaled and were skipped then, so this
    // is their first scaling.
    for (const WidgetRow& row : rows)
        if (onThePanel(row))
            scale(*widget(form, row), row, form.density());
}

} // namespace

std::span<const WidgetRow> table()
{
    // The table has static storage, so the span stays valid for the whole run.
    return rows;
}

void build(TForm1& form)
{
    // The window's constructor leaves these pointers uninitialised. Null marks a widget as not
    // made yet, which widget() passes on and scale() relies on. The timer's pointer is cleared
    // too.
    for (const WidgetRow& row : rows)
        std::visit([&form](auto member) { form.*member = nullptr; }, row.member);
    // Panel2 itself is made here, hidden, while its thirteen rows wait for makeContents().
    make(form, [](const WidgetRow& row) { return !waitsForItsPanel(row); });
}

QWidget* widget(const TForm1& form, const WidgetRow& row)
{
    // The return type is spelled out because every branch of a visit must return the same type,
    // while the members point to different kinds.
    return std::visit(
        [&form]<class Widget>(Widget* TForm1::*member) -> QWidget* {
            if constexpr (std::is_base_of_v<QWidget, Widget>)
                return form.*member;
            else
                return nullptr;
        },
        row.member);
}

void scale(TForm1& form, const Density& density)
{
    // The qualified name is needed, as the variable declared here hides the function of the same
    // name. The timer and widgets not yet made give null and are passed over.
    for (const WidgetRow& row : rows)
        if (QWidget* widget = layout::widget(form, row))
            scale(*widget, row, density);
}

QFont font(const FontStyle& style)
{
    // Qt's fonts cover Cyrillic by Unicode, so the character set of a row needs no font of its
    // own; Liberation Sans and Serif keep the character heights of the faces the board was
    // laid out with.
    QFont result(style.face == Face::Serif ? QStringLiteral("Liberation Serif")
                                           : QStringLiteral("Liberation Sans"));
    // Qt accepts only a positive pixel size, so a style that leaves its height at 0 gets 11, the
    // height of the window's default font.
    result.setPixelSize(style.characterHeight > 0 ? style.characterHeight : 11);
    return result;
}

QFont windowDefaultFont()
{
    return font({Face::SansSerif, 11});
}

QColor colour(Colour colour)
{
    switch (colour) {
    // As a text colour, Unset means the application's own. For a background, applyAppearance()
    // tests for Unset first and never asks here.
    case Colour::Unset:
    case Colour::WindowText:
        return QApplication::palette().color(QPalette::WindowText);
    case Colour::Grey:
        return QColor(128, 128, 128);
    case Colour::Navy:
        return QColor(0, 0, 128);
    case Colour::Maroon:
        return QColor(128, 0, 0);
    case Colour::Blue:
        return QColor(0, 0, 255);
    case Colour::Red:
        return QColor(255, 0, 0);
    case Colour::Black:
        return QColor(0, 0, 0);
    case Colour::Lime:
        return QColor(0, 255, 0);
    }
    // Reached only by a value outside the enumeration, and gives an invalid colour.
    return {};
}

} // namespace layout

#include "window/form.h"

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
#include "window/layout.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <functional>
#include <map>
#include <memory>

TForm1* Form1 = nullptr;

namespace {

const char* pictureName(layout::TilePicture picture)
{
    using layout::TilePicture;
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

std::shared_ptr<widgets::Picture> tilePicture(layout::TilePicture tile)
{
    // The player's and the computer's red tiles show the same pictures; load each once.
    static std::map<layout::TilePicture, std::shared_ptr<widgets::Picture>> loaded;
    auto& picture = loaded[tile];
    if (!picture)
        picture = std::make_shared<widgets::StillPicture>(assets::picture(pictureName(tile)));
    return picture;
}

void applyAppearance(QWidget& widget, const layout::WidgetRow& row)
{
    widget.setObjectName(QString::fromLatin1(row.name));
    widget.setGeometry(row.bounds);
    QPalette colours = widget.palette();
    if (row.font.face != layout::Face::WindowDefault) {
        widget.setFont(layout::font(row.font));
        const QColor ink = layout::colour(row.font.colour);
        colours.setColor(QPalette::WindowText, ink);
        colours.setColor(QPalette::Text, ink);
        colours.setColor(QPalette::ButtonText, ink);
    }
    if (row.colour != layout::Colour::Unset)
        colours.setColor(QPalette::Window, layout::colour(row.colour));
    widget.setPalette(colours);
}

QString text(const layout::WidgetRow& row)
{
    return QString::fromUtf8(row.text ? row.text : "");
}

// Kind-specific properties, one overload per widget kind of the table.
void configure(TForm1&, widgets::Label& label, const layout::WidgetRow& row)
{
    label.setText(text(row));
}
void configure(TForm1&, widgets::TextField& field, const layout::WidgetRow& row)
{
    field.setText(text(row));
}
void configure(TForm1&, widgets::TextArea& view, const layout::WidgetRow& row)
{
    view.setText(text(row));
}
void configure(TForm1&, widgets::ProgressBar& bar, const layout::WidgetRow& row)
{
    bar.setMax(row.max);
}
void configure(TForm1&, widgets::Panel& panel, const layout::WidgetRow& row)
{
    panel.setText(text(row));
}
void configure(TForm1&, widgets::PictureBox& box, const layout::WidgetRow& row)
{
    if (row.picture != layout::TilePicture::None)
        box.setPicture(tilePicture(row.picture));
}
void configure(TForm1&, widgets::Button& button, const layout::WidgetRow& row)
{
    button.setText(text(row));
}

// The row's handler as the widget calls it, bound to the window once here for every kind.
std::function<void(QObject*)> boundHandler(TForm1& form, const layout::WidgetRow& row)
{
    return [&form, handler = row.handler](QObject* sender) {
        (form.*handler)(sender);
    };
}

} // namespace

TForm1::TForm1(QWidget* parent) : QScrollArea(parent), client_(new QWidget)
{
    Form1 = this;
    setWindowTitle(QStringLiteral("ТРИЛАДА"));
    setWindowIcon(QIcon(QPixmap::fromImage(assets::picture("icon"))));
    setFont(layout::windowDefaultFont());
    setFrameShape(QFrame::NoFrame);
    // Only the widgets the table gives a tab place take the keyboard focus; the window itself
    // is no stop on the Tab key's way.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);

    QPalette grey = palette();
    grey.setColor(QPalette::Window, layout::colour(layout::Colour::Grey));
    setPalette(grey);
    client_->setPalette(grey);
    client_->setAutoFillBackground(true);
    setWidget(client_);
    setWidgetResizable(true);
    resize(board::outerSize);

    buildLayout();
    for (QObject* child : client_->children())
        child->installEventFilter(this);
    fitClientToContents();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildLayout()
{
    std::map<QWidget*, std::multimap<int, QWidget*>> tabChains;
    for (const layout::WidgetRow& row : layout::table()) {
        QWidget* parent = row.parent ? static_cast<QWidget*>(this->*row.parent) : client_;
        std::visit(
            [&]<class Widget>(Widget* TForm1::*member) {
                if constexpr (std::is_same_v<Widget, widgets::Timer>) {
                    auto* timer = new widgets::Timer(this);
                    timer->setObjectName(QString::fromLatin1(row.name));
                    timer->setOnTimer(boundHandler(*this, row));
                    timer->setInterval(row.interval);
                    this->*member = timer;
                } else {
                    auto* widget = new Widget(parent);
                    this->*member = widget;
                    applyAppearance(*widget, row);
                    configure(*this, *widget, row);
                    if constexpr (requires { widget->setOnClick(boundHandler(*this, row)); })
                        if (row.handler)
                            widget->setOnClick(boundHandler(*this, row));
                    widget->setVisible(row.visible);
                    if (row.tabOrder >= 0)
                        tabChains[parent].emplace(row.tabOrder, widget);
                }
            },
            row.member);
    }
    for (const auto& [parent, chain] : tabChains) {
        QWidget* previous = nullptr;
        for (const auto& [order, widget] : chain) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        fitClientToContents();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

// A scroll area scrolls on arrow and page keys, also those its children leave unused; only the
// scroll bars move this fixed layout.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

// The window scrolls only when a visible widget reaches past its client area, as a fixed
// layout made for one screen size should.
void TForm1::fitClientToContents()
{
    QRect extent;
    for (QObject* child : client_->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
            extent |= widget->geometry();
    client_->setMinimumSize(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
}

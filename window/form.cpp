#include "window/form.h"

#include "assets/pictures.h"
#include "widgets/panel.h"
#include "window/board.h"
#include "window/layout.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>

TForm1::TForm1(QWidget* parent) : QScrollArea(parent), client_(new QWidget)
{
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

    layout::build(*this);
    // The result screen takes every click on its rectangle, also where its outline leaves the
    // client's grey to show (outlineTheResultScreen).
    Panel1->setAttribute(Qt::WA_MouseNoMask);
    for (QObject* child : client_->children())
        child->installEventFilter(this);
    fitClientToContents();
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

// The result screen is drawn only where it hides a widget of the board or shows a result word;
// elsewhere the client's grey, the same as its own, shows through. When it shrinks back to the
// banner, Qt then repaints only the part of the board its outline held, not the whole window.
void TForm1::outlineTheResultScreen()
{
    QRegion outline;
    // The client's children stack in the order of the list: those after the panel lie above it.
    for (QObject* child : client_->children()) {
        if (child == Panel1)
            break;
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
            outline += widget->geometry();
    }
    outline.translate(-Panel1->pos());
    for (QObject* child : Panel1->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
            outline += widget->geometry();
    Panel1->setMask(outline & Panel1->rect());
}

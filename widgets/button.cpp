#include "widgets/button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace widgets {

Button::Button(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick_)
            dispatch([this] { onClick_(this); });
    });
}

void Button::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void Button::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives as a press and then this event; releasing the
    // button here keeps the pair to one click.
    event->accept();
    setDown(false);
}

} // namespace widgets

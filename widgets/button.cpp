#include "widgets/button.h"

#include <QKeyEvent>

namespace widgets {

Button::Button(QWidget* parent) : Clickable<QPushButton>(parent)
{
    setAutoDefault(false);
    setDefault(false);
    // Only the keyboard still goes through QPushButton's own clicking.
    connect(this, &QPushButton::clicked, this, [this] { runClickHandler(); });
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

} // namespace widgets

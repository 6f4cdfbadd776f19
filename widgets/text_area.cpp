#include "widgets/text_area.h"

#include "widgets/shown.h"

#include <QEvent>

namespace widgets {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

QString TextArea::text() const
{
    // toPlainText() would turn a non-breaking space in a typed name into a plain one.
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return raw;
}

void TextArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !showsWithItsWindow(*this)) {
        fontChangePending_ = true;
        return;
    }
    if (event->type() == QEvent::FontChange)
        fontChangePending_ = false;
    QPlainTextEdit::changeEvent(event);
}

void TextArea::showEvent(QShowEvent* event)
{
    if (fontChangePending_) {
        QEvent fontChange(QEvent::FontChange);
        changeEvent(&fontChange);
    }
    QPlainTextEdit::showEvent(event);
}

void TextArea::setText(const QString& text)
{
    setPlainText(text);
}

} // namespace widgets

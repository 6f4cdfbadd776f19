/*
 * Sizes a caption to its text and, for large fonts, paints it from a kept image. A new text or
 * font empties that image and calls fitToText(), which resizes at once or leaves it to
 * showEvent(). The next paintEvent() fills the image again.
 */
#include "widgets/label.h"

#include "widgets/shown.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace widgets {

Label::Label(QWidget* parent) : Clickable<QLabel>(parent)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void Label::setText(const QString& text)
{
    if (text == this->text())
        return;
    QLabel::setText(text);
    // paintEvent() compares only sizes, so it would go on showing the old text if the new one were
    // equally wide.
    painted_ = QImage();
    fitToText();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    painted_ = QImage();
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::showEvent(QShowEvent* event)
{
    if (fitPending_)
        fitToText();
    QLabel::showEvent(event);
}

void Label::paintEvent(QPaintEvent* event)
{
    // Below this size Qt draws glyphs from its own cache of them.
    constexpr int largestCachedGlyph = 64;
    if (QFontInfo(font()).pixelSize() <= largestCachedGlyph) {
        QLabel::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2, a 100 by 50 label needs a 200 by 100 image; a resize or another ratio makes
    // the sizes differ.
    if (painted_.isNull() || painted_.size() != size() * ratio) {
        // As QLabel paints a plain text without margin or indent, on the background it fills.
        painted_ = QImage(size() * ratio, QImage::Format_RGB32);
        painted_.setDevicePixelRatio(ratio);
        painted_.fill(palette().color(backgroundRole()));
        QPainter painter(&painted_);
        painter.setFont(font());
        style()->drawItemText(&painter, rect(),
                              QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), text(), foregroundRole());
    }
    QPainter(this).drawImage(0, 0, painted_);
}

void Label::fitToText()
{
    // Decided afresh at each call; while it is true the label keeps its old size.
    fitPending_ = !showsWithItsWindow(*this);
    if (fitPending_)
        return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

} // namespace widgets

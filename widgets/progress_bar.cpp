#include "widgets/progress_bar.h"

#include "widgets/classic_edges.h"

#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

namespace widgets {

namespace {
constexpr int blockGap = 2;
} // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressBar::setPosition(int position)
{
    const int stored = limitsRange_ ? std::clamp(position, 0, max_) : position;
    if (stored == position_)
        return;
    position_ = stored;
    update();
}

void ProgressBar::setMax(int max)
{
    max_ = std::max(0, max);
    update();
    setPosition(position_);
}

void ProgressBar::setVisible(bool visible)
{
    if (visible && !limitsRange_) {
        limitsRange_ = true;
        setPosition(position_);
    }
    QWidget::setVisible(visible);
}

// A one-pixel sunken edge around a light face, then blocks two thirds as wide as they are high
// from the left, as many whole blocks as fit into the share of the face the position fills.
void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette edges = classicEdges();
    qDrawShadePanel(&painter, rect(), edges, true, 1, &edges.brush(QPalette::Button));

    const QRect blocks = rect().adjusted(2, 2, -2, -2);
    if (blocks.isEmpty() || max_ <= 0)
        return;
    const int filled = int(qint64(blocks.width()) * std::clamp(position_, 0, max_) / max_);
    const int blockWidth = std::max(1, blocks.height() * 2 / 3);
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int x = 0; x + blockWidth <= filled; x += blockWidth + blockGap)
        painter.fillRect(blocks.left() + x, blocks.top(), blockWidth, blocks.height(), highlight);
}

} // namespace widgets

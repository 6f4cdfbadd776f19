#include "widgets/progress_bar.h"

#include "widgets/classic_edges.h"

#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

namespace widgets {

namespace {

constexpr int blockGap = 2;

// How many blocks a face holds. Blocks are usually two thirds as wide as they are high; where
// that leaves fewer blocks than counts, one block a count is taken as long as such blocks are
// still half their usual width, so that every count up to the maximum moves the bar.
int blockCount(int faceWidth, int blockHeight, int max)
{
    const int usualStep = std::max(1, blockHeight * 2 / 3) + blockGap;
    const int usual = std::max(1, (faceWidth + blockGap) / usualStep);
    if (usual >= max || (faceWidth + blockGap) * 2 < max * usualStep)
        return usual;
    return max;
}

// The left edge of block `index` of `count` spread over the face: the blocks share the width the
// usual ones leave over, so the last block ends at the face's right edge and a full bar is full.
int blockLeft(int index, int count, int faceWidth)
{
    return int((qint64(index) * (faceWidth + blockGap) + count / 2) / count);
}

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

// A one-pixel sunken edge around a light face, then from the left as many of the face's blocks
// as the position fills.
void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette edges = classicEdges();
    qDrawShadePanel(&painter, rect(), edges, true, 1, &edges.brush(QPalette::Button));

    const QRect face = rect().adjusted(2, 2, -2, -2);
    if (face.isEmpty() || max_ <= 0)
        return;
    const int count = blockCount(face.width(), face.height(), max_);
    const int shown = int(qint64(count) * std::clamp(position_, 0, max_) / max_);
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int block = 0; block < shown; ++block) {
        const int left = blockLeft(block, count, face.width());
        const int right = blockLeft(block + 1, count, face.width()) - blockGap;
        painter.fillRect(face.left() + left, face.top(), std::max(1, right - left), face.height(),
                         highlight);
    }
}

} // namespace widgets

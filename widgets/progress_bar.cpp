#include "widgets/progress_bar.h"

#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

namespace widgets {

namespace {
// Fusion draws one smooth chunk; the classic style draws the separate blocks the board wants.
QStyle* blockStyle()
{
    static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    return style;
}
} // namespace

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent)
{
    if (QStyle* style = blockStyle())
        setStyle(style);
    setTextVisible(false);
    setRange(0, 100);
    QProgressBar::setValue(0);
    setFocusPolicy(Qt::NoFocus);
}

void ProgressBar::setPosition(int position)
{
    position_ = limitsRange_ ? std::clamp(position, 0, maximum()) : position;
    QProgressBar::setValue(std::clamp(position_, 0, maximum()));
}

void ProgressBar::setMax(int max)
{
    setRange(0, max);
    setPosition(position_);
}

void ProgressBar::setVisible(bool visible)
{
    if (visible && !limitsRange_) {
        limitsRange_ = true;
        setPosition(position_);
    }
    QProgressBar::setVisible(visible);
}

} // namespace widgets

#pragma once

#include "widgets/clickable.h"

#include <QWidget>

namespace widgets {

// A flat rectangle in its own colour with a centred caption, taking only clicks on its surface.
class Panel : public Clickable<QWidget> {
public:
    explicit Panel(QWidget* parent = nullptr);

    QString text() const { return caption_; }
    void setText(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace widgets

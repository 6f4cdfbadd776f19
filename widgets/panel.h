#pragma once

#include "widgets/clickable.h"

#include <QWidget>
#include <functional>

namespace widgets {

// A flat rectangle in its own colour with a centred caption, taking only clicks on its surface.
class Panel : public Clickable<QWidget> {
public:
    explicit Panel(QWidget* parent = nullptr);

    QString text() const { return caption_; }
    void setText(const QString& caption);

    // Makes the widgets that lie on the panel, once, as it is first made visible. A panel that
    // may never show (the completion screen) need not pay for its text fields and views while
    // the board starts, in time or in memory.
    void setMakeContents(std::function<void()> make) { makeContents_ = std::move(make); }
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    std::function<void()> makeContents_;
};

} // namespace widgets

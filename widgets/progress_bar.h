#pragma once

#include <QWidget>

namespace widgets {

// A count shown as a bar; QProgressBar starts at -1, drops values out of range, repaints at once.
class ProgressBar : public QWidget {
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    // From 0; painted with the rest of the window, so a handler's changes show together.
    int position() const { return position_; }
    // Clamped into 0..max once the bar has been visible. A bar never made visible keeps whatever
    // it is given: the attempt counter runs past its maximum.
    void setPosition(int position);
    void setMax(int max);
    int max() const { return max_; }

    void setVisible(bool visible) override;

protected:
    // The classic bar of separate blocks, where Qt's styles draw one smooth fill.
    void paintEvent(QPaintEvent* event) override;

private:
    int position_ = 0;
    int max_ = 100;
    bool limitsRange_ = false;
};

} // namespace widgets

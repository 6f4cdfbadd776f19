#pragma once

#include <QWidget>

namespace widgets {

// A counter from 0 drawn as the classic bar of separate blocks. QProgressBar drops out-of-range
// values, starts at -1, repaints at once when its value changes (showing a handler's changes
// half made) and its styles draw one smooth fill. The game's bars start at 0, clamp into 0..max
// once they have been visible, repaint with the rest of the window, and a bar that was never
// made visible keeps whatever it is given (the attempt counter runs past its maximum).
class ProgressBar : public QWidget {
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int position() const { return position_; }
    void setPosition(int position);
    void setMax(int max);
    int max() const { return max_; }

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int position_ = 0;
    int max_ = 100;
    bool limitsRange_ = false;
};

} // namespace widgets

#pragma once

#include <QProgressBar>

namespace widgets {

// A counter from 0 with a block bar. QProgressBar drops out-of-range values and starts at -1;
// the game's bars start at 0, clamp into 0..max once they have been visible, and a bar that was
// never made visible keeps whatever it is given (the attempt counter runs past its maximum).
class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int position() const { return position_; }
    void setPosition(int position);
    void setMax(int max);
    int max() const { return maximum(); }

    void setVisible(bool visible) override;

private:
    int position_ = 0;
    bool limitsRange_ = false;
};

} // namespace widgets

#pragma once

#include <QLineEdit>

namespace widgets {

// A one-line entry on white whatever its parent's colour, with the classic sunken 3-D edge,
// as tall as its font's line plus 8 pixels, that selects its whole text whenever the keyboard
// brings the focus to it (QLineEdit keeps an existing selection instead), and whose text is
// always one line: a line break that reaches it, pasted, dropped or set, becomes a space, as
// in the one-line fields of browsers and GTK (QLineEdit keeps it). On a hidden panel it takes
// a new font only when first shown, as QLineEdit lays its text out in a new font at once.
class TextField : public QLineEdit {
public:
    explicit TextField(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fontChangePending_ = false;
};

} // namespace widgets

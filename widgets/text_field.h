#pragma once

#include <QLineEdit>

namespace widgets {

// QLineEdit keeps line breaks and an old selection; this entry holds one line, selected on Tab.
class TextField : public QLineEdit {
public:
    // A line break that reaches the field, typed, pasted, dropped or set, becomes a space, as in
    // the one-line fields of browsers and GTK.
    explicit TextField(QWidget* parent = nullptr);

protected:
    // The keyboard bringing the focus selects the whole text, so that typing replaces it.
    void focusInEvent(QFocusEvent* event) override;
    // On white whatever its parent's colour, with the classic sunken 3-D edge.
    void paintEvent(QPaintEvent* event) override;
    // As tall as its font's line plus 8 pixels. On a hidden panel a new font waits until the
    // field is first shown, as QLineEdit lays its text out in a new font at once.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fontChangePending_ = false;
};

} // namespace widgets

#pragma once

#include <QPlainTextEdit>

namespace widgets {

// A borderless multi-line text area holding the lines of a list: it wraps at its right edge,
// never shows scroll bars, starts a line on Enter and passes Tab on to the next widget. On a
// hidden panel it takes a new font only when first shown, as QPlainTextEdit lays its whole
// text out again in a new font at once.
class TextArea : public QPlainTextEdit {
public:
    explicit TextArea(QWidget* parent = nullptr);

    // The view's whole text, lines separated by "\n"; the last line break is followed by the
    // final empty line the view always shows.
    QString text() const;
    void setText(const QString& text);

    qint64 characterLimit() const { return characterLimit_; }
    void setCharacterLimit(qint64 limit) { characterLimit_ = limit; }

    // The file whose lines the view holds, having loaded them from it or saved them to it;
    // empty while it holds no file's lines.
    const QString& sourceFile() const { return sourceFile_; }
    void setSourceFile(const QString& path) { sourceFile_ = path; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fontChangePending_ = false;
    qint64 characterLimit_ = 0;
    QString sourceFile_;
};

} // namespace widgets

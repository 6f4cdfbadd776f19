#pragma once

#include <QPlainTextEdit>

namespace widgets {

// The lines of a list, wrapped at the right edge without frame or scroll bars; Tab moves on.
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
    // On a hidden panel a new font waits until the view is first shown, as QPlainTextEdit lays
    // its whole text out again in a new font at once.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool fontChangePending_ = false;
    qint64 characterLimit_ = 0;
    QString sourceFile_;
};

} // namespace widgets

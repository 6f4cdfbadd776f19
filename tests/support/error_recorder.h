#pragma once

#include "widgets/dispatch.h"

#include <QStringList>

// Stands in for the error box while a test runs, so no modal dialog ever blocks.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        widgets::setErrorReporter([this](const QString& message) { messages.append(message); });
    }
    ~ErrorRecorder() { widgets::setErrorReporter({}); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    QStringList messages;
};

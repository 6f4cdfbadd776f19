#pragma once

#include "widgets/dispatch.h"

#include <QStringList>

// Stands in for the error box while it lives: the errors that reach it are kept for the test to
// check. Outside one, an error fails the test that met it (unexpected_errors.cpp).
class ErrorRecorder {
public:
    ErrorRecorder()
        : previous_(widgets::setErrorReporter(
              [this](const QString& message) { messages.append(message); }))
    {}
    ~ErrorRecorder() { widgets::setErrorReporter(std::move(previous_)); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    QStringList messages;

private:
    widgets::ErrorReporter previous_;
};

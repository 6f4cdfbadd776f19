#pragma once

#include "widgets/dispatch.h"
#include "window/form.h"

// Runs one of the window's handlers as the event loop does: an error it raises ends the handler
// there and goes to the error reporter.
inline void handle(TForm1& form, void (TForm1::*handler)(QObject*), QObject* sender)
{
    widgets::dispatch([&] { (form.*handler)(sender); });
}

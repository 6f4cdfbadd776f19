#include "window/form.h"

// FIXME: the completion screen lands with the list files.
void TForm1::Button1Click(QObject*) {}
void TForm1::Button2Click(QObject*) {}

#include "window/form.h"

// FIXME: the round's scoring lands with the level pictures and the lists.
void TForm1::Panel1Click(QObject*) {}

// Built by a test that expects the compile to fail here: pictures/ knows no widget.
#include "pictures/level_picture.h"

#include <QtWidgets/QLabel>

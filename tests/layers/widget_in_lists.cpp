// Built by a test that expects the compile to fail here: lists/ knows no widget.
#include "lists/list_files.h"

#include <QtWidgets/QWidget>

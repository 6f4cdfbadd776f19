#include "widgets/dispatch.h"

#include <cstdio>
#include <stdexcept>

// A program whose handler raises before any error reporter is installed.
int main()
{
    widgets::dispatch([] { throw std::runtime_error("Ошибка без окна"); });
    std::puts("went on");
    return 0;
}

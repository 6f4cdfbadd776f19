# Writes window/layout.cpp with one mistake in one row of the widget table, for the tests that
# expect the table's rules to refuse it at build time.
#   cmake -D MISTAKE=<name> -D SOURCE=<window/layout.cpp> -D OUTPUT=<file> -P table_mistake.cmake
if(MISTAKE STREQUAL "handler_on_a_bar")
    set(find "(WIDGET\\(ProgressBar1\\)[^\n]*)},")
    set(replace "\\1, .handler = &TForm1::Image7Click},")
elseif(MISTAKE STREQUAL "shared_tab_place")
    set(find "(WIDGET\\(ProgressBar2\\)[^\n]*\\.tabOrder = )[0-9]+")
    set(replace "\\11")
elseif(MISTAKE STREQUAL "child_before_parent")
    set(find "WIDGET\\(Image1\\),")
    set(replace "WIDGET(Image1), .parent = &TForm1::Panel2,")
else()
    message(FATAL_ERROR "no such mistake: ${MISTAKE}")
endif()

file(READ "${SOURCE}" table)
string(REGEX REPLACE "${find}" "${replace}" altered "${table}")
if(altered STREQUAL table)
    message(FATAL_ERROR "${SOURCE} no longer has the row that ${MISTAKE} alters")
endif()
file(WRITE "${OUTPUT}" "${altered}")

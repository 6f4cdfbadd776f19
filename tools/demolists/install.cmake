# Puts the demo hall of fame into the demo folder, but only where a list is missing: a hall of
# fame that a player saved there is never overwritten.
foreach(list Name.txt Record.txt)
    if(NOT EXISTS "${DEMO_DIR}/DATA/${list}")
        file(COPY "${CMAKE_CURRENT_LIST_DIR}/${list}" DESTINATION "${DEMO_DIR}/DATA")
    endif()
endforeach()

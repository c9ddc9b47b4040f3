# Writes the icon's images as _NET_WM_ICON holds them (for each: width, height, then ARGB pixels
# row by row) as C++ initialisers, from the PNGs given, as netpbm's pngtopam reads them.
# cmake -DPNGTOPAM=PROGRAM -DOUTPUT=FILE "-DPNGS=A.png;B.png" -P icon.cmake
set(items "")
foreach(png IN LISTS PNGS)
    execute_process(COMMAND ${PNGTOPAM} -alphapam ${png} OUTPUT_FILE ${OUTPUT}.pam
        RESULT_VARIABLE status)
    file(STRINGS ${OUTPUT}.pam header LIMIT_COUNT 4)
    if(NOT status EQUAL 0 OR NOT header MATCHES "^P7;WIDTH ([0-9]+);HEIGHT ([0-9]+);DEPTH ([24])")
        message(FATAL_ERROR "pngtopam gave no RGBA or grey and alpha image of ${png}")
    endif()
    set(width ${CMAKE_MATCH_1})
    set(height ${CMAKE_MATCH_2})
    set(depth ${CMAKE_MATCH_3})
    file(READ ${OUTPUT}.pam pam HEX)
    string(FIND "${pam}" "454e444844520a" end)  # "ENDHDR\n"
    math(EXPR start "${end} + 14")
    string(SUBSTRING "${pam}" ${start} -1 pixels)
    if(depth EQUAL 4)
        string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\1\\2\\3," pixels "${pixels}")
    else()
        string(REGEX REPLACE "(..)(..)" "0x\\2\\1\\1\\1," pixels "${pixels}")
    endif()
    string(APPEND items "${width}, ${height},\n${pixels}\n")
endforeach()
file(REMOVE ${OUTPUT}.pam)
file(WRITE ${OUTPUT} "${items}")

# The X11 part of the Linux build: the window names its program and carries its icon from its
# first map (identity.cpp), with the class and desktop entry's name that packaging/ gives it and
# the pixels of packaging/icons, decoded at build time.
find_package(X11 REQUIRED)
find_program(PNGTOPAM pngtopam REQUIRED)
set(BOUNCE_ICON_SIZES 16 32 48 64 128)
set(pngs ${BOUNCE_ICON_SIZES})
list(TRANSFORM pngs REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/packaging/icons/bounce-\\1.png")
set(icon ${PROJECT_BINARY_DIR}/x11/bounce_icon.inc)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/x11)
add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -DPNGTOPAM=${PNGTOPAM} -DOUTPUT=${icon} "-DPNGS=${pngs}"
            -P ${CMAKE_CURRENT_LIST_DIR}/icon.cmake
    DEPENDS ${pngs} ${CMAKE_CURRENT_LIST_DIR}/icon.cmake VERBATIM)
target_sources(bounce PRIVATE x11/identity.cpp ${icon})
set_source_files_properties(x11/identity.cpp PROPERTIES INCLUDE_DIRECTORIES ${PROJECT_BINARY_DIR}/x11
    COMPILE_DEFINITIONS "BOUNCE_APP_ID=\"${BOUNCE_APP_ID}\";BOUNCE_WM_INSTANCE=\"${BOUNCE_WM_INSTANCE}\";BOUNCE_WM_CLASS=\"${BOUNCE_WM_CLASS}\"")
target_link_libraries(bounce PRIVATE X11::X11 ${CMAKE_DL_LIBS})

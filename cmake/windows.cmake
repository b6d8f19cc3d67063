# The Windows program: a GUI-subsystem torvik.exe (no console window of its
# own) with its icon and version resource, entered through SDL's WinMain so
# that the arguments arrive as UTF-8 (main.cpp's main becomes torvik_main,
# called by windows/entry.cpp).
enable_language(RC)

# The icon, drawn at build time from the same pixel art as the Linux icons
# by torvik-ico (icon.cmake), run under the cross emulator like the
# cartridge's tools.
set(TORVIK_ICO ${CMAKE_BINARY_DIR}/windows/torvik.ico)
add_custom_command(OUTPUT ${TORVIK_ICO}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
                   COMMAND torvik-ico ${CMAKE_SOURCE_DIR}/data/icon/torvik.txt ${TORVIK_ICO}
                   DEPENDS torvik-ico ${CMAKE_SOURCE_DIR}/data/icon/torvik.txt
                   COMMENT "Drawing the program's icon")
configure_file(${CMAKE_SOURCE_DIR}/src/cmd/torvik/windows/torvik.rc.in ${CMAKE_BINARY_DIR}/windows/torvik.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/torvik.rc PROPERTIES OBJECT_DEPENDS ${TORVIK_ICO})

set_source_files_properties(${CMAKE_SOURCE_DIR}/src/cmd/torvik/main.cpp PROPERTIES COMPILE_DEFINITIONS main=torvik_main)
target_sources(torvik PRIVATE ${CMAKE_SOURCE_DIR}/src/cmd/torvik/windows/entry.cpp ${CMAKE_BINARY_DIR}/windows/torvik.rc
                              ${TORVIK_ICO})
set_target_properties(torvik PROPERTIES WIN32_EXECUTABLE ON)
find_library(SDL2MAIN_LIBRARY SDL2main REQUIRED)
target_link_libraries(torvik PRIVATE mingw32 ${SDL2MAIN_LIBRARY})

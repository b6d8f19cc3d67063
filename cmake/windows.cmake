# The Windows program: a GUI-subsystem torvik.exe (no console window of its
# own) with its icon and version resource, entered through SDL's WinMain so
# that the arguments arrive as UTF-8 (main.cpp's main becomes torvik_main,
# called by windows/entry.cpp).
enable_language(RC)

# The icon, written at build time by torvik-ico (run under the cross
# emulator, like the cartridge's tools).
add_library(winicon STATIC ${CMAKE_SOURCE_DIR}/tools/winicon/ico.cpp)
target_include_directories(winicon PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(winicon PUBLIC canvas)
add_executable(torvik-ico ${CMAKE_SOURCE_DIR}/tools/winicon/ico_main.cpp)
target_link_libraries(torvik-ico PRIVATE winicon files)
set(TORVIK_ICO ${CMAKE_BINARY_DIR}/windows/torvik.ico)
add_custom_command(OUTPUT ${TORVIK_ICO}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
                   COMMAND torvik-ico ${TORVIK_ICO}
                   DEPENDS torvik-ico
                   COMMENT "Drawing the program's icon")
configure_file(${CMAKE_SOURCE_DIR}/src/cmd/torvik/windows/torvik.rc.in ${CMAKE_BINARY_DIR}/windows/torvik.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/torvik.rc PROPERTIES OBJECT_DEPENDS ${TORVIK_ICO})

set_source_files_properties(${CMAKE_SOURCE_DIR}/src/cmd/torvik/main.cpp PROPERTIES COMPILE_DEFINITIONS main=torvik_main)
target_sources(torvik PRIVATE ${CMAKE_SOURCE_DIR}/src/cmd/torvik/windows/entry.cpp ${CMAKE_BINARY_DIR}/windows/torvik.rc
                              ${TORVIK_ICO})
set_target_properties(torvik PROPERTIES WIN32_EXECUTABLE ON)
find_library(SDL2MAIN_LIBRARY SDL2main REQUIRED)
target_link_libraries(torvik PRIVATE mingw32 ${SDL2MAIN_LIBRARY})

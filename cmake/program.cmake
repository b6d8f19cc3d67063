# The program: a thin entry over the cabinet, on the SDL platform or, for
# headless runs, the in-memory one. Everything but main is a library, so
# that tests can reach the command line's rules.
file(GLOB program_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/cmd/torvik/*.cpp)
list(REMOVE_ITEM program_sources ${CMAKE_SOURCE_DIR}/src/cmd/torvik/main.cpp)
add_library(torvik_cli STATIC ${program_sources})
target_link_libraries(torvik_cli PUBLIC cabinet cartridge platform_sdl platform_headless version)
add_executable(torvik ${CMAKE_SOURCE_DIR}/src/cmd/torvik/main.cpp)
target_link_libraries(torvik PRIVATE torvik_cli)

# The program: a thin entry over the cabinet, on the SDL platform or, for
# headless runs, the in-memory one.
file(GLOB program_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/cmd/torvik/*.cpp)
add_executable(torvik ${program_sources})
target_link_libraries(torvik PRIVATE cabinet platform_sdl platform_headless)

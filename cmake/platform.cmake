# The in-memory platform (tests, headless runs) and the SDL2 one (the window).
file(GLOB headless_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/headless/*.cpp)
add_library(platform_headless STATIC ${headless_sources} ${CMAKE_SOURCE_DIR}/src/platform/platform.h)
set_target_properties(platform_headless PROPERTIES LINKER_LANGUAGE CXX)
target_link_libraries(platform_headless PUBLIC platform)

if(EMSCRIPTEN)
  return()  # the browser has its own platform (cmake/web.cmake)
endif()
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
file(GLOB sdl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
add_library(platform_sdl STATIC ${sdl_sources} ${CMAKE_SOURCE_DIR}/src/platform/platform.h)
set_target_properties(platform_sdl PROPERTIES LINKER_LANGUAGE CXX)
target_link_libraries(platform_sdl PUBLIC platform PkgConfig::SDL2)

# The libretro core: torvik_libretro.so with only the retro_* entry points
# exported, and torvik_libretro.info beside it. The core's code is a static
# library too, so that the benchmark drives it in process; the tests load
# the shared library as a front-end does.
file(GLOB libretro_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/libretro/*.cpp)
list(REMOVE_ITEM libretro_sources ${CMAKE_SOURCE_DIR}/src/libretro/entry.cpp)
add_library(libretro_core STATIC ${libretro_sources})
target_link_libraries(libretro_core PUBLIC cabinet cartridge platform_headless version)

add_library(torvik_libretro SHARED ${CMAKE_SOURCE_DIR}/src/libretro/entry.cpp)
set_target_properties(torvik_libretro PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                                 LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/libretro/exports.map)
target_link_libraries(torvik_libretro PRIVATE libretro_core)
target_link_options(torvik_libretro PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/src/libretro/exports.map)
if(NOT TORVIK_SANITIZE)
  target_link_options(torvik_libretro PRIVATE -Wl,--no-undefined)
endif()
configure_file(${CMAKE_SOURCE_DIR}/src/libretro/torvik_libretro.info.in ${CMAKE_BINARY_DIR}/torvik_libretro.info @ONLY)

if(TARGET libretro_bench)
  target_sources(libretro_bench PRIVATE ${CMAKE_SOURCE_DIR}/src/libretro/entry.cpp)
  # The busy ROM set is written as a zip, as content is.
  target_link_libraries(libretro_bench PRIVATE libretro_core test_support)
endif()

if(TORVIK_TESTS)
  # The tests' own front-end loads the built core; the real one, RetroArch,
  # runs it on a virtual display. An AddressSanitizer core cannot be loaded
  # into RetroArch, so those runs are in the optimised build only.
  file(GLOB libretro_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/libretro/*.cpp)
  if(TORVIK_SANITIZE)
    list(FILTER libretro_test_sources EXCLUDE REGEX "retroarch")
  endif()
  add_executable(libretro_tests ${libretro_test_sources} ${CMAKE_SOURCE_DIR}/tests/program/process.cpp
                                ${CMAKE_SOURCE_DIR}/tests/program/xserver.cpp)
  target_link_libraries(libretro_tests PRIVATE cartridge snapshot board test_support GTest::gtest_main ${CMAKE_DL_LIBS})
  target_compile_definitions(libretro_tests PRIVATE TORVIK_CORE="$<TARGET_FILE:torvik_libretro>"
                                                    TORVIK_PROGRAM="$<TARGET_FILE:torvik>"
                                                    TORVIK_CORE_INFO="${CMAKE_BINARY_DIR}")
  add_dependencies(libretro_tests torvik_libretro torvik)
  gtest_discover_tests(libretro_tests DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-output PROPERTIES TIMEOUT 300)
endif()

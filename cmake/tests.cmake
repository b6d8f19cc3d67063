# Tests beyond one program per source folder: the platform and cabinet tests
# use the in-memory platform; the program tests run the built program.
if(TARGET platform_tests)
  target_link_libraries(platform_tests PRIVATE platform_headless)
endif()
if(TARGET cabinet_tests)
  target_link_libraries(cabinet_tests PRIVATE platform_headless)
  # The allocation test replaces operator new; with link-time optimisation
  # GCC 12 then sees its allocations and mistakes vector inserts into
  # freshly grown buffers for overflows.
  target_link_options(cabinet_tests PRIVATE -Wno-stringop-overflow)
endif()

# The audio ring's two-thread test once more under ThreadSanitizer, built from
# the ring's own source so that nothing else needs instrumenting. test.sh
# builds and runs only this program in a build folder of its own.
option(TORVIK_TSAN "Build ring_tsan_tests, the ring's thread test under ThreadSanitizer" OFF)
if(TORVIK_TSAN)
  if(TORVIK_SANITIZE)
    message(FATAL_ERROR "TORVIK_TSAN and TORVIK_SANITIZE need separate build folders")
  endif()
  add_executable(ring_tsan_tests ${CMAKE_SOURCE_DIR}/tests/cabinet/ring_threads_test.cpp
                                 ${CMAKE_SOURCE_DIR}/src/cabinet/ring.cpp)
  target_include_directories(ring_tsan_tests PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(ring_tsan_tests PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ring_tsan_tests PRIVATE -fsanitize=thread)
  target_link_libraries(ring_tsan_tests PRIVATE GTest::gtest_main)
endif()

# The program's command line, in process.
file(GLOB cli_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/cli/*_test.cpp)
add_executable(cli_tests ${cli_test_sources})
target_link_libraries(cli_tests PRIVATE torvik_cli test_support GTest::gtest_main)
gtest_discover_tests(cli_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)

# They drive X windows and start processes: Linux only. On Windows,
# tools/windows-test.sh tries the built program under Wine instead.
if(NOT WIN32)
  include(cmake/program_tests.cmake)
endif()

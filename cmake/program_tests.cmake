# The SDL platform and the program, tried for real: the tests start a virtual
# X display (Xvfb) of their own, drive windows with the X tools, write sound
# through SDL's file-writing audio driver and run the built program.
file(GLOB program_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/program/*.cpp)
add_executable(program_tests ${program_test_sources})
# Libraries stay loaded in the tests and the program they run (see keeploaded.cpp).
add_library(keeploaded SHARED ${CMAKE_SOURCE_DIR}/tests/program/keeploaded/keeploaded.cpp)
target_link_libraries(program_tests PRIVATE -Wl,--no-as-needed keeploaded -Wl,--as-needed
                                            platform_sdl platform_headless cabinet version test_support GTest::gtest_main)
target_compile_definitions(program_tests PRIVATE TORVIK_PROGRAM="$<TARGET_FILE:torvik>"
                                                 TORVIK_KEEPLOADED="$<TARGET_FILE:keeploaded>")
add_dependencies(program_tests torvik)
# D-Bus and the GL driver, which SDL uses, leak a few blocks of their own;
# LeakSanitizer is told to pass over those libraries only.
gtest_discover_tests(program_tests DISCOVERY_MODE PRE_TEST
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-output
                     PROPERTIES TIMEOUT 120
                     ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/program/lsan.supp:print_suppressions=0")

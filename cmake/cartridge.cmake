# The project's own 6809 assembler and graphics converter, and Torvik's test
# cartridge built with them from cart/: twelve chip images, a zip of them and
# the cartridge library that carries them inside the program.

# The assembler: a library (the tests drive it directly) and its command line.
file(GLOB asm_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/asm/*.cpp)
list(REMOVE_ITEM asm_sources ${CMAKE_SOURCE_DIR}/tools/asm/main.cpp)
add_library(asm6809 STATIC ${asm_sources})
target_include_directories(asm6809 PUBLIC ${CMAKE_SOURCE_DIR}/tools)
add_executable(torvik-asm ${CMAKE_SOURCE_DIR}/tools/asm/main.cpp)
target_link_libraries(torvik-asm PRIVATE asm6809)

if(TORVIK_TESTS)
  # Test folders of this area, made the way the main file makes its own.
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  function(torvik_cart_tests name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cpp)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_support GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
  endfunction()
  torvik_cart_tests(asm asm6809 m6809)
endif()

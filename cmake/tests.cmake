# Tests beyond one program per source folder: the platform and cabinet tests
# use the in-memory platform; the program tests run the built program.
if(TARGET platform_tests)
  target_link_libraries(platform_tests PRIVATE platform_headless)
endif()
if(TARGET cabinet_tests)
  target_link_libraries(cabinet_tests PRIVATE platform_headless)
endif()
include(cmake/program_tests.cmake)

# The program's icon: hand-drawn pixel art kept as text in data/icon, drawn
# as PNG files at build time by torvik-icon, whose library draws it at any
# size for other uses.
add_library(icontool STATIC ${CMAKE_SOURCE_DIR}/tools/icon/icon.cpp)
target_include_directories(icontool PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(icontool PUBLIC canvas files)
add_executable(torvik-icon ${CMAKE_SOURCE_DIR}/tools/icon/icon_main.cpp)
target_link_libraries(torvik-icon PRIVATE icontool)
# The same art as a Windows .ico, for the Windows program's resources.
add_library(winicon STATIC ${CMAKE_SOURCE_DIR}/tools/winicon/ico.cpp)
target_include_directories(winicon PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(winicon PUBLIC canvas)
add_executable(torvik-ico ${CMAKE_SOURCE_DIR}/tools/winicon/ico_main.cpp)
target_link_libraries(torvik-ico PRIVATE winicon icontool files)

set(TORVIK_ICON_ART ${CMAKE_SOURCE_DIR}/data/icon/torvik.txt)
set(TORVIK_ICON_SIZES 32 64 128 256)
set(icon_out ${CMAKE_BINARY_DIR}/icon)
set(icon_pngs)
set(icon_args)
foreach(size ${TORVIK_ICON_SIZES})
  list(APPEND icon_pngs ${icon_out}/torvik-${size}.png)
  list(APPEND icon_args --png ${size} ${icon_out}/torvik-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_out}
  COMMAND torvik-icon ${TORVIK_ICON_ART} ${icon_args}
  DEPENDS torvik-icon ${TORVIK_ICON_ART}
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${icon_pngs})

if(TORVIK_TESTS)
  add_executable(icon_tests ${CMAKE_SOURCE_DIR}/tests/icon/icon_test.cpp ${CMAKE_SOURCE_DIR}/tests/icon/ico_test.cpp)
  target_link_libraries(icon_tests PRIVATE icontool winicon test_support GTest::gtest_main)
  target_compile_definitions(icon_tests PRIVATE TORVIK_ICON_ART="${TORVIK_ICON_ART}")
  gtest_discover_tests(icon_tests DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
endif()

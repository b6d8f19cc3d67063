# The browser build. Everything under src/ is the desktop program's own code;
# only the platform (src/platform/web) and the page (web/) are the browser's.

# Programs run under Node (the cartridge's build tools and the tests) see the
# real file system and grow their memory as they need.
set(torvik_node_flags -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)

# libzip is a static library here, which needs zlib after it.
set_property(TARGET PkgConfig::LIBZIP APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

include(cmake/platform.cmake)  # the in-memory platform, for the tests

# The cartridge, its tools run under Node at build time; its own tests stay
# with the desktop build.
set(torvik_tests_wanted ${TORVIK_TESTS})
set(TORVIK_TESTS OFF)
include(cmake/cartridge.cmake)
set(TORVIK_TESTS ${torvik_tests_wanted})
foreach(tool torvik-asm torvik-gfx torvik-pack)
  target_link_options(${tool} PRIVATE ${torvik_node_flags})
endforeach()
include(cmake/programs.cmake)  # the tests' machine programs, assembled under Node too

if(TORVIK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  file(GLOB support_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  list(FILTER support_sources EXCLUDE REGEX "/reference_draw\\.cpp$")
  add_library(test_support STATIC ${support_sources})
  # The tests count allocations per thread; with bulk memory but no atomics
  # clang 14 keeps thread_local as real thread-local storage, which a module
  # without threads cannot link, so the tests' own code does without it.
  set(torvik_test_flags -mno-bulk-memory)
  target_compile_options(test_support PRIVATE ${torvik_test_flags})
  target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_support PUBLIC canvas assets files reference_draw PkgConfig::LIBZIP GTest::gtest)
  torvik_uses_test_programs(test_support PUBLIC)
  # The machine's and cabinet's tests that need no window and no second
  # thread, one program per folder as on the desktop; web/test.sh runs them.
  foreach(folder canvas assets m6809 sn76489 board video dipui files jsonfile stats snapshot platform cabinet)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*_test.cpp)
    list(FILTER sources EXCLUDE REGEX "_threads_test\\.cpp$")
    add_executable(${folder}_tests ${sources})
    target_link_libraries(${folder}_tests PRIVATE ${folder} test_support GTest::gtest_main)
    target_link_options(${folder}_tests PRIVATE ${torvik_node_flags})
    target_compile_options(${folder}_tests PRIVATE ${torvik_test_flags})
    add_test(NAME ${folder} COMMAND ${folder}_tests)
  endforeach()
  # The web platform's own logic that needs no page: the picture scaler.
  add_executable(platform_web_tests ${CMAKE_SOURCE_DIR}/tests/platform_web/scaler_test.cpp
                 ${CMAKE_SOURCE_DIR}/src/platform/web/scaler.cpp)
  target_link_libraries(platform_web_tests PRIVATE canvas GTest::gtest_main)
  target_link_options(platform_web_tests PRIVATE ${torvik_node_flags})
  add_test(NAME platform_web COMMAND platform_web_tests)
  target_link_libraries(board_tests PRIVATE video)
  target_link_libraries(platform_tests PRIVATE platform_headless)
  target_link_libraries(cabinet_tests PRIVATE platform_headless)
endif()

# The browser platform: the page's events, canvas and Web Audio; its
# JavaScript half (page.js) is linked into the program.
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(platform_web STATIC ${web_sources})
target_link_libraries(platform_web PUBLIC platform platform_headless)
target_link_options(platform_web INTERFACE "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/page.js")
set_property(TARGET platform_web APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/page.js)

# The page: build-web/web/ holds everything a static server serves.
set(page_dir ${CMAKE_BINARY_DIR}/web)
add_executable(torvik_page ${CMAKE_SOURCE_DIR}/src/cmd/web/main.cpp)
set_target_properties(torvik_page PROPERTIES OUTPUT_NAME torvik SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_libraries(torvik_page PRIVATE cabinet cartridge platform_web)
target_link_options(torvik_page PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
                    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,ccall,addRunDependency,removeRunDependency]")
set(page_copies)
foreach(f index.html bench.html app.js style.css worklet.js)
  add_custom_command(OUTPUT ${page_dir}/${f} DEPENDS ${CMAKE_SOURCE_DIR}/web/${f}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${page_dir}/${f})
  list(APPEND page_copies ${page_dir}/${f})
endforeach()
add_custom_target(torvik_page_files DEPENDS ${page_copies})
add_dependencies(torvik_page torvik_page_files)

# The project's own 6809 assembler and graphics converter, and Torvik's test
# cartridge built with them from cart/: twelve chip images, a zip of them and
# the cartridge library that carries them inside the program.

# The assembler: a library (the tests drive it directly) and its command line.
file(GLOB asm_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/asm/*.cpp)
list(REMOVE_ITEM asm_sources ${CMAKE_SOURCE_DIR}/tools/asm/main.cpp)
add_library(asm6809 STATIC ${asm_sources})
target_include_directories(asm6809 PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(asm6809 PUBLIC files)
add_executable(torvik-asm ${CMAKE_SOURCE_DIR}/tools/asm/main.cpp)
target_link_libraries(torvik-asm PRIVATE asm6809)

# The graphics converter and the packer, run at build time.
file(GLOB carttools_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/cart/*.cpp)
list(FILTER carttools_sources EXCLUDE REGEX "_main\\.cpp$")
add_library(carttools STATIC ${carttools_sources})
target_include_directories(carttools PUBLIC ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(carttools PUBLIC PkgConfig::LIBZIP)
add_executable(torvik-gfx ${CMAKE_SOURCE_DIR}/tools/cart/gfx_main.cpp)
target_link_libraries(torvik-gfx PRIVATE carttools)
add_executable(torvik-pack ${CMAKE_SOURCE_DIR}/tools/cart/pack_main.cpp)
target_link_libraries(torvik-pack PRIVATE carttools)

# The cartridge: art and colours to graphics images and names.inc, the
# program to its image, and the images to the twelve chips (in cart/roms),
# their zip and the C++ source that carries them.
set(cart_src ${CMAKE_SOURCE_DIR}/cart)
set(cart_out ${CMAKE_BINARY_DIR}/cart)
set(cart_art ${cart_src}/font.txt ${cart_src}/tiles.txt ${cart_src}/sprites.txt)
file(GLOB cart_asm CONFIGURE_DEPENDS ${cart_src}/*.asm)
add_custom_command(
  OUTPUT ${cart_out}/tiles.bin ${cart_out}/sprites.bin ${cart_out}/prom.bin ${cart_out}/names.inc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${cart_out}
  COMMAND torvik-gfx ${cart_art} -c ${cart_src}/colours.txt --tiles ${cart_out}/tiles.bin
          --sprites ${cart_out}/sprites.bin --prom ${cart_out}/prom.bin --names ${cart_out}/names.inc
  DEPENDS torvik-gfx ${cart_art} ${cart_src}/colours.txt
  COMMENT "Converting the cartridge's art and colours")
add_custom_command(
  OUTPUT ${cart_out}/program.bin ${cart_out}/program.lst ${cart_out}/program.sym
  COMMAND torvik-asm ${cart_src}/main.asm -I ${cart_out} -r 0x6000-0xFFFF=${cart_out}/program.bin
          -l ${cart_out}/program.lst -s ${cart_out}/program.sym
  DEPENDS torvik-asm ${cart_asm} ${cart_out}/names.inc
  COMMENT "Assembling the cartridge's program")
# The ROM table's chips under their primary names: NAME=REGION:OFFSET:SIZE.
set(cart_chips
  912r03.c4=main:0x6000:0x2000 912r04.c14=main:0x8000:0x4000 912r05.c15=main:0xC000:0x4000
  912p06.e12=tiles:0:0x2000 912p07.e13=tiles:0x2000:0x2000
  912p02.k18=sprites:0:0x4000 912p01.k17=sprites:0x4000:0x4000
  912n10.e14=prom:0:0x100 912n11.e15=prom:0x100:0x100 912n12.e16=prom:0x200:0x100
  912n09.f1=prom:0x300:0x100 912n08.h19=prom:0x400:0x100)
set(cart_chip_args)
foreach(chip ${cart_chips})
  list(APPEND cart_chip_args --chip ${chip})
endforeach()
# Named so that ROM discovery, which looks for torvik.zip, never takes it
# for a user's ROM set.
set(TORVIK_CART_ZIP ${cart_out}/torvik-cartridge.zip)
add_custom_command(
  OUTPUT ${TORVIK_CART_ZIP} ${cart_out}/images.cpp
  COMMAND torvik-pack --main ${cart_out}/program.bin --tiles ${cart_out}/tiles.bin
          --sprites ${cart_out}/sprites.bin --prom ${cart_out}/prom.bin ${cart_chip_args}
          --dir ${cart_out}/roms --zip ${TORVIK_CART_ZIP} --cpp ${cart_out}/images.cpp
  DEPENDS torvik-pack ${cart_out}/program.bin ${cart_out}/tiles.bin ${cart_out}/sprites.bin ${cart_out}/prom.bin
  COMMENT "Packing the cartridge's chips")

add_library(cartridge STATIC ${CMAKE_SOURCE_DIR}/src/cartridge/cartridge.cpp ${cart_out}/images.cpp)
target_include_directories(cartridge PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(cartridge PUBLIC assets)

if(TORVIK_TESTS)
  # Test folders of this area, made the way the main file makes its own.
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  function(torvik_cart_tests name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cpp)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_support GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/test-output)
  endfunction()
  torvik_cart_tests(asm asm6809 m6809)
  torvik_cart_tests(cartgfx carttools board)
  torvik_cart_tests(cartridge cartridge board stats video cabinet platform_headless)
  # The cartridge tests also read the zip and the program's symbols.
  add_custom_target(cartridge_files DEPENDS ${TORVIK_CART_ZIP} ${cart_out}/program.sym)
  add_dependencies(cartridge_tests cartridge_files)
  target_compile_definitions(cartridge_tests PRIVATE TORVIK_CART_ZIP="${TORVIK_CART_ZIP}"
                             TORVIK_CART_SYMBOLS="${cart_out}/program.sym")
endif()

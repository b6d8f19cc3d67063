# Machine programs of the tests and benchmarks, written in assembler and
# assembled at build time with the project's assembler; each lands in
# test-programs/ as its ROM image from 0x6000 on, with unset bytes 0.
# The never-idle benchmark program takes the cartridge's board definitions.
set(TORVIK_TEST_PROGRAMS ${CMAKE_BINARY_DIR}/test-programs)
add_custom_command(
  OUTPUT ${TORVIK_TEST_PROGRAMS}/busy.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVIK_TEST_PROGRAMS}
  COMMAND torvik-asm ${CMAKE_SOURCE_DIR}/tests/programs/busy.asm
          -r 0x6000-0xFFFF=${TORVIK_TEST_PROGRAMS}/busy.bin --fill 0
  DEPENDS torvik-asm ${CMAKE_SOURCE_DIR}/tests/programs/busy.asm
  COMMENT "Assembling the test programs")
add_custom_command(
  OUTPUT ${TORVIK_TEST_PROGRAMS}/neveridle.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVIK_TEST_PROGRAMS}
  COMMAND torvik-asm ${CMAKE_SOURCE_DIR}/bench/neveridle/neveridle.asm -I ${CMAKE_SOURCE_DIR}/cart
          -r 0x6000-0xFFFF=${TORVIK_TEST_PROGRAMS}/neveridle.bin --fill 0
  DEPENDS torvik-asm ${CMAKE_SOURCE_DIR}/bench/neveridle/neveridle.asm ${CMAKE_SOURCE_DIR}/cart/hw.asm
  COMMENT "Assembling the never-idle benchmark program")
add_custom_target(test_programs DEPENDS ${TORVIK_TEST_PROGRAMS}/busy.bin ${TORVIK_TEST_PROGRAMS}/neveridle.bin)

# A target whose code reads the programs: where they are, built before it.
function(torvik_uses_test_programs target scope)
  target_compile_definitions(${target} ${scope} TORVIK_TEST_PROGRAMS="${TORVIK_TEST_PROGRAMS}")
  add_dependencies(${target} test_programs)
endfunction()

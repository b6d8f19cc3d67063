# The installed tree and the Debian package, each made in a scratch folder.
# A sanitized program is nothing to ship, so its build makes no package.
add_test(NAME install.tree
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                 ${TORVIK_CART_ZIP})
set_tests_properties(install.tree PROPERTIES TIMEOUT 120)
if(NOT TORVIK_SANITIZE)
  add_test(NAME install.package
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                   ${TORVIK_CART_ZIP})
  set_tests_properties(install.package PROPERTIES TIMEOUT 600)
endif()

# Run by CPack on the package's files before packing them, for Debian's
# rules: the program goes to /usr/games, as games do there; the manual page
# is compressed; the package gets a changelog (under the name a package
# without a Debian revision uses). Dates follow SOURCE_DATE_EPOCH when set.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})
if(NOT EXISTS ${doc} OR NOT EXISTS ${root}/bin/torvik)
  message(FATAL_ERROR "no program or documentation folder in ${root}")
endif()

file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/torvik ${root}/games/torvik)
file(GLOB left ${root}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${root}/bin)
endif()

string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")

# gzip -9n: best compression, no name or time stamp inside, as Debian asks.
foreach(file ${root}/share/man/man6/torvik.6 ${doc}/changelog)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()

# What `cmake --install build --prefix DIR` puts under DIR, and what `cpack -G DEB` (run in the
# build directory) packages: the program and the two tools in bin/, the window script, the
# presets and the tools' module in share/prisoner/ (the programs find them from bin/, so the
# whole prefix can be moved), the manual pages made from each program's --help, the bash
# completion, and the documents.
set(data_dir ${CMAKE_INSTALL_DATADIR}/prisoner)
set(programs prisoner prisoner-sweep prisoner-chart)

install(TARGETS prisoner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS scripts/prisoner-chart scripts/prisoner-sweep DESTINATION ${CMAKE_INSTALL_BINDIR})
if(PRISONER_WINDOW)
  install(FILES gui/gui.txt DESTINATION ${data_dir}/gui)
  install(FILES packaging/prisoner.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES ${presets} DESTINATION ${data_dir}/presets)
install(FILES ${tool_modules} ${CMAKE_BINARY_DIR}/prisoner_tools/version.txt DESTINATION ${data_dir}/prisoner_tools)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# bash-completion loads a command's completion from the file of its name.
foreach(program ${programs})
  install(FILES packaging/prisoner.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
endforeach()

# The manual pages: help2man runs each program of the build tree (found on PATH by its bare
# name, so that the page names no build directory) for its --help and --version, and adds the
# sections of packaging/man/PROGRAM.h2m (description, examples, files).
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(man_pages)
  foreach(program ${programs})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    if(program STREQUAL "prisoner")
      set(program_files prisoner)
    else()
      set(program_files ${CMAKE_BINARY_DIR}/${program} ${tool_modules})
    endif()
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM_DIR=${CMAKE_BINARY_DIR} -DPROGRAM=${program}
              -DINCLUDE=${CMAKE_SOURCE_DIR}/packaging/man/${program}.h2m -DOUTPUT=${page}
              -P ${CMAKE_SOURCE_DIR}/packaging/man_page.cmake
      DEPENDS ${program_files} ${CMAKE_SOURCE_DIR}/packaging/man/${program}.h2m
              ${CMAKE_SOURCE_DIR}/packaging/man_page.cmake ${CMAKE_SOURCE_DIR}/packaging/man/help2man_layout.sh
              ${CMAKE_BINARY_DIR}/prisoner_tools/version.txt
      COMMENT "Writing the manual page ${program}(1)"
      VERBATIM)
    list(APPEND man_pages ${page})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  add_dependencies(man_pages version_text)
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man not found (Debian: help2man): no manual pages are made or installed")
endif()

# The Debian package, prisoner_VERSION_ARCH.deb. dpkg-shlibdeps finds the libraries the program
# links (Tcl/Tk's with the window, none of them without); the tools need python3 and draw with
# gnuplot, and prisoner-sweep runs GNU parallel.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME prisoner)
set(CPACK_PACKAGE_CONTACT "prisoner developers <prisoner@localhost>" CACHE STRING "The package's maintainer")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot, parallel")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "rsync, openssh-client")
if(PRISONER_WINDOW)
  set(mode "A Tk window paces the run generation by generation; batch runs need no display.")
else()
  set(mode "This build has no window: batch runs and explanations only, no Tcl/Tk or X needed.")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"evolves iterated Prisoner's Dilemma strategies with a genetic algorithm
A genetic algorithm evolves 70-bit memory-three response tables against fixed
strategies (tit for tat, Pavlov, Grim trigger and others) chosen from a roster.
${mode}
prisoner-sweep runs grids of batch runs through GNU parallel, on one machine,
several or a cluster; prisoner-chart draws a run's fitness with gnuplot.")
# The tools' module is compiled by Python where it lies when a tool runs as root: those
# compiled copies are not the package's files, and go before it is removed.
configure_file(packaging/prerm.in ${CMAKE_BINARY_DIR}/packaging/prerm @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

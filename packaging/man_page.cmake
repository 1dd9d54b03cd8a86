# Writes the manual page OUTPUT (PAGE.1.gz, compressed as Debian installs manual pages) of
# PROGRAM with help2man, from its --help and --version (through man/help2man_layout.sh) and the
# sections of INCLUDE. PROGRAM is run by its bare name from PROGRAM_DIR, put first on PATH, so
# that the page names no build directory (prisoner's help shows the name it was started by).
# Variables: HELP2MAN, PROGRAM_DIR, PROGRAM, INCLUDE, OUTPUT.
get_filename_component(directory "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${directory}")
set(ENV{PATH} "${PROGRAM_DIR}:$ENV{PATH}")
set(ENV{MAN_PROGRAM} "${PROGRAM}")
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND "${HELP2MAN}" --no-info --include=${INCLUDE} --output=${page}
                        ${CMAKE_CURRENT_LIST_DIR}/man/help2man_layout.sh
                WORKING_DIRECTORY "${PROGRAM_DIR}"
                RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
endif()
if(failed)
  file(REMOVE "${page}" "${OUTPUT}")
  message(FATAL_ERROR "help2man could not write the manual page of ${PROGRAM}")
endif()

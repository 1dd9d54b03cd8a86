# Run at every build (cmake -P): writes the version text, the project's version followed by the
# git commit that the source tree is at (when it is a git checkout of its own), for the program
# (a C++ header) and for the Python tools (a text file beside their module). A file is rewritten
# only when its text changes, so that an unchanged commit rebuilds nothing.
# Variables: SOURCE_DIR, VERSION, HEADER, TEXT_FILE.
set(text "${VERSION}")
execute_process(COMMAND git rev-parse --show-toplevel
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE top RESULT_VARIABLE failed
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
get_filename_component(source "${SOURCE_DIR}" REALPATH)
if(NOT failed AND top)
  get_filename_component(top "${top}" REALPATH)
endif()
# A source tree unpacked inside another git checkout is not described by that checkout's commit.
if(NOT failed AND top STREQUAL source)
  execute_process(COMMAND git describe --always --dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE commit RESULT_VARIABLE failed
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A tag's name could hold any character: only those safe in a C string and a man page stay.
  string(REGEX REPLACE "[^A-Za-z0-9._+-]" "" commit "${commit}")
  if(NOT failed AND commit)
    set(text "${VERSION} (git ${commit})")
  endif()
endif()

function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
write_if_changed("${HEADER}" "#define PRISONER_VERSION_TEXT \"${text}\"\n")
write_if_changed("${TEXT_FILE}" "${text}\n")

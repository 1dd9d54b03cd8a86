# Shared by the install tests (sourced): a scratch directory removed at the end, and checks that
# are counted. Each test ends with `finish`.
set -uo pipefail
scratch=$(mktemp -d "${TEST_TMPDIR:-/tmp/}install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The tools the tests start (dpkg-deb, cpack) put their own temporary files there too.
export TMPDIR=$scratch
# keep_manifest BUILD_DIR: cmake --install and cpack write the build's install_manifest.txt; the
# one that was there (the record of a real installation) is put back when the test ends, or none.
keep_manifest() {
  manifest=$1/install_manifest.txt
  if [ -f "$manifest" ]; then cp -p "$manifest" "$scratch/manifest"; fi
  trap 'if [ -f "$scratch/manifest" ]; then mv "$scratch/manifest" "$manifest"; else rm -f "$manifest"; fi
        rm -rf "$scratch"' EXIT
}
failures=0
# check DESCRIPTION COMMAND...: runs the command; a failure is reported and counted.
check() {
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
# has FILE TEXT: whether FILE holds TEXT (a fixed string).
has() { grep -qF -- "$2" "$1"; }
finish() {
  [ $failures -eq 0 ] && echo "all passed" || echo "$failures failed"
  [ $failures -eq 0 ]
}
# The version line of a program: its name, the project's version, the commit when known.
version_line() { # version_line NAME VERSION TEXT
  [[ $3 =~ ^$1\ $2(\ \(git\ [A-Za-z0-9._+-]+\))?$ ]]
}
# The files that an installation holds, relative to its prefix, sorted: from the source tree's
# lists of presets, tool modules and documents, and whether the window is built (ON or OFF).
expected_files() { # expected_files SOURCE_DIR WINDOW
  local source=$1 window=$2 name
  {
    printf '%s\n' bin/prisoner bin/prisoner-chart bin/prisoner-sweep share/doc/prisoner/README.md \
      share/prisoner/prisoner_tools/version.txt
    for name in prisoner prisoner-sweep prisoner-chart; do
      printf '%s\n' "share/man/man1/$name.1.gz" "share/bash-completion/completions/$name"
    done
    if [ "$window" = ON ]; then
      printf '%s\n' share/prisoner/gui/gui.txt share/applications/prisoner.desktop
    fi
    (cd "$source" && ls presets/*.params) | sed 's|^|share/prisoner/|'
    (cd "$source/scripts" && ls prisoner_tools/*.py) | sed 's|^|share/prisoner/|'
    (cd "$source" && find docs -type f) | sed 's|^|share/doc/prisoner/|'
  } | LC_ALL=C sort
}
# window_opens PROGRAM: started in the working directory, which has no gui/, the program uses
# its installed window script and waits in its roster dialog (the select line printed, nothing
# else); SIGTERM ends it.
window_opens() {
  local out=$scratch/window.txt pid status i
  "$1" --popSize=4 --status= --LogFile=window.log > "$out" 2>&1 &
  pid=$!
  for ((i = 0; i < 300; i++)); do has "$out" "--------- select" && break; sleep 0.1; done
  kill -TERM $pid 2> /dev/null
  wait $pid
  status=$?
  rm -f window.log
  [ $status -eq 143 ] && [ "$(cat "$out")" = "--------- select ----------- " ] || { cat "$out"; false; }
}

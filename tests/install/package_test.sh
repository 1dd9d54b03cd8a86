#!/usr/bin/env bash
# cpack -G DEB: the package's name, fields and dependencies (Tcl/Tk's libraries only with the
# window), its file list; installed by dpkg into a scratch root, its programs run from another
# directory, and purged.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR WINDOW(ON|OFF) VERSION
source "$(dirname "$0")/support.sh"
build=$(realpath "$1") source_dir=$(realpath "$2") window=$3 version=$4
arch=$(dpkg --print-architecture)
deb=$scratch/out/prisoner_${version}_$arch.deb
# The package as `cpack -G DEB` in the build directory makes it, but from what the build holds:
# cpack would build first, and the other tests are running the build's programs meanwhile.
cat > "$scratch/config.cmake" <<END
include("$build/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALL_COMMANDS "\\"$(command -v cmake)\\" --install \\"$build\\" --prefix /usr --strip")
END
keep_manifest "$build"
cpack -G DEB --config "$scratch/config.cmake" -B "$scratch/out" > "$scratch/cpack.txt" 2>&1 ||
  { cat "$scratch/cpack.txt"; echo "FAIL cpack"; exit 1; }
check "cpack made prisoner_${version}_$arch.deb" [ -f "$deb" ]
field() { dpkg-deb -f "$deb" "$1"; }
check "its package, version and architecture" [ "$(field Package) $(field Version) $(field Architecture)" = "prisoner $version $arch" ]
check "a short description" [ "$(field Description | head -1)" = "evolves iterated Prisoner's Dilemma strategies with a genetic algorithm" ]
# The packages it depends on, one a line, without their versions.
depends=$(field Depends | sed 's/ *([^)]*)//g; s/, */\n/g')
check "it depends on python3 and the C++ runtime" [ "$(grep -cxF -e python3 -e 'libstdc++6' <<< "$depends")" -eq 2 ]
if [ "$window" = ON ]; then
  check "and on Tcl/Tk's libraries" [ "$(grep -cxF -e libtcl8.6 -e libtk8.6 <<< "$depends")" -eq 2 ]
else
  check "and not on Tcl/Tk's or X's libraries" [ -z "$(grep -E '^(libtcl|libtk|libx11)' <<< "$depends")" ]
fi
check "it recommends gnuplot and GNU parallel" [ "$(field Recommends)" = "gnuplot-nox | gnuplot, parallel" ]
check "its file list" diff <(expected_files "$source_dir" "$window" | sed 's|^|usr/|') \
  <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | LC_ALL=C sort)

# Installed by dpkg into a scratch root (its own empty package database; the dependencies are
# not there, and the removal script runs outside a chroot, as the program's files do), run from
# another directory, then purged: nothing may stay, Python's compiled copies of the tools' module
# included.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$scratch/work" "$scratch/home"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() {
  dpkg --root="$root" --log="$scratch/dpkg.log" --force-script-chrootless --force-not-root --force-depends "$@" \
    >> "$scratch/dpkg.txt" 2>&1 || { cat "$scratch/dpkg.txt"; false; }
}
check "dpkg installs it" dpkg_root -i "$deb"
cd "$scratch/work"
export HOME=$scratch/home
bin=$root/usr/bin
check "the installed prisoner names its version" version_line prisoner "$version" "$("$bin/prisoner" --version)"
check "a batch run" bash -c "'$bin/prisoner' --batch --seed=3 --popSize=6 --maxGen=2 --status= > batch.txt && [ \$(wc -l < prisoner.log) -eq 2 ]"
check "--explain" bash -c "'$bin/prisoner' --explain=$(printf '0%.0s' {1..70}) > explain.txt && [ -s explain.txt ]"
check "prisoner-chart draws its log, compiling its module" \
  bash -c "env -u PYTHONDONTWRITEBYTECODE '$bin/prisoner-chart' prisoner.log > chart.txt && [ -s prisoner.svg ] &&
       [ -d '$root/usr/share/prisoner/prisoner_tools/__pycache__' ]"
check "prisoner-sweep starts" bash -c "'$bin/prisoner-sweep' --version > sweep.txt"
if [ "$window" = ON ] && [ -n "${DISPLAY-}" ]; then
  check "the window finds the installed script" window_opens "$bin/prisoner"
fi
check "dpkg purges it" dpkg_root -P prisoner
check "and nothing of it stays" [ -z "$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)" ]
finish

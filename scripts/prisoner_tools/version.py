"""The tools' version: the project's, and the git commit they were built from when known, as the
build writes it in version.txt beside this module."""
import os


def asked(argv):
    """Whether the command line asks for the version (its first argument, as with --help)."""
    return argv[1:2] == ["--version"]


def text(program):
    """'prisoner-chart 1.0 (git 20495fe)'; from the source tree, which has no version.txt, the
    version is unknown."""
    try:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "version.txt"),
                  encoding="ascii") as file:
            return "%s %s" % (program, file.read().strip())
    except (OSError, ValueError):
        return "%s (version unknown: not built)" % program

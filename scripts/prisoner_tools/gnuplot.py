"""Talking to gnuplot without letting it evaluate anything that came from outside.

gnuplot substitutes backquoted commands and @macros inside double-quoted strings, ends a
command at a line break or a semicolon, and starts a comment at '#'. So no outside text is
ever written into a script as it is: `literal` turns any text into a string expression made
of single-quoted runs of harmless characters and double-quoted octal escapes, and file names
never reach gnuplot at all (it reads and writes fixed names in a scratch directory; the
caller copies the results into place with `deliver`).
"""
import os
import shutil
import subprocess

# Characters written as they are inside single quotes; everything else becomes an octal escape.
_PLAIN = frozenset("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.:/()+-=_%*<>[]")

# The longest outside text shown: a title of megabytes is not a title.
TEXT_LIMIT = 500

# The largest value drawn: gnuplot's axis arithmetic overflows near the largest double.
DRAWABLE = 1e300     # written 1e300 in the message


class GnuplotError(Exception):
    """gnuplot is missing, failed, or an output could not be delivered; the text says why."""


def readable(text):
    """Outside text (str, or bytes in any encoding) as one line of printable text: bytes that
    are not UTF-8 become U+FFFD, control characters (line breaks, tabs) blanks; longer than
    TEXT_LIMIT characters, it is cut with an ellipsis."""
    if isinstance(text, bytes):
        text = text.decode("utf-8", errors="replace")
    else:
        text = text.encode("utf-8", errors="surrogateescape").decode("utf-8", errors="replace")
    text = "".join(" " if ord(c) < 32 or 127 <= ord(c) < 160 else c for c in text)
    if len(text) > TEXT_LIMIT:
        text = text[:TEXT_LIMIT - 1] + "\u2026"
    return text


def literal(text):
    """A gnuplot string expression whose value is `text` (a str); nothing in it is evaluated.
    Line breaks are kept as line breaks (gnuplot draws them in titles)."""
    parts = []
    plain = []
    for c in text:
        if c in _PLAIN:
            plain.append(c)
            continue
        if plain:
            parts.append("'" + "".join(plain) + "'")
            plain = []
        parts.append('"' + "".join("\\%03o" % b for b in c.encode("utf-8")) + '"')
    if plain:
        parts.append("'" + "".join(plain) + "'")
    return " . ".join(parts) if parts else "''"


def y_range(values, margin=0.06):
    """The gnuplot command that spans the y axis over `values` (finite numbers, at least one),
    with `margin` of their span above and below; values all alike get a span around them.
    Raises GnuplotError for values past what gnuplot's axes can span."""
    low, high = min(values), max(values)
    if max(-low, high) > DRAWABLE:
        raise GnuplotError("cannot draw a value beyond \u00b11e300")
    pad = (high - low) * margin if high > low else max(1.0, abs(high) * 0.01)
    return "set yrange [%.17g:%.17g]" % (low - pad, high + pad)


def find():
    """The gnuplot program: $PRISONER_GNUPLOT, else gnuplot on the PATH; None if missing."""
    name = os.environ.get("PRISONER_GNUPLOT") or "gnuplot"
    return shutil.which(name)


def run(program, script, workdir, timeout=600):
    """Runs `script` (a str) through gnuplot in `workdir`; raises GnuplotError with gnuplot's
    first lines of complaint if it fails."""
    if "`" in script:
        # Every outside text goes through literal(), which never writes a backquote.
        raise GnuplotError("internal error: a backquote reached the gnuplot script")
    try:
        done = subprocess.run([program], input=script.encode("utf-8"), cwd=workdir,
                              stdin=None, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=timeout)
    except OSError as error:
        raise GnuplotError("cannot start %s: %s" % (program, error.strerror)) from None
    except subprocess.TimeoutExpired:
        raise GnuplotError("gnuplot took more than %d s" % timeout) from None
    if done.returncode != 0:
        complaint = [line.strip() for line in done.stderr.decode("utf-8", "replace").splitlines()
                     if line.strip() and line.strip() != "^"]
        raise GnuplotError("gnuplot failed: " + (" ".join(complaint[:3]) or
                                                 "exit status %d" % done.returncode))


def deliver(made, destination):
    """Copies the file `made` to `destination` (a name the user gave, str or bytes). A copy
    that fails once the destination was opened (and so emptied) removes what it half wrote;
    either way it raises GnuplotError with the system's reason."""
    opened = False
    try:
        with open(made, "rb") as source, open(destination, "wb") as target:
            opened = True
            shutil.copyfileobj(source, target)
    except OSError as error:
        if opened:
            try:
                os.unlink(destination)
            except OSError:
                pass
        raise GnuplotError("cannot write %s: %s" % (shown(destination), error.strerror)) from None


def shown(name):
    """A file name for a message: as readable text, never raw control bytes."""
    if isinstance(name, bytes):
        name = os.fsdecode(name)
    return readable(name) if any(ord(c) < 32 for c in name) or not name.isprintable() else name


def writable_directory(path):
    """None if files can be made in the directory of `path`, else the reason."""
    directory = os.path.dirname(path) or "."
    if not os.path.exists(directory):
        return "the directory %s does not exist" % shown(directory)
    if not os.path.isdir(directory):
        return "%s is not a directory" % shown(directory)
    if not os.access(directory, os.W_OK | os.X_OK):
        return "the directory %s cannot be written (%s)" % (
            shown(directory), "read-only file system" if _read_only(directory) else "permission denied")
    return None


def _read_only(directory):
    try:
        return bool(os.statvfs(directory).f_flag & os.ST_RDONLY)
    except OSError:
        return False

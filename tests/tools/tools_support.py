"""What the tools' Python tests share: tables of cases that run as named tests, and scratch
directories under the build tree."""
import os
import re
import shutil
import tempfile
import time
import unittest


def cases(table):
    """Marks a test method to run once per row of `table` ({case name: arguments}), each row
    as a test of its own, named test_<method>__<case> (unittest -v prints the names)."""
    def mark(method):
        method.table = table
        return method
    return mark


class TestCase(unittest.TestCase):
    """A TestCase whose methods marked with @cases become one test per case."""

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, method in list(vars(cls).items()):
            table = getattr(method, "table", None)
            if table is None:
                continue
            delattr(cls, name)
            for case, arguments in table.items():
                setattr(cls, "%s__%s" % (name, case), _bound(method, arguments))


def _bound(method, arguments):
    def test(self):
        return method(self, *arguments)
    test.__doc__ = None
    return test


def scratch_directory(test):
    """A directory under $TOOLS_SCRATCH (ctest sets it in the build tree; else the system's
    temporary directory), removed when `test` ends."""
    parent = os.environ.get("TOOLS_SCRATCH")
    if parent:
        os.makedirs(parent, exist_ok=True)
    path = tempfile.mkdtemp(prefix=type(test).__name__ + ".", dir=parent)
    test.addCleanup(shutil.rmtree, path, True)
    return path


def class_scratch_directory(cls):
    """A scratch directory as above for what the tests of class `cls` share, removed after them."""
    parent = os.environ.get("TOOLS_SCRATCH")
    if parent:
        os.makedirs(parent, exist_ok=True)
    path = tempfile.mkdtemp(prefix=cls.__name__ + ".", dir=parent)
    cls.addClassCleanup(shutil.rmtree, path, True)
    return path


def wait_until(test, condition, seconds, what):
    """Waits until condition() holds; fails `test`, saying `what` did not come, after `seconds`."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            test.fail("%s: not within %d s" % (what, seconds))
        time.sleep(0.02)


def y_ticks(path):
    """The tick labels of an SVG chart's y axis (the first of the leftmost ones, where panels
    share the page), (value, height on the page), lowest value first."""
    with open(path, encoding="utf-8") as svg:
        found = [(float(x), -float(y), float(value)) for x, y, value in re.findall(
            r'translate\(([0-9.]+),([0-9.]+)\)"[^>]*text-anchor="end">\s*<text>\s*([-0-9.e+]+)</text>', svg.read())]
    left = min(x for x, _, _ in found)
    axis = []
    for x, height, value in found:
        if x == left:
            if axis and value <= axis[-1][0]:
                break        # gnuplot writes an axis's ticks lowest first: another panel's axis
            axis.append((value, height))
    return axis

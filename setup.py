"""Builds the pyvorel extension; the metadata lives in pyproject.toml.

CFFI generates pyvorel._vorel_ffi from python/pyvorel/_build_ffi.py. The
library's C++ units are compiled in parallel, one job per CPU.

Every build starts from an empty temporary directory, so no object file of an
earlier build (or of another compiler or Python) ends up in a wheel; set
VOREL_PY_BUILD_DIR (e.g. build/python) to keep the objects between builds
while working on the package. The module uses only the stable ABI (CFFI
builds it with Py_LIMITED_API), so the wheel is tagged abi3 for the lowest
Python the package supports and installs on every later one.
"""

import atexit
import os
import shutil
import tempfile
from concurrent.futures import ThreadPoolExecutor

from setuptools import setup
from setuptools.command.build_ext import build_ext

# The lowest Python of requires-python in pyproject.toml, as a wheel tag.
LIMITED_API_TAG = "cp39"


def _parallel_compile(compiler, jobs):
    """Replaces compiler.compile with a version that runs units concurrently."""

    def compile(sources, output_dir=None, macros=None, include_dirs=None, debug=0,
                extra_preargs=None, extra_postargs=None, depends=None):
        macros, objects, extra_postargs, pp_opts, build = compiler._setup_compile(
            output_dir, macros, include_dirs, sources, depends, extra_postargs)
        cc_args = compiler._get_cc_args(pp_opts, debug, extra_preargs)

        def one(obj):
            src, ext = build[obj]
            compiler._compile(obj, src, ext, cc_args, extra_postargs, pp_opts)

        with ThreadPoolExecutor(max_workers=jobs) as pool:
            list(pool.map(one, [obj for obj in objects if obj in build]))
        return objects

    compiler.compile = compile


class BuildExt(build_ext):
    def build_extensions(self):
        # The hooks used are internal to distutils; without them, build serially.
        if all(hasattr(self.compiler, name) for name in ("_setup_compile", "_get_cc_args", "_compile")):
            _parallel_compile(self.compiler, os.cpu_count() or 1)
        super().build_extensions()


def _build_base():
    chosen = os.environ.get("VOREL_PY_BUILD_DIR")
    if chosen:
        return chosen
    scratch = tempfile.mkdtemp(prefix="pyvorel-build-")
    atexit.register(shutil.rmtree, scratch, ignore_errors=True)
    return scratch


BUILD_BASE = _build_base()

setup(
    cffi_modules=["python/pyvorel/_build_ffi.py:ffibuilder"],
    cmdclass={"build_ext": BuildExt},
    options={
        "build": {"build_base": BUILD_BASE},
        # The package metadata is written there too, not into the source tree.
        "egg_info": {"egg_base": BUILD_BASE},
        "bdist_wheel": {"py_limited_api": LIMITED_API_TAG},
    },
)

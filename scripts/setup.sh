#!/usr/bin/env bash
# Installs what building and testing vorel needs on a fresh Debian machine:
# a C++20 compiler, CMake, GoogleTest, clang with its sanitizer and fuzzer
# runtimes, Python's headers and venv module, and a Java runtime (the local
# Spark of the tests) from apt; then a virtual environment build/venv holding
# pytest and the optional engines (NumPy, pandas, pyarrow, Dask, PySpark).
# The environment sees the system's Python packages, so what is installed
# there already is not downloaded again; nothing is pip-installed into the
# system interpreter. Safe to run again; installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
VENV=build/venv

need_apt=()
command -v g++ >/dev/null 2>&1 || need_apt+=(g++)
command -v clang++ >/dev/null 2>&1 || need_apt+=(clang)
[ -e /usr/include/gtest/gtest.h ] || need_apt+=(libgtest-dev)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need_apt+=(libclang-rt-14-dev)
command -v nm >/dev/null 2>&1 || need_apt+=(binutils)
command -v python3 >/dev/null 2>&1 || need_apt+=(python3)
command -v java >/dev/null 2>&1 || need_apt+=(openjdk-17-jre-headless)  # local Spark in the tests
[ -x "$VENV/bin/python" ] || python3 -c 'import ensurepip, venv' >/dev/null 2>&1 || need_apt+=(python3-venv)
python3 -c 'import os, sysconfig; raise SystemExit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' \
  2>/dev/null || need_apt+=(python3-dev)

if [ ${#need_apt[@]} -gt 0 ]; then
  echo "setup.sh: installing with apt-get: ${need_apt[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # A JRE's install scripts expect the manual directory, which slim images lack.
  $SUDO mkdir -p /usr/share/man/man1
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need_apt[@]}" >/dev/null
fi

if [ ! -x "$VENV/bin/python" ]; then
  echo "setup.sh: creating the virtual environment $VENV"
  python3 -m venv --system-site-packages "$VENV"
fi
PY="$VENV/bin/python"
export PIP_DISABLE_PIP_VERSION_CHECK=1
pip_install() {
  echo "setup.sh: pip install into $VENV: $*"
  "$PY" -m pip install -q "$@"
}

command -v cmake >/dev/null 2>&1 || [ -x "$VENV/bin/cmake" ] || pip_install cmake
# The test runner; building pyvorel needs setuptools and CFFI (pip fetches them
# for the build itself).
"$PY" -c 'import pytest' 2>/dev/null || pip_install pytest
# NumPy and pandas are optional for users; the tests exercise the table outputs.
"$PY" -c 'import numpy, pandas' 2>/dev/null || pip_install numpy pandas
# The optional engines: Parquet/Arrow files, Dask and Spark (the tests start a
# local cluster of each).
"$PY" -c 'import pyarrow, dask.dataframe, dask.distributed, pyspark' 2>/dev/null \
  || pip_install pyarrow 'dask[dataframe,distributed]' pyspark

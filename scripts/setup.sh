#!/usr/bin/env bash
# Installs what building and testing vorel needs on a fresh Debian machine:
# a C++20 compiler, CMake, GoogleTest, clang with its sanitizer and fuzzer
# runtimes, Python's headers and pip, and pytest. Safe to run again; installs
# only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

need_apt=()
command -v g++ >/dev/null 2>&1 || need_apt+=(g++)
command -v clang++ >/dev/null 2>&1 || need_apt+=(clang)
[ -e /usr/include/gtest/gtest.h ] || need_apt+=(libgtest-dev)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need_apt+=(libclang-rt-14-dev)
command -v nm >/dev/null 2>&1 || need_apt+=(binutils)
command -v python3 >/dev/null 2>&1 || need_apt+=(python3)
command -v java >/dev/null 2>&1 || need_apt+=(openjdk-17-jre-headless)  # local Spark in the tests
python3 -m pip --version >/dev/null 2>&1 || need_apt+=(python3-pip)
python3 -c 'import os, sysconfig; raise SystemExit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' \
  2>/dev/null || need_apt+=(python3-dev)

if [ ${#need_apt[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  # A JRE's install scripts expect the manual directory, which slim images lack.
  $SUDO mkdir -p /usr/share/man/man1
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need_apt[@]}" >/dev/null
fi

# Debian's own Python refuses pip installs unless told otherwise.
export PIP_BREAK_SYSTEM_PACKAGES=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_ROOT_USER_ACTION=ignore

if ! command -v cmake >/dev/null 2>&1; then
  python3 -m pip install -q cmake
fi

# The Python side: the test runner (scripts/test.sh and scripts/demo.sh then
# build and install pyvorel from this checkout).
python3 -c 'import pytest' 2>/dev/null || python3 -m pip install -q pytest
# NumPy and pandas are optional for users; the tests exercise the table outputs.
python3 -c 'import numpy, pandas' 2>/dev/null || python3 -m pip install -q numpy pandas
# The optional engines: Parquet/Arrow files, Dask and Spark (the tests start a
# local cluster of each).
python3 -c 'import pyarrow, dask.dataframe, dask.distributed, pyspark' 2>/dev/null \
  || python3 -m pip install -q pyarrow 'dask[dataframe,distributed]' pyspark

#!/usr/bin/env bash
# Installs what building and testing vorel needs on a fresh Debian machine:
# a C++20 compiler, CMake, GoogleTest, and clang with its sanitizer and
# fuzzer runtimes. Safe to run again; installs only what is missing.
set -euo pipefail

need_apt=()
command -v g++ >/dev/null 2>&1 || need_apt+=(g++)
command -v clang++ >/dev/null 2>&1 || need_apt+=(clang)
[ -e /usr/include/gtest/gtest.h ] || need_apt+=(libgtest-dev)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need_apt+=(libclang-rt-14-dev)
command -v nm >/dev/null 2>&1 || need_apt+=(binutils)

if [ ${#need_apt[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need_apt[@]}" >/dev/null
fi

if ! command -v cmake >/dev/null 2>&1; then
  python3 -m pip install -q cmake
fi

#!/usr/bin/env bash
# Builds vorel and runs every test: the optimised build, the same suite under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threading test under
# ThreadSanitizer, a bounded fuzzing run of the SMILES reader, and the Python
# package pyvorel (installed from this checkout into the virtual environment
# build/venv that scripts/setup.sh made) with its pytest suite.
# Every build tree goes under build/ (release, asan, tsan, fuzz, venv):
# `rm -rf build` removes all of it.
# Usage: scripts/test.sh [fuzz seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS="${1:-60}"
JOBS="$(nproc 2>/dev/null || echo 2)"
VENV=build/venv
[ -x "$VENV/bin/python" ] || { echo "test.sh: no $VENV; run scripts/setup.sh first" >&2; exit 2; }
# CMake may have been installed into the environment by setup.sh.
PATH="$PWD/$VENV/bin:$PATH"

step() { printf '\n== %s ==\n' "$*"; }

step "release build and tests"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$JOBS"
ctest --test-dir build/release --output-on-failure -j "$JOBS"

step "address + undefined-behaviour sanitizer build and tests"
# -O1 keeps the sanitizer build quick to compile and its reports exact.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DVOREL_SANITIZE=ON -DVOREL_BUILD_BENCH=OFF -DVOREL_BUILD_EXAMPLES=OFF >/dev/null
cmake --build build/asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$JOBS"

step "thread sanitizer: concurrent parsing, canonicalisation, sanitize, tautomers and descriptors"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOREL_TSAN=ON -DVOREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$JOBS" --target thread_safety_test registry_test
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/thread_safety_test
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/registry_test --gtest_filter='*Thread*'

step "fuzzing the reader, sanitizer, large-molecule canonicalisation, descriptors and tautomers, at most ${FUZZ_SECONDS}s each"
# A fixed seed and run count make the run repeatable: what passes here passes
# in CI. Explore new inputs with fuzz/run_fuzz.sh alone (random seed), or
# fuzz/long_run.sh for long runs of every target.
FUZZ_FLAGS="-seed=20261212 -runs=60000" bash fuzz/run_fuzz.sh build/fuzz "$FUZZ_SECONDS"
FUZZER=sanitize_fuzzer FUZZ_FLAGS="-seed=20261212 -runs=15000" bash fuzz/run_fuzz.sh build/fuzz "$FUZZ_SECONDS"
FUZZER=canon_large_fuzzer FUZZ_FLAGS="-seed=20261212 -runs=300" bash fuzz/run_fuzz.sh build/fuzz "$FUZZ_SECONDS"
FUZZER=descriptors_fuzzer FUZZ_FLAGS="-seed=20261212 -runs=3000" bash fuzz/run_fuzz.sh build/fuzz "$FUZZ_SECONDS"
FUZZER=tautomer_fuzzer FUZZ_FLAGS="-seed=20261212 -runs=3000" bash fuzz/run_fuzz.sh build/fuzz "$FUZZ_SECONDS"

step "python package pyvorel and its tests"
PIP_DISABLE_PIP_VERSION_CHECK=1 "$VENV/bin/python" -m pip install -q .
# The engine tests (Parquet, Dask, Spark) fail rather than skip when an engine is missing.
VOREL_REQUIRE_ENGINES=1 "$VENV/bin/python" -m pytest tests/python -q -p no:cacheprovider

step "all tests passed"

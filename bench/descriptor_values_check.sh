#!/usr/bin/env bash
# Do the descriptor values of this tree equal those of a base commit?
# Builds the base commit's library in a separate directory (git archive into
# build/values-base/src, Release), dumps descriptors_compute_all over the data
# sets with bench/descriptor_dump against both libraries (the same program,
# LD_LIBRARY_PATH picks the library) and compares: integers equal, doubles
# bit-identical or within the relative tolerance.
#
# Usage: bench/descriptor_values_check.sh [BASE (default main)] [LIMIT (default 20000)] [REL (default 1e-12)]
# Data: ../shared/data/zinc250k.smi (first LIMIT lines), ../shared/data/diverse.smi and
# the large shapes of bench/size_shapes.hpp at 300, 1,000 and 2,500 heavy atoms plus a fused
# ladder of 90 six-rings.
set -euo pipefail
cd "$(dirname "$0")/.."
BASE="${1:-main}"
LIMIT="${2:-20000}"
REL="${3:-1e-12}"
DATA=../shared/data
WORK=build/values-base
JOBS="$(nproc 2>/dev/null || echo 2)"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$JOBS" --target vorel descriptor_dump >/dev/null
rm -rf "$WORK/src"
mkdir -p "$WORK/src"
git archive "$BASE" | tar -x -C "$WORK/src"
cmake -S "$WORK/src" -B "$WORK/build" -DCMAKE_BUILD_TYPE=Release -DVOREL_BUILD_TESTS=OFF \
  -DVOREL_BUILD_BENCH=OFF -DVOREL_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$WORK/build" -j "$JOBS" --target vorel >/dev/null

build/release/bench/descriptor_dump shapes "$WORK/shapes.smi"
status=0
for set in zinc250k diverse shapes; do
  limit=0
  [ "$set" = zinc250k ] && limit="$LIMIT"
  file="$DATA/$set.smi"
  [ "$set" = shapes ] && file="$WORK/shapes.smi"
  LD_LIBRARY_PATH="$WORK/build" build/release/bench/descriptor_dump dump "$file" "$WORK/$set.base.bin" --limit "$limit"
  LD_LIBRARY_PATH="build/release" build/release/bench/descriptor_dump dump "$file" "$WORK/$set.new.bin" --limit "$limit"
  echo "== $set (base $BASE against this tree)"
  build/release/bench/descriptor_dump compare "$WORK/$set.base.bin" "$WORK/$set.new.bin" --rel "$REL" || status=1
done
exit $status

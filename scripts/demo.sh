#!/usr/bin/env bash
# Sets up, builds vorel, and describes the bundled sample of drug-like
# molecules: one line per molecule with what was perceived.
# Usage: scripts/demo.sh [SMILES file, default samples/zinc_sample.smi]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target describe_smiles >/dev/null
build/examples/describe_smiles "${1:-samples/zinc_sample.smi}"

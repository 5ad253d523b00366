#!/usr/bin/env bash
# Sets up, installs the Python package pyvorel with its command-line tool, and
# writes the canonical SMILES of the bundled sample of drug-like molecules as
# CSV (id, smiles, canonical_smiles, error) on standard output, with a summary
# on standard error.
# Usage: scripts/demo.sh [SMILES file, default samples/zinc_sample.smi]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_ROOT_USER_ACTION=ignore PIP_BREAK_SYSTEM_PACKAGES=1 \
  python3 -m pip install -q .
# pip puts console scripts beside the interpreter; that may not be on PATH yet.
command -v vorel >/dev/null 2>&1 || PATH="$(python3 -c 'import sysconfig; print(sysconfig.get_path("scripts"))'):$PATH"
vorel canon "${1:-samples/zinc_sample.smi}"

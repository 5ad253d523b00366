#!/usr/bin/env bash
# Installs the Python package pyvorel with its command-line tool into a
# virtual environment (build/venv, created here) and writes the canonical
# SMILES of a file of molecules as CSV (id, smiles, canonical_smiles, error)
# on standard output, with a summary on standard error.
# Needs only a C++ compiler and Python's headers and venv module; those are
# installed with apt-get when missing (with sudo when not root). Nothing is
# installed into the system's Python.
# Usage: scripts/demo.sh [SMILES file, default samples/zinc_sample.smi]
set -euo pipefail
# A relative path names a file from where the script was started.
input="${1:-}"
if [ -n "$input" ]; then
  [ -f "$input" ] || { echo "demo.sh: no such file: $input" >&2; exit 2; }
  input="$(cd "$(dirname "$input")" && pwd)/$(basename "$input")"
fi
cd "$(dirname "$0")/.."
input="${input:-$PWD/samples/zinc_sample.smi}"
VENV=build/venv

say() { printf 'demo.sh: %s\n' "$*" >&2; }

need_apt=()
command -v g++ >/dev/null 2>&1 || need_apt+=(g++)
command -v python3 >/dev/null 2>&1 || need_apt+=(python3)
[ -x "$VENV/bin/python" ] || python3 -c 'import ensurepip, venv' >/dev/null 2>&1 || need_apt+=(python3-venv)
python3 -c 'import os, sysconfig; raise SystemExit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' \
  2>/dev/null || need_apt+=(python3-dev)
if [ ${#need_apt[@]} -gt 0 ]; then
  say "installing with apt-get: ${need_apt[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need_apt[@]}" >/dev/null
fi

if [ ! -x "$VENV/bin/python" ]; then
  say "creating the virtual environment $VENV"
  python3 -m venv --system-site-packages "$VENV"
fi
if [ -x "$VENV/bin/vorel" ]; then
  say "using the pyvorel already installed in $VENV (scripts/test.sh reinstalls it from this checkout)"
else
  say "building and installing pyvorel into $VENV (compiles the C++ library: a few minutes on two cores)"
  PIP_DISABLE_PIP_VERSION_CHECK=1 "$VENV/bin/python" -m pip install -q .
fi
say "vorel canon $input"
"$VENV/bin/vorel" canon "$input"

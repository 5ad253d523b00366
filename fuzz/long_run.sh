#!/usr/bin/env bash
# Long fuzzing of every target, one after the other, by hand (not in CI):
#
#   fuzz/long_run.sh [RUNS] [BUILD_DIR]
#
# RUNS       executions per target (default 10000000).
# BUILD_DIR  build tree for the fuzzers (default build/fuzz), as for run_fuzz.sh.
#
# Each target runs with a random seed and no time limit beyond a day; the
# executions done and any findings are summed up at the end from each
# target's log. Set JOBS to run that many fuzzing processes per target.
set -uo pipefail

script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
runs="${1:-10000000}"
build_dir="${2:-${script_dir}/../build/fuzz}"
jobs="${JOBS:-1}"
targets=(smiles_fuzzer sanitize_fuzzer canon_large_fuzzer descriptors_fuzzer tautomer_fuzzer)

summary=""
for target in "${targets[@]}"; do
  echo "== ${target}: ${runs} executions =="
  flags="-runs=${runs}"
  if [[ "${jobs}" -gt 1 ]]; then flags="${flags} -fork=${jobs}"; fi
  FUZZER="${target}" FUZZ_FLAGS="${flags}" bash "${script_dir}/run_fuzz.sh" "${build_dir}" 86400
  status=$?
  done_runs="$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "${build_dir}/fuzz-last.log" | awk '{s+=$2} END {print s+0}')"
  cp "${build_dir}/fuzz-last.log" "${build_dir}/fuzz-${target}.log"
  result="$([[ ${status} -eq 0 ]] && echo "0 findings" || echo "FINDING, see ${build_dir}/fuzz-artifacts/")"
  summary+="${target}: ${done_runs} executions, ${result}"$'\n'
done
echo
echo "${summary}"

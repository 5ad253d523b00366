#!/usr/bin/env bash
# Build a fuzzer with clang and run it for a bounded time.
#
#   fuzz/run_fuzz.sh [BUILD_DIR] [SECONDS]
#
# FUZZER     the target (default smiles_fuzzer; also sanitize_fuzzer).
#
# BUILD_DIR  build tree for the fuzzer (default: build/fuzz in the repository);
#            configured with clang, fuzzing on, tests, benchmarks and examples off, when
#            it has no cache yet.
# SECONDS    fuzzing time, libFuzzer's -max_total_time (default 60).
#
# Uses fuzz/smiles.dict as the token dictionary. The seed corpus in fuzz/corpus
# is copied to a temporary directory, so the
# repository is not modified; crash reproducers go to BUILD_DIR/fuzz-artifacts/.
# Exits non-zero when the build fails, the fuzzer finds a crash, leak or
# time-out, or a sanitizer report appears in its output.
# Extra libFuzzer flags may be passed in FUZZ_FLAGS (e.g. FUZZ_FLAGS="-jobs=2").
set -euo pipefail

script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo_root="$(cd "${script_dir}/.." && pwd)"

build_dir="${1:-${repo_root}/build/fuzz}"
seconds="${2:-60}"
if ! [[ "${seconds}" =~ ^[0-9]+$ ]] || [[ "${seconds}" -eq 0 ]]; then
  echo "run_fuzz.sh: SECONDS must be a positive integer, got '${seconds}'" >&2
  exit 2
fi
mkdir -p "${build_dir}"
build_dir="$(cd "${build_dir}" && pwd)"

if [[ ! -f "${build_dir}/CMakeCache.txt" ]]; then
  cmake -S "${repo_root}" -B "${build_dir}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug \
    -DVOREL_FUZZ=ON -DVOREL_BUILD_TESTS=OFF -DVOREL_BUILD_BENCH=OFF -DVOREL_BUILD_EXAMPLES=OFF
elif ! grep -q '^CMAKE_CXX_COMPILER_ID:INTERNAL=.*Clang' "${build_dir}/CMakeCache.txt" 2>/dev/null \
     && ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=.*clang\+\+' "${build_dir}/CMakeCache.txt"; then
  echo "run_fuzz.sh: ${build_dir} is configured with a compiler other than clang;" >&2
  echo "             give a fresh build directory" >&2
  exit 2
else
  cmake -S "${repo_root}" -B "${build_dir}" -DVOREL_FUZZ=ON
fi
target="${FUZZER:-smiles_fuzzer}"
cmake --build "${build_dir}" --target "${target}" -j "$(nproc 2>/dev/null || echo 2)"

fuzzer="${build_dir}/fuzz/${target}"
if [[ ! -x "${fuzzer}" ]]; then
  echo "run_fuzz.sh: ${fuzzer} was not built" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vorel-fuzz.XXXXXX")"
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}/corpus"
cp "${script_dir}/corpus/"* "${work}/corpus/"
artifacts="${build_dir}/fuzz-artifacts"
mkdir -p "${artifacts}"
log="${build_dir}/fuzz-last.log"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

echo "fuzzing for ${seconds} s; log: ${log}"
status=0
# shellcheck disable=SC2086
"${fuzzer}" \
  -max_total_time="${seconds}" \
  -max_len=4096 \
  -timeout=30 \
  -print_final_stats=1 \
  -dict="${script_dir}/smiles.dict" \
  -artifact_prefix="${artifacts}/" \
  ${FUZZ_FLAGS:-} \
  "${work}/corpus" 2>&1 | tee "${log}" || status=$?

if [[ ${status} -ne 0 ]]; then
  echo "run_fuzz.sh: the fuzzer exited with status ${status}; reproducers in ${artifacts}/" >&2
  exit 1
fi
if grep -Eq "ERROR: (Address|Leak|Undefined|Memory)Sanitizer|runtime error:|SUMMARY: .*Sanitizer|${target}: " "${log}"; then
  echo "run_fuzz.sh: a sanitizer or consistency report appeared in the log; see ${log}" >&2
  exit 1
fi
echo "run_fuzz.sh: no crash in ${seconds} s"

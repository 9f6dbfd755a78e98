#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# PE_WERROR=ON (or CI=true) treats compiler warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
werror=${PE_WERROR:-OFF}
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPE_WERROR="$werror"
cmake --build build -j "$jobs"
cd build
ctest --output-on-failure -j "$jobs" --timeout 600

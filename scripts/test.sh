#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# PE_WERROR=ON (or CI=true) treats compiler warnings as errors.
#   --sanitize  builds in build-asan with AddressSanitizer and UndefinedBehaviorSanitizer and runs
#               the suite there: any undefined behaviour stops the test, any leak of ours fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=false
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=true ;;
    *) echo "usage: bash scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh
jobs=${PE_JOBS:-$(nproc)}
preload=""
werror=${PE_WERROR:-OFF}
[ "${CI:-}" = "true" ] && werror=ON
if $sanitize; then
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  # Leaks inside SDL and the system libraries it loads are theirs; the file names each library.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  # SDL loads Mesa's software GL driver for a window under Xvfb and unloads it before the leak
  # check, which then cannot name what the driver still held. Loaded for the whole run, it stays
  # nameable and what it holds stays reachable. It then comes before the sanitizer's runtime.
  preload=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
  [ -n "$preload" ] && ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPE_WERROR="$werror" \
    -DPE_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
  cmake --build build-asan -j "$jobs"
  cd build-asan
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPE_WERROR="$werror"
  cmake --build build -j "$jobs"
  cd build
fi
LD_PRELOAD="$preload" ctest --output-on-failure -j "$jobs" --timeout 600

#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer and the address and undefined-behaviour sanitizers,
# and runs it for a while, seeded with the shipped content.
#   bash scripts/fuzz.sh TARGET [SECONDS] [JOBS]
# TARGET: scene, prefab, level, animation, prefs or remote. SECONDS: how long (default 300). JOBS: fuzzing
# processes side by side (default 1). New inputs go to build-fuzz/corpus/TARGET, findings to
# build-fuzz/findings/TARGET; run `build-fuzz/fuzz/fuzz_TARGET FILE` to replay one.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: bash scripts/fuzz.sh scene|prefab|level|animation|prefs|remote [SECONDS] [JOBS]"}
seconds=${2:-300}
jobs=${3:-1}
case "$target" in
  scene) seeds=(content/scenes) ;;
  prefab) seeds=(content/prefabs) ;;
  level) seeds=(content/levels) ;;
  animation) seeds=(content/animations/clips content/animations) ;;
  prefs) seeds=(fuzz/seeds/prefs) ;;
  remote) seeds=(fuzz/seeds/remote) ;;
  *) echo "fuzz: no target \"$target\" (scene, prefab, level, animation, prefs, remote)" >&2; exit 2 ;;
esac
bash scripts/setup.sh --fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DPE_FUZZ=ON -DPE_BUILD_TESTS=OFF -DPE_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$(nproc)" --target "fuzz_$target"
corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"
extra=()
# The dictionary holds the content files' words; the preference values and the configuration
# documents have none of them.
[ "$target" != prefs ] && [ "$target" != remote ] && extra+=(-dict=fuzz/content.dict)
[ "$jobs" -gt 1 ] && extra+=(-jobs="$jobs" -workers="$jobs")
# The first folder takes what the run finds new; the shipped content is only read.
exec "build-fuzz/fuzz/fuzz_$target" "$corpus" "${seeds[@]}" "${extra[@]}" -max_total_time="$seconds" \
  -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1

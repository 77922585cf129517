#!/usr/bin/env bash
# Builds the benchmark in Release (build-bench) and runs it: CPU per block for every patch and
# effect type, the instance's memory, and the budget check (exit status 1 when over budget).
# Arguments go to the benchmark program, e.g. --benchmark_filter=patch/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELK_BUILD_TESTS=OFF -DVELK_BUILD_BENCH=ON -DVELK_COPY_PLUGIN=OFF
cmake --build build-bench --target velk_bench -j"$(nproc)"

exec build-bench/bench/velk_bench "$@"

#!/usr/bin/env bash
# Builds the plug-in, every test program and the benchmark (built only, so it keeps compiling;
# scripts/bench.sh runs it), then runs all tests (under Xvfb for the editor).
# Then builds the unit tests once more with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan) and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELK_BUILD_TESTS=ON -DVELK_BUILD_BENCH=ON -DVELK_COPY_PLUGIN=OFF
cmake --build build-tests -j"$(nproc)"

xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build-tests --output-on-failure -j"$(nproc)" --timeout 600

# -O1 with line tables: half the compile time of -O3, readable sanitizer reports.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DVELK_SANITIZE=ON -DVELK_BUILD_TESTS=ON -DVELK_BUILD_HOST_TESTS=OFF -DVELK_COPY_PLUGIN=OFF
cmake --build build-asan --target velk_unit_tests -j"$(nproc)"

ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600

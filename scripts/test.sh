#!/usr/bin/env bash
# Builds the plug-in and every test program, then runs all tests (under Xvfb for the editor).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELK_BUILD_TESTS=ON -DVELK_COPY_PLUGIN=OFF
cmake --build build-tests -j"$(nproc)"

xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir build-tests --output-on-failure -j"$(nproc)" --timeout 600

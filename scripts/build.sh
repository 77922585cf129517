#!/usr/bin/env bash
# Builds the VST3 plug-in in Release and installs the bundle into ~/.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELK_BUILD_TESTS=OFF -DVELK_COPY_PLUGIN=ON
cmake --build build --target VELK_VORNIX_VST3 -j"$(nproc)"

echo "Installed: $HOME/.vst3/VELK-VORNIX.vst3"

#!/usr/bin/env bash
# Installs the Debian packages the build (and, with "test", the tests) need; only missing ones.
set -euo pipefail

packages=(cmake ninja-build pkg-config g++ ccache patch juce-modules-source)
if [ "${1:-}" = "test" ]; then
    # libglib2.0-bin brings gsettings, which JUCE runs when an editor first opens: a test watches it.
    # valgrind checks the host's oversized process calls for writes out of bounds.
    packages+=(libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool python3 ardour libglib2.0-bin valgrind)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

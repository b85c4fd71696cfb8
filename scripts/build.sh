#!/usr/bin/env bash
# Configures and builds one preset (default: "default").
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
# Ninja when it is installed; a build folder keeps the generator it was first made with.
generator=()
if command -v ninja >/dev/null && [ ! -f "build/$preset/CMakeCache.txt" ]; then
  generator=(-G Ninja)
fi
cmake --preset "$preset" "${generator[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

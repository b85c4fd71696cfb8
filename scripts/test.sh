#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, scenario and, with Xvfb, the window tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset"

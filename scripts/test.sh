#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, scenario and, with Xvfb, the window tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset="${1:-default}"
scripts/build.sh "$preset"
# The tests run with a home folder of their own, which must hold no player data afterwards: a test
# that reaches the real data folder is a fault.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_DATA_HOME="$home/.local/share" ctest --preset "$preset"
if [ -e "$home/.local/share/tavrin" ]; then
  echo "the tests wrote into the player's data folder:" >&2
  find "$home/.local/share/tavrin" >&2
  exit 1
fi

#!/usr/bin/env bash
# Sets up, builds and starts the game. Without a display it runs headless for a short while instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/src/tavrin "$@"
fi
echo "No display found: running headless for 10 seconds of game time." >&2
exec build/default/src/tavrin --headless --seconds 10 "$@"

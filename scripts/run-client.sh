#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the headless client (its headless player
# plays) on local defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target quornix-client
# Without options the client's own default is a whole battle and back to the menu.
exec ./build/release/quornix-client "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the headless client (its headless player
# plays) on local defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target quornix-client
# Without options the headless player gets a minute: start-up, terms, main menu and the battle request.
if [ "$#" -eq 0 ]; then set -- --frames 3600; fi
exec ./build/release/quornix-client "$@"

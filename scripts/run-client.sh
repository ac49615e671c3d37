#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the headless client (its headless player
# plays) on local defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target quornix-client
# Without options the headless player gets a whole battle and a little more (about four minutes on the
# wall clock): start-up, terms, main menu, matchmaking with bots, the three-minute round, the result and
# the main menu again.
if [ "$#" -eq 0 ]; then set -- --frames 15000; fi
exec ./build/release/quornix-client "$@"

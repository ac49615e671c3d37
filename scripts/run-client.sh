#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the headless client on local defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target quornix-client
exec ./build/release/quornix-client "$@"

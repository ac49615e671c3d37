#!/usr/bin/env bash
# Installs what is missing, builds the test preset (sanitizers on) and runs every suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset test
# Sanitizer builds of the record-heavy files take much memory: at most eight compilers at once.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build --preset test -j "$jobs"
ctest --preset test -j 4 "$@"

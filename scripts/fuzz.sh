#!/usr/bin/env bash
# Builds the fuzz preset (clang; every library instrumented) and runs each fuzz entry for a while, two at a
# time at low priority. An entry runs on a working copy of its corpus under build/fuzz/corpus/<Name>, seeded
# from the repository's; a crash leaves its input under build/fuzz/crashes/<Name>/ (keep it in the
# repository's corpus once it is fixed). Prints each entry's executions per second and coverage; fails when
# an entry crashed.
# Usage: scripts/fuzz.sh [seconds per entry (600)] [entry ...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
entries=("$@")
if [ ${#entries[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do entries+=("$(basename "$src" .cpp)"); done
fi

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1
cmake --preset fuzz >/dev/null || exit 1
targets=()
for name in "${entries[@]}"; do targets+=("fuzz_$name"); done
nice cmake --build --preset fuzz -j 2 --target "${targets[@]}" || exit 1

corpus_of() {
  case "$1" in
    MessageDecoder) echo tests/net/corpus ;;
    *) echo "tests/fixtures/fuzz/$1" ;;
  esac
}

run_one() {
  local name=$1 out=build/fuzz/runs
  local work=build/fuzz/corpus/$name crashes=build/fuzz/crashes/$name
  mkdir -p "$work" "$crashes" "$out"
  cp -n "$(corpus_of "$name")"/* "$work"/ 2>/dev/null
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    nice -n 15 "build/fuzz/fuzz_$name" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$crashes/" >"$out/$name.log" 2>&1
  local status=$?
  local execs cov
  execs=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$out/$name.log" | tail -1)
  printf '%-20s %s  execs/s %-8s %s  corpus %s files\n' "$name" "$([ $status -eq 0 ] && echo ok || echo CRASH)" \
    "${execs:-?}" "${cov:-cov: ?}" "$(ls "$work" | wc -l)"
  return $status
}

failed=0
running=0
for name in "${entries[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ $running -ge 2 ]; then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done
echo "${#entries[@]} entries, $failed crashed (logs in build/fuzz/runs/)"
[ $failed -eq 0 ]

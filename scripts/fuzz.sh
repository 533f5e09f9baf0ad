#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the readers of outside input with libFuzzer, each for the given
# number of minutes:
#
#   bash scripts/fuzz.sh [minutes] [target...]
#
# minutes defaults to 10; the targets (all by default) are settings_file,
# rule_set, saved_item_list and hand_over_message. FUZZ_JOBS (default 1)
# targets run at a time. Needs clang (Debian: clang, which brings libFuzzer).
# The build and what the fuzzing finds stay in build-fuzz/: the inputs it
# learns in build-fuzz/corpus/<target>/ (the seeds in tests/fuzz/corpus/
# stay as they are), each input that made a target fail in
# build-fuzz/findings/<target>/, and the run's report in
# build-fuzz/<target>.log. A finding goes into the seed corpus once it is
# mended, so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
shift || true
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -eq 0 ]; then
  echo "The minutes are a whole number above 0." >&2
  exit 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(settings_file rule_set saved_item_list hand_over_message)
fi
jobs=${FUZZ_JOBS:-1}

compiler=${CXX:-}
if [ -z "$compiler" ]; then
  for candidate in clang++ clang++-16 clang++-15 clang++-14; do
    if command -v "$candidate" >/dev/null; then
      compiler=$candidate
      break
    fi
  done
fi
if [ -z "$compiler" ]; then
  echo "No clang++ here: install the Debian package clang." >&2
  exit 1
fi

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIVAR_CORE_ONLY=ON -DTESSIVAR_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# Each try writes its input to a file: in memory where the system has room
# for files there.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

fuzz() {
  local target=$1
  # The findings are this run's: earlier ones were looked at then.
  rm -rf "$build/findings/$target"
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  "$build/bin/fuzz_$target" -max_total_time=$((minutes * 60)) -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "tests/fuzz/corpus/$target" \
    >"$build/$target.log" 2>&1 || true
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  echo "Fuzzing $target for $minutes minutes"
  fuzz "$target" &
done
wait

status=0
for target in "${targets[@]}"; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log" | tail -n 1)
  findings=$(find "$build/findings/$target" -type f | wc -l)
  if [ -z "$execs" ]; then
    # The fuzzer ended before its report: it did not run as it should.
    echo "$target: did not run to its end, see $build/$target.log"
    status=1
    continue
  fi
  echo "$target: $execs inputs tried, $findings findings"
  [ "$findings" -eq 0 ] || status=1
done
exit $status

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test, from the repository's root: installs what is missing, builds
# the program and runs its tests (build/), then builds the GUI-free core
# (support, rules, items, the run and its randomized trials) with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs its tests again
# (build-sanitize/). A fault found by a sanitizer ends its test with a report.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSIVAR_CORE_ONLY=ON -DTESSIVAR_SANITIZE=ON
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"

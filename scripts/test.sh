#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test, from the repository's root: installs what is missing, builds
# the program, its tests and benchmarks once, with AddressSanitizer and
# UndefinedBehaviorSanitizer checking the program's code, and runs every test
# there (build-check/). A fault found by a sanitizer ends its test with a
# report. Each test program runs whole, in shards side by side; a build of
# your own can list and run each case by name (docs/DEVELOPING.md).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The code keeps one layout (.clang-format); a file that strays fails here.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# Each layer includes only the layers under it, and the core no Qt Widgets.
# The core's libraries link no Widgets, so a bare <QWidget> is not found
# there; a header of a layer above, or <QtWidgets/...>, would be, as every
# layer sees all of src/: they are caught here.
layer_breach() { # folder, then what it must not include
  git grep -nE "^\s*#\s*include\s*[<\"]($2)" -- "$1" && echo "$1 includes $2" >&2
}
if layer_breach src/support 'rules/|items/|app/|QtWidgets/' ||
  layer_breach src/rules 'items/|app/|QtWidgets/' ||
  layer_breach src/items 'app/|QtWidgets/'; then
  exit 1
fi
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Check \
  -DTESSIVAR_SANITIZE=ON -DTESSIVAR_TESTS_WHOLE=ON -DTESSIVAR_WERROR=ON
cmake --build build-check
# Leaks of system libraries are left out of the reports (tests/lsan.supp), in
# the processes that the tests start too.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --test-dir build-check --output-on-failure -j "$(nproc)"

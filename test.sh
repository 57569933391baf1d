#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest:
# first the sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, with the
# reader's fuzz target) with every test but the end-to-end ones; then the regular build, of only
# what the end-to-end and package tests need and the tests labelled "regular" (what the build
# without sanitizers does differently, so they run in both), whose CTest summary ends the output.
#
# TALLYVANE_EINVOICE_KIT=DIR names the e-invoice rules kit (default: ../shared/einvoice beside
# the repository). Without the kit the tests that check e-invoices by its rules are skipped;
# TALLYVANE_REQUIRE_EINVOICE_KIT=ON stops the run instead (CI sets it).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

scripts/install-deps.sh

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

kit=(-DTALLYVANE_REQUIRE_EINVOICE_KIT="${TALLYVANE_REQUIRE_EINVOICE_KIT:-OFF}")
if [ -n "${TALLYVANE_EINVOICE_KIT:-}" ]; then
    kit+=(-DTALLYVANE_EINVOICE_KIT="$TALLYVANE_EINVOICE_KIT")
fi

echo "== sanitizer build =="
# Line tables are all the sanitizers' reports need (-g1); full debug information only makes
# every object and link larger. The Qt headers are precompiled once for every target here; the
# regular build compiles the program's files each on its own, which keeps their includes honest.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTALLYVANE_PCH=ON \
    -DTALLYVANE_SANITIZE=ON -DTALLYVANE_FUZZ=ON -DTALLYVANE_BENCH=OFF "${kit[@]}" >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e

echo "== regular build =="
# Optimised as the program is shipped, with line tables only, as above.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${kit[@]}" >/dev/null
cmake --build build -j "$jobs" --target tallyvane_regular_tests
ctest --test-dir build --output-on-failure -j "$jobs" -L '^(e2e|regular)$'

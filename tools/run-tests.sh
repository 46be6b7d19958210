#!/usr/bin/env bash
# Runs every suite, prints each one's results and fails when any failed.
set -uo pipefail
build=${1:-build}
failed=()

echo "== host core (GoogleTest) =="
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || failed+=("host core")

echo "== host contract (node test runner, loopback harness) =="
LYROVA_HARNESS="$build/lyrova-harness" node --test tests/contract/*.test.mjs || failed+=("host contract")

echo "== user interface (Vitest) =="
(cd ui && npx vitest run) || failed+=("user interface")

echo "== user interface end to end (chromium against the harness) =="
LYROVA_HARNESS="$build/lyrova-harness" LYROVA_SHOTS="$build/e2e" node --test --test-concurrency=1 ui/e2e/*.test.mjs || failed+=("end to end")

echo "== window (Xvfb, openbox) =="
LYROVA_WINDOW_CHECK="$build/lyrova-window-check" node --test tests/window/*.test.mjs || failed+=("window")

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all suites passed"

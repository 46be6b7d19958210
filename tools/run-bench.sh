#!/usr/bin/env bash
# Prints the figures; nothing here passes or fails on speed.
set -euo pipefail
build=${1:-build}
LYROVA_HARNESS="$build/lyrova-harness" node bench/host_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/ui_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/library_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/window_cost_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/playback_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/analysis_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/casing_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/pitch_bench.mjs
LYROVA_HARNESS="$build/lyrova-harness" node bench/extra_sounds_bench.mjs
(cd ui && NO_COLOR=1 npx vitest bench --run)

#!/usr/bin/env bash
# Runs every suite, prints each one's results and times and fails when any failed.
# Three lanes at once: the real-time audio lane (the end-to-end files that listen to sound as it
# plays) one after another, so no two of them share chromium's audio timing; the real window,
# which plays into a sound server of its own; beside them everything else, the end-to-end files
# side by side, each file with its own harness and browser profile.
# LYROVA_TEST_JOBS: how many end-to-end files run side by side (default: half the cores).
set -uo pipefail
build=${1:-build}
cores=$(nproc)
jobs=${LYROVA_TEST_JOBS:-$(( cores / 2 > 1 ? cores / 2 : 1 ))}
logs=$(mktemp -d "${TMPDIR:-/tmp}/lyrova-tests.XXXXXX")
trap 'rm -rf "$logs"' EXIT
export LYROVA_HARNESS="$build/lyrova-harness" LYROVA_SHOTS="$build/e2e" LYROVA_WINDOW_CHECK="$build/lyrova-window-check"
export LYROVA_TEST_LOGS=$logs

# step NAME COMMAND...: the command's output to NAME's log, its seconds and result to the summary.
step() {
  local name=$1 start=$SECONDS rc
  shift
  "$@" >"$LYROVA_TEST_LOGS/$name.log" 2>&1
  rc=$?
  echo "$name $((SECONDS - start)) $rc" >>"$LYROVA_TEST_LOGS/summary"
  return $rc
}
export -f step

# The real-time audio files: crossfades, playback, extra sounds, transposition.
realtime=()
others=()
for f in ui/e2e/*.test.mjs; do
  case ${f##*/} in
    fades.* | playback.* | extraSounds.* | extra-sounds.* | *transpos*) realtime+=("$f") ;;
    *) others+=("$f") ;;
  esac
done
# The largest files first, so the last one to start is a short one.
mapfile -t others < <(ls -S "${others[@]}")

# Another make test on the machine: this one waits until it is done. Beside a second run the
# load reaches 40 and more, where the window's decks stand still and timed views pass before
# they are read; one after the other, both runs end sooner than side by side. Only this script
# holds the lock (a process left running by a suite never keeps it).
exec 9>>"${TMPDIR:-/tmp}/lyrova-make-test.lock"
if ! flock -n -x 9; then
  echo "another make test runs on this machine: waiting for it to end"
  flock -x 9
fi
started=$SECONDS
# The real window plays into a sound server of its own, in a session whose scheduling group goes
# first where the user may raise it. On a machine of 8 processors and more it starts with the
# lanes (its audio library renders ahead of the audio clock, so a busy machine delays its work
# instead of silencing it); on a smaller one, or with LYROVA_WINDOW_ALONE set, after them: on two
# cores beside both lanes its pads were heard weak and timed views were gone before they were read.
run_window() {
  setsid -w bash -c 'echo -5 >/proc/self/autogroup 2>/dev/null; step window node --test tests/window/*.test.mjs' 9>&- &
  lane_window=$!
}
lane_window=
window_beside=$(( cores >= 8 ))
[[ -n ${LYROVA_WINDOW_ALONE:-} ]] && window_beside=0
((window_beside)) && run_window
(
  for f in "${realtime[@]}"; do step "e2e ${f##*/}" node --test "$f"; done
) 9>&- &
lane_realtime=$!
# Niced: on a busy machine the real-time files get the cores first, and the rest (which only
# waits on events) takes longer instead of stretching what is heard. The kernel schedules each
# session as a group of its own, whose share a process's nice value does not change: the lane
# runs in a session of its own with its group niced, and so does each of its browsers
# (LYROVA_BROWSER_NICE).
others_lane() {
  echo 10 >/proc/self/autogroup 2>/dev/null
  renice -n 10 "$BASHPID" >/dev/null
  export LYROVA_BROWSER_NICE=10
  step core ctest --test-dir "$build" --output-on-failure -j "$cores"
  step contract node --test tests/contract/*.test.mjs
  # Vitest beside the end-to-end files, leaving them and the audio lane cores.
  step vitest bash -c "cd ui && npx vitest run --maxWorkers=$jobs" &
  printf '%s\n' "${others[@]}" | xargs -d '\n' -P "$jobs" -n 1 bash -c 'step "e2e ${1##*/}" node --test "$1"' -
  wait
}
export -f others_lane
export build cores jobs
others_list=$(printf '%s\n' "${others[@]}")
export others_list
setsid -w bash -c 'mapfile -t others <<<"$others_list"; others_lane' 9>&- &
lane_others=$!
# The sessions do not get the terminal's interrupt: they are ended with the run.
trap 'kill -TERM -- -"$lane_others" ${lane_window:+-"$lane_window"} 2>/dev/null; exit 130' INT TERM
wait "$lane_others"
wait "$lane_realtime"
((window_beside)) || run_window
wait "$lane_window"
total=$((SECONDS - started))

# Each suite's output in a fixed order, then the times.
print() {
  local title=$1
  shift
  echo "== $title =="
  for name in "$@"; do cat "$logs/$name.log"; done
}
e2e_names=()
for f in "${realtime[@]}" "${others[@]}"; do e2e_names+=("e2e ${f##*/}"); done
print "host core (GoogleTest)" core
print "host contract (node test runner, loopback harness)" contract
print "user interface (Vitest)" vitest
print "user interface end to end (chromium against the harness)" "${e2e_names[@]}"
print "window (Xvfb, openbox)" window

echo "== times (seconds; end-to-end files side by side: $jobs) =="
while read -r line; do
  rc=${line##* } rest=${line% *}
  printf '%5d  %s%s\n' "${rest##* }" "${rest% *}" "$( ((rc == 0)) || echo '  FAILED')"
done < <(sort "$logs/summary")
echo "total: ${total} s"

failed=()
declare -A suite=([core]="host core" [contract]="host contract" [vitest]="user interface" [window]="window")
while read -r line; do
  rc=${line##* }
  rest=${line% * *}
  ((rc == 0)) && continue
  case $rest in
    e2e\ *) failed+=("end to end (${rest#e2e })") ;;
    *) failed+=("${suite[$rest]:-$rest}") ;;
  esac
done <"$logs/summary"
# A step that never reported (a lane that died) counts as failed.
expected=$((4 + ${#e2e_names[@]}))
if (($(wc -l <"$logs/summary") != expected)); then failed+=("a suite that did not finish"); fi
if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "$(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')"
  exit 1
fi
echo "all suites passed"

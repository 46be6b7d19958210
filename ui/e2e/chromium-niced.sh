#!/bin/sh
# Playwright starts chromium in a session of its own, and the kernel schedules each session as a
# group of its own: the nice value of the lane that started it does not reach it. This sets the
# group's (LYROVA_BROWSER_NICE) before chromium runs.
echo "$LYROVA_BROWSER_NICE" >/proc/self/autogroup 2>/dev/null
renice -n "$LYROVA_BROWSER_NICE" -p $$ >/dev/null 2>&1
exec "$LYROVA_BROWSER_BINARY" "$@"

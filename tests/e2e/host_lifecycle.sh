#!/usr/bin/env bash
# The executable's ways in and out: a headless run of N frames, a stop signal, and a window asked
# for where no display exists. Every end goes through the one clean shutdown path.
set -euo pipefail
unroll="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. --frames runs out.
"$unroll" --headless --frames 30 --fixed-dt 0.0166 --seed 3 --data-dir "$tmp/data" 2>"$tmp/frames.log" \
  || fail "headless run exited $?"
grep -q "Shutting down: the requested frames have run" "$tmp/frames.log" || fail "no clean shutdown after --frames"
grep -q "Goodbye" "$tmp/frames.log" || fail "shutdown did not finish"

# 2. SIGTERM and SIGINT end a run that would go on for ever.
for sig in TERM INT; do
  "$unroll" --headless --data-dir "$tmp/data" 2>"$tmp/$sig.log" &
  pid=$!
  # The stop handlers are in place once the game says it started; a slow start (the sanitizer build
  # on a busy machine) must not meet the signal's default action instead.
  for _ in $(seq 1 300); do
    grep -q "Unroll started" "$tmp/$sig.log" && break
    sleep 0.05
  done
  grep -q "Unroll started" "$tmp/$sig.log" || fail "SIG$sig run did not start within 15 s"
  kill -s "$sig" "$pid"
  wait "$pid" || fail "SIG$sig run exited $?"
  grep -q "Shutting down: a stop signal arrived" "$tmp/$sig.log" || fail "SIG$sig did not take the clean path"
  grep -q "Goodbye" "$tmp/$sig.log" || fail "SIG$sig shutdown did not finish"
done

# 3. A window where there is no display: a plain message that names --headless.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$unroll" --frames 1 2>"$tmp/nodisplay.log"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "no-display run exited $rc, expected 2"
grep -q -- "--headless" "$tmp/nodisplay.log" || fail "no-display message does not name --headless"

# 4. A screenshot asked of a window where there is no display: the window's failed start is undone
# (its driver warm-up joined, SDL quit) and the picture is drawn offscreen. It draws, so the leak
# check knows SDL's bookkeeping for the GL driver kept loaded, as the other drawing runs do.
env -u DISPLAY -u WAYLAND_DISPLAY LSAN_OPTIONS="suppressions=$src/tests/fixtures/e2e/lsan.supp" \
  "$unroll" --screenshot "$tmp/fallback.png" --data-dir "$tmp/data" 2>"$tmp/fallback.log" \
  || fail "no-display screenshot run exited $?"
grep -q "taking the screenshot offscreen" "$tmp/fallback.log" || fail "no-display screenshot did not fall back"
[ -s "$tmp/fallback.png" ] || fail "no-display screenshot wrote no picture"
grep -q "Goodbye" "$tmp/fallback.log" || fail "no-display screenshot shutdown did not finish"

# 5. Bad arguments are refused with a message.
set +e
"$unroll" --frames banana 2>"$tmp/bad.log" >/dev/null
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "bad --frames accepted"


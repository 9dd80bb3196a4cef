#!/usr/bin/env bash
# The executable when things are not as they should be: whatever stands at the save path, a data
# directory it cannot use, a second copy of the game on the same directory, content that cannot
# start, a closed terminal and numbers it cannot run with. Every run ends, within seconds, with
# the exit code the README names; nothing the player had is lost.
set -euo pipefail
unroll="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
run() { timeout 60 "$unroll" --headless --fixed-dt 0.0166 "$@"; }

# 1. A pipe at the save path neither blocks the start nor is lost; the run then saves.
mkdir -p "$tmp/fifo/Data"
mkfifo "$tmp/fifo/Data/SaveData.json"
run --frames 30 --data-dir "$tmp/fifo" 2>"$tmp/fifo.log" || fail "run with a pipe at the save path exited $?"
[ -p "$tmp/fifo/Data/SaveData.json.corrupt" ] || fail "the pipe was not kept aside"
grep -q '"CurrentLevel":1' "$tmp/fifo/Data/SaveData.json" || fail "no new save after the pipe was kept"

# 2. Two broken saves in a row: both kept.
mkdir -p "$tmp/twice/Data"
echo 'first broken save' >"$tmp/twice/Data/SaveData.json"
run --frames 5 --data-dir "$tmp/twice" 2>/dev/null || fail "first broken save: exit $?"
echo 'second broken save' >"$tmp/twice/Data/SaveData.json"
run --frames 5 --data-dir "$tmp/twice" 2>/dev/null || fail "second broken save: exit $?"
grep -q 'first broken save' "$tmp/twice/Data/SaveData.json.corrupt" || fail "the first kept copy was lost"
grep -q 'second broken save' "$tmp/twice/Data/SaveData.json.corrupt.2" || fail "the second kept copy was lost"

# 3. A data directory that cannot be created: the game plays, writes nothing, warns once, exits 5.
echo "a file" >"$tmp/afile"
set +e
run --autoplay 1 --data-dir "$tmp/afile/below" >/dev/null 2>"$tmp/nodir.log"
rc=$?
set -e
[ "$rc" -eq 5 ] || fail "an unusable data directory exited $rc, expected 5"
[ "$(grep -c 'will not be saved' "$tmp/nodir.log")" -eq 1 ] || fail "expected the warning of the unsaved progress"
[ "$(grep -c '\[warning\]' "$tmp/nodir.log")" -eq 1 ] || fail "expected exactly one warning: $(grep '\[warning\]' "$tmp/nodir.log")"
grep -q "the progress of this run was not saved" "$tmp/nodir.log" || fail "no word of the lost progress"

# 4. Two copies on one data directory: the second plays without saving and says so.
"$unroll" --headless --frames 400 --data-dir "$tmp/shared" 2>"$tmp/first.log" &
first=$!
for _ in $(seq 50); do [ -f "$tmp/first.log" ] && grep -q "play begins" "$tmp/first.log" && break; sleep 0.1; done
set +e
run --frames 20 --data-dir "$tmp/shared" 2>"$tmp/second.log"
rc=$?
set -e
wait "$first" || fail "the first copy exited $?"
[ "$rc" -eq 5 ] || fail "the second copy exited $rc, expected 5"
grep -q "another copy of the game is using it" "$tmp/second.log" || fail "the second copy did not say why"

# 5. Content that cannot start: exit 3 with the cause, in seconds, never a curtain for ever.
cp -r "$src/content" "$tmp/content"
echo '{"record": "StaticDataScenes", "fields": {"InitialScene": "Initial", "MainScene": "Nowhere"}}' \
  >"$tmp/content/StaticData/Scenes.json"
set +e
timeout 20 "$unroll" --headless --content "$tmp/content" --data-dir "$tmp/broken" 2>"$tmp/broken.log"
rc=$?
set -e
[ "$rc" -eq 3 ] || fail "a start that cannot complete exited $rc, expected 3"
grep -q "the game cannot go on: the scene 'Nowhere'" "$tmp/broken.log" || fail "the cause was not named"

# 6. A closed terminal (SIGHUP) ends through the clean shutdown, and the progress is saved.
"$unroll" --headless --data-dir "$tmp/hup" 2>"$tmp/hup.log" &
pid=$!
for _ in $(seq 50); do grep -q "play begins" "$tmp/hup.log" 2>/dev/null && break; sleep 0.1; done
kill -s HUP "$pid"
wait "$pid" || fail "SIGHUP run exited $?"
grep -q "Shutting down: a stop signal arrived" "$tmp/hup.log" || fail "SIGHUP did not take the clean path"
[ -f "$tmp/hup/Data/SaveData.json" ] || fail "SIGHUP run left no save"
if grep -q "shut down before the load finished" "$tmp/hup.log"; then fail "a clean stop logged an error"; fi

# 7. Numbers it cannot run with are refused with exit 2 and a short message.
for args in "--fixed-dt nan" "--fixed-dt 1e39" "--fixed-dt 0" "--frames 99999999999999999999" "--seed -1" \
  "--seed 18446744073709551616" "--safe-area 2147483647,0,0,0" "--autoplay 0"; do
  set +e
  # shellcheck disable=SC2086
  "$unroll" --headless $args >/dev/null 2>"$tmp/arg.log"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, expected 2"
  [ "$(wc -c <"$tmp/arg.log")" -lt 400 ] || fail "'$args' printed a message that is far too long"
done
set +e
"$unroll" --headless --data-dir "" >/dev/null 2>"$tmp/arg.log"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "an empty --data-dir exited $rc, expected 2"

echo "failures end cleanly: all cases passed"

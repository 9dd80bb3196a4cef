#!/usr/bin/env bash
# Automated play of the real game: twenty levels in one run, the save file they leave behind, and a
# second run that goes on from the saved level.
set -euo pipefail
unroll="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# The integer value of a key in a one-line JSON text.
value() { grep -o "\"$1\": *-\?[0-9]*" <<<"$2" | head -n1 | grep -o -- '-\?[0-9]*$'; }

"$unroll" --headless --fixed-dt 0.0166 --seed 7 --autoplay 20 --data-dir "$tmp/data" \
  >"$tmp/first.out" 2>"$tmp/first.log" || fail "the first run exited $? ($(tail -n 3 "$tmp/first.log"))"
[ "$(grep -c '^template ' "$tmp/first.out")" -eq 20 ] || fail "expected 20 level lines, got: $(cat "$tmp/first.out")"
grep -q "Shutting down: the game asked to quit" "$tmp/first.log" || fail "the run did not end by asking to quit"

save="$(cat "$tmp/data/Data/SaveData.json")"
coins=$(sed -n 's/.*, coins \([0-9]*\),.*/\1/p' "$tmp/first.out" | awk '{ s += $1 } END { print s + 0 }')
[ "$(value CountFinishLevel "$save")" -eq 20 ] || fail "CountFinishLevel in $save"
[ "$(value CountCoin "$save")" -eq "$coins" ] || fail "CountCoin in $save is not the $coins coins the rolls paid"

# Levels 1..15 in order, then drawn; the level after the last win obeys the random rule.
for i in $(seq 1 15); do
  sed -n "${i}p" "$tmp/first.out" | grep -q "^template $i, level $i," || fail "line $i is not level $i in order"
done
data="$(cat "$src/content/StaticData/DataLevels.json")"
total=$(value TotalLevels "$data")
tutorials=$(grep -o '"LevelsWithTutorial": *\[[^]]*\]' <<<"$data" | grep -o '[0-9]\+' | tr '\n' ' ')
current=$(value CurrentLevel "$save")
last=$(tail -n 1 "$tmp/first.out" | sed 's/^template \([0-9]*\),.*/\1/')
[ "$current" -ge 1 ] && [ "$current" -le "$total" ] || fail "CurrentLevel $current outside 1..$total"
for t in $tutorials; do
  [ "$current" -ne "$t" ] || fail "CurrentLevel $current is a tutorial level"
done
set -- $tutorials
if [ $((total - $#)) -ne 1 ]; then
  [ "$current" -ne "$last" ] || fail "CurrentLevel $current repeats the level just won"
fi

# The second run goes on from the saved level and shows the next number.
"$unroll" --headless --fixed-dt 0.0166 --seed 8 --autoplay 1 --data-dir "$tmp/data" \
  >"$tmp/second.out" 2>"$tmp/second.log" || fail "the second run exited $?"
grep -q "^template $current, level 21," "$tmp/second.out" || fail "the second run played: $(cat "$tmp/second.out")"
save="$(cat "$tmp/data/Data/SaveData.json")"
[ "$(value CountFinishLevel "$save")" -eq 21 ] || fail "CountFinishLevel after the second run: $save"
echo "ok: 21 levels, $coins coins in the first run, then template $current"

#!/usr/bin/env bash
# unroll --check-content on levels: the real levels pass; a level without its controller, a level
# count that does not match the templates, a roll that cannot be tapped, and a list of tutorial
# levels that does not match the templates' tutorials are each reported.
set -euo pipefail
unroll="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$unroll" --check-content --content "$src/content" >"$tmp/good.out" 2>/dev/null || fail "the real content failed: $(cat "$tmp/good.out")"
grep -q "every one was won by the automated player" "$tmp/good.out" || fail "no level report: $(cat "$tmp/good.out")"

cp -r "$src/content" "$tmp/content"
total="$(grep -o '"TotalLevels": *[0-9]*' "$src/content/StaticData/DataLevels.json" | grep -o '[0-9]*$')"
more=$((total + 1))
sed -i -E 's/\{"type":"GameController"[^}]*\},?//' "$tmp/content/Levels/Level 2.prefab.json"
sed -i -e 's/,"_tapOnly":true//g' -e 's/"type":"ToiletRollCollider"/"type":"Coin"/g' "$tmp/content/Levels/Level 3.prefab.json"
sed -i "s/\"TotalLevels\": *$total/\"TotalLevels\": $more/" "$tmp/content/StaticData/DataLevels.json"
sed -i 's/"LevelsWithTutorial": *\[1, 2\]/"LevelsWithTutorial": [1, 3]/' "$tmp/content/StaticData/DataLevels.json"
set +e
"$unroll" --check-content --content "$tmp/content" >"$tmp/bad.out" 2>/dev/null
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "faulty levels exited $rc: $(cat "$tmp/bad.out")"
grep -q "Levels/Level 2.prefab: the root carries no GameController" "$tmp/bad.out" || fail "missing controller not reported: $(cat "$tmp/bad.out")"
grep -q "Levels/Level 3.prefab: roll '.*' has no collider with a ToiletRollCollider" "$tmp/bad.out" || fail "untappable roll not reported: $(cat "$tmp/bad.out")"
grep -q "Levels/Level $more.prefab: missing, but DataLevels counts $more levels" "$tmp/bad.out" || fail "level count not reported: $(cat "$tmp/bad.out")"
grep -q "Levels/Level 2.prefab: it carries a tutorial, but LevelsWithTutorial of DataLevels does not list it" "$tmp/bad.out" || fail "unlisted tutorial not reported: $(cat "$tmp/bad.out")"
grep -q "Levels/Level 3.prefab: LevelsWithTutorial of DataLevels lists it, but it carries no tutorial" "$tmp/bad.out" || fail "listed level without a tutorial not reported: $(cat "$tmp/bad.out")"
echo ok

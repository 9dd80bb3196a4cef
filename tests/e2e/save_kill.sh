#!/usr/bin/env bash
# Killing the game while it saves. A writer that saves ever higher progress through the game's own
# save path is killed with SIGKILL after a random 0 to 50 ms, two hundred times (the first one only
# once it has saved); after every kill the save must hold the old or the new progress, readable,
# never less than before, and no more than one temporary file may be left beside it. Then the real
# game is killed at random moments of a short autoplay: its save stays readable and never goes back.
set -euo pipefail
unroll="$1"
writer="${UNROLL_SAVE_WRITER:?UNROLL_SAVE_WRITER must name the save_writer_for_kill_test executable}"
runs="${SAVE_KILL_RUNS:-200}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
shopt -s nullglob

fail() { echo "FAIL: $*" >&2; exit 1; }

# The temporary files beside a save, into $left: SaveData.json.tmp and whatever per-writer names
# grow from it (any name in the directory with "tmp" in it, hidden ones too).
temporaries() { left=("${1%/*}"/*tmp* "${1%/*}"/.*tmp*); }

# Kills pid after the given milliseconds and waits for it; its exit code goes to $rc (137: killed).
kill_after_ms() {
  sleep "$(printf '%d.%03d' $(($2 / 1000)) $(($2 % 1000)))"
  kill -KILL "$1" 2>/dev/null || true
  set +e
  wait "$1" 2>/dev/null
  rc=$?
  set -e
}

# --- the writer -------------------------------------------------------------------------------------
data="$tmp/writer"
save="$data/Data/SaveData.json"
last=-1
old=0 new=0 midsave=0
for run in $(seq 1 "$runs"); do
  echo "$run" >"$tmp/started"
  "$writer" --write "$data" 2>"$tmp/writer.log" &
  if [ "$run" -eq 1 ]; then
    # The first writer lives until its first save is on disk, so that every later kill has a save
    # to lose, however slowly the writer starts on this machine.
    for _ in $(seq 1 2000); do
      [ ! -e "$save" ] || break
      sleep 0.01
    done
    [ -e "$save" ] || fail "the first writer made no save within 20 s: $(tail -n 3 "$tmp/writer.log")"
  fi
  kill_after_ms $! $((RANDOM % 51))
  [ "$rc" -eq 137 ] || fail "writer run $run ended on its own with exit code $rc: $(tail -n 3 "$tmp/writer.log")"

  temporaries "$save"
  [ ${#left[@]} -le 1 ] || fail "run $run: ${#left[@]} temporary files beside the save: ${left[*]##*/}"
  # A temporary file written since the run began: the kill came between its writing and its rename.
  for f in "${left[@]}"; do
    if [ "$f" -nt "$tmp/started" ]; then midsave=$((midsave + 1)); fi
  done
  corrupt=("$save".corrupt*)
  [ ${#corrupt[@]} -eq 0 ] || fail "run $run: a save the writer wrote was set aside as unreadable"

  [ -e "$save" ] || fail "run $run: the save is gone after progress $last was saved"
  read -r level wins coins < <("$writer" --check "$save") || fail "run $run: unreadable save: $(head -c 200 "$save")"
  [ "$coins" -eq "$wins" ] && [ "$level" -eq $((wins % 15 + 1)) ] ||
    fail "run $run: a save the writer never wrote: $(cat "$save")"
  if [ "$coins" -lt "$last" ]; then
    fail "run $run: progress went back from $last to $coins"
  elif [ "$coins" -eq "$last" ]; then
    old=$((old + 1))
  else
    new=$((new + 1))
  fi
  last="$coins"
done
echo "save writer: $runs runs, $midsave kills landed mid-save, outcomes: old $old, new $new, missing 0;" \
  "last saved progress $last"

# --- the game ---------------------------------------------------------------------------------------
game=(--headless --fixed-dt 0.0166 --seed 5 --autoplay 3 --data-dir "$tmp/game")
save="$tmp/game/Data/SaveData.json"
start=$(date +%s%N)
"$unroll" "${game[@]}" >/dev/null 2>"$tmp/game.log" || fail "a whole run exited $?: $(tail -n 3 "$tmp/game.log")"
whole_ms=$((($(date +%s%N) - start) / 1000000))
read -r _ wins _ < <("$writer" --check "$save") || fail "the save of a whole run is unreadable: $(cat "$save")"
[ "$wins" -eq 3 ] || fail "a whole run of three levels saved $wins wins"

kills=6 finished=0
for run in $(seq 1 "$kills"); do
  "$unroll" "${game[@]}" >/dev/null 2>"$tmp/game.log" &
  kill_after_ms $! $((RANDOM % (whole_ms + 1)))
  # A run may beat its kill; it must then have ended well.
  case "$rc" in
    137) ;;
    0) finished=$((finished + 1)) ;;
    *) fail "game run $run exited $rc: $(tail -n 3 "$tmp/game.log")" ;;
  esac
  [ -e "$save" ] || fail "game run $run: the save is gone"
  read -r _ now _ < <("$writer" --check "$save") || fail "game run $run: unreadable save: $(head -c 200 "$save")"
  [ "$now" -ge "$wins" ] || fail "game run $run: wins went back from $wins to $now"
  wins="$now"
  temporaries "$save"
  [ ${#left[@]} -le 1 ] || fail "game run $run: ${#left[@]} temporary files beside the save"
done
echo "game: $kills runs killed within ${whole_ms} ms ($finished ended first), the save readable after each," \
  "$wins wins saved"

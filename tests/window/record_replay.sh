#!/bin/sh
# Records a scripted window run, with real key and mouse input sent to the window when xdotool is here,
# then replays the recording headless: both traces must be equal, the window's own lines aside.
# Run under xvfb-run. Usage: record_replay.sh JELLYDASH WORKDIR
set -eu
bin=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/window" "$dir/replay"
cat > "$dir/script.txt" <<'END'
at 1 tap
at 1.3 tap
at 2 slider 0.8
at 4.5 slider 0.15
at 7 quit
END
"$bin" --scene 1 --data "$dir/window" --script "$dir/script.txt" --record "$dir/run.rec" \
       --trace "$dir/window.trace" > "$dir/window.out" 2>&1 &
pid=$!
if command -v xdotool > /dev/null; then
    if win=$(timeout 20 xdotool search --sync --onlyvisible --name "Jelly Dash" 2> /dev/null | head -n 1) && [ -n "$win" ]; then
        sleep 2
        # The size keys, a tap with the mouse, the wheel: the player's own input, not the script's.
        xdotool key --window "$win" Up Up Up || true
        xdotool mousemove --window "$win" 270 600 click 1 || true
        sleep 1
        xdotool key --window "$win" Down Down || true
        xdotool click --window "$win" 5 || true
    fi
fi
wait "$pid"
"$bin" --headless --data "$dir/replay" --script "$dir/script.txt" --replay "$dir/run.rec" \
       --trace "$dir/replay.trace" > "$dir/replay.out" 2>&1
frames=$(grep -c '^frame ' "$dir/run.rec")
inputs=$(grep -c '^[0-9]' "$dir/run.rec" || true)
echo "recording: $frames frames, $inputs inputs"
[ "$frames" -gt 100 ] || { echo "too few frames recorded"; exit 1; }
# Lines only the window writes: its device and frame-time notes.
strip() { grep -v -e '"message":"window: ' -e '"message":"audio: ' "$1"; }
strip "$dir/window.trace" > "$dir/window.cmp"
strip "$dir/replay.trace" > "$dir/replay.cmp"
[ -s "$dir/window.cmp" ] || { echo "empty trace"; exit 1; }
if ! cmp -s "$dir/window.cmp" "$dir/replay.cmp"; then
    echo "the replay's trace differs from the window's:"
    diff "$dir/window.cmp" "$dir/replay.cmp" | head -n 20
    exit 1
fi
echo "traces equal: $(wc -l < "$dir/window.cmp") lines"

#!/bin/sh
# A small device (1 GB) renders the 3D scene at its tier's share of the view and a large one (8 GB) at
# the full view; the window says the size it drew at. Run under xvfb-run. Usage: render_scale.sh JELLYDASH WORKDIR
set -eu
bin=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/small" "$dir/large"
run() {
    # A run that fails says how; the caller's set -e would otherwise stop the script without a word.
    "$bin" --scene 1 --data "$dir/$1" --device-memory-mb "$2" --quit-after 2 > "$dir/$1.out" 2>&1 || {
        rc=$?
        echo "the $1 device's run exited with $rc; its last lines:" >&2
        tail -n 60 "$dir/$1.out" >&2
        exit "$rc"
    }
    grep 'the 3D scene renders at' "$dir/$1.out" | tail -n 1 | sed 's/.*renders at \([0-9]*\)x\([0-9]*\) in a \([0-9]*\)x\([0-9]*\) view.*/\1 \2 \3 \4/'
}
small=$(run small 1024)
large=$(run large 8192)
echo "small: $small; large: $large"
[ -n "$small" ] && [ -n "$large" ] || { echo "no scene size reported"; exit 1; }
# Tier 0 draws at 0.6 of the view; a pixel of rounding either way.
echo "$small" | awk '{ w = $3 * 0.6; h = $4 * 0.6; if ($1 < w - 1 || $1 > w + 1 || $2 < h - 1 || $2 > h + 1) exit 1 }' ||
    { echo "the small device's scene is not at 0.6 of the view"; exit 1; }
echo "$large" | awk '{ if ($1 != $3 || $2 != $4) exit 1 }' || { echo "the large device's scene is scaled"; exit 1; }

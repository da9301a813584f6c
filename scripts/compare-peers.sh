#!/usr/bin/env bash
# Whole-process comparison with other Markdown engines on the same generated documents: median
# time, throughput, median peak memory, and our ratio to each.
# Usage: scripts/compare-peers.sh [SIZE...]
# Every size has the realistic document; sizes up to 10 KB, which measure start-up more than
# Markdown, and the largest also have the notes-shaped one; the largest has all variants.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmark-gfm cmark pulldown-cmark libmd4c-dev libmd4c-html0-dev hyperfine time python3
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target QuorvelPreview quorvel-corpus >/dev/null
work=build/compare
mkdir -p "$work"
cc -O2 -o "$work/md4c-driver" scripts/md4c-driver.c $(pkg-config --cflags --libs md4c-html)

sizes=("$@")
((${#sizes[@]})) || sizes=(1024 10240 65536 1048576 4194304)
for size in "${sizes[@]}"; do
  for variant in mixed notes code tables; do
    if [[ $size != "${sizes[-1]}" ]]; then
      [[ $variant == mixed || ($variant == notes && $size -le 10240) ]] || continue
    fi
    doc="$work/corpus-$variant-$size.md"
    build/release/bench/quorvel-corpus "$size" "$variant" > "$doc"
    declare -A commands=(
      [quorvel]="build/release/preview/QuorvelPreview $doc"
      [md4c]="$work/md4c-driver $doc"
      [pulldown-cmark]="sh -c 'exec pulldown-cmark -T -F -S -L < $doc'"
      [cmark]="cmark $doc"
      [cmark-gfm]="cmark-gfm -e table -e strikethrough -e autolink -e tasklist $doc"
    )
    names=(quorvel md4c pulldown-cmark cmark cmark-gfm)
    args=()
    for name in "${names[@]}"; do args+=(--command-name "$name" "${commands[$name]}"); done
    # Without a shell: on the small documents its start-up is as long as a whole preview, too long
    # to subtract. pulldown-cmark reads standard input only, so it alone runs through sh.
    hyperfine -N --style none --warmup 3 --min-runs 10 --export-json "$work/times-$variant-$size.json" "${args[@]}" >/dev/null
    # The median peak of five runs: a peak moves by a huge page or two from run to run.
    : > "$work/memory-$variant-$size.txt"
    for name in "${names[@]}"; do
      kb=$(for run in 1 2 3 4 5; do
        { /usr/bin/time -f '%M' sh -c "${commands[$name]} > /dev/null"; } 2>&1 | tail -1
      done | sort -n | sed -n 3p)
      echo "$name $kb" >> "$work/memory-$variant-$size.txt"
    done
    python3 scripts/compare-table.py "$doc" "$work/times-$variant-$size.json" "$work/memory-$variant-$size.txt"
  done
done

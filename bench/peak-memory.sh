#!/usr/bin/env bash
# Peak memory of whole previews of the generated documents (resident set, as the comparison with
# other engines measures it), against the input's size. Usage: bench/peak-memory.sh [SIZE] [PROGRAM]
# SIZE defaults to 4 MiB, the largest file a preview reads; PROGRAM to the release build's preview.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-4194304}
program=${2:-build/release/preview/QuorvelPreview}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target QuorvelPreview quorvel-corpus >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %12s %12s %14s %8s\n' document input page 'peak (KiB)' ratio
for variant in mixed notes code tables; do
  doc="$work/$variant.md"
  build/release/bench/quorvel-corpus "$size" "$variant" >"$doc"
  input=$(stat -c %s "$doc")
  page=$("$program" "$doc" | wc -c)
  # The smallest of three runs: huge pages the kernel cannot supply at once only add noise.
  peak=$(for _ in 1 2 3; do { /usr/bin/time -f %M "$program" "$doc" >/dev/null; } 2>&1 | tail -1; done | sort -n | head -1)
  printf '%-8s %12d %12d %14d %8.1f\n' "$variant" "$input" "$page" "$peak" "$(awk -v p="$peak" -v i="$input" 'BEGIN { print p * 1024 / i }')"
done

#!/usr/bin/env bash
# Peak memory of whole previews of the generated documents (resident set, as the comparison with
# other engines measures it) against the input's size, with the page faults of the same run.
# Usage: bench/peak-memory.sh [SIZE] [BUILD]
# SIZE defaults to 4 MiB, the largest file a preview reads; BUILD to build/release, a release
# build folder in which the preview and the corpus generator are built first.
set -euo pipefail
cd "$(dirname "$0")/.."
size=${1:-4194304}
build=${2:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target QuorvelPreview quorvel-corpus >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %10s %10s %12s %7s %7s\n' document input page 'peak (KiB)' ratio faults
for variant in mixed notes code tables; do
  doc="$work/$variant.md"
  "$build/bench/quorvel-corpus" "$size" "$variant" >"$doc"
  input=$(stat -c %s "$doc")
  page=$("$build/preview/QuorvelPreview" "$doc" | wc -c)
  # The smallest of three runs: a huge page the kernel cannot supply at once only adds noise.
  read -r peak faults < <(for _ in 1 2 3; do
    { /usr/bin/time -f '%M %R' "$build/preview/QuorvelPreview" "$doc" >/dev/null; } 2>&1 | tail -1
  done | sort -n | head -1)
  ratio=$(awk -v p="$peak" -v i="$input" 'BEGIN { printf "%.1f", p * 1024 / i }')
  printf '%-8s %10d %10d %12d %7s %7d\n' "$variant" "$input" "$page" "$peak" "$ratio" "$faults"
done

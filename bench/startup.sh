#!/usr/bin/env bash
# What a preview of a small file costs the process before and around the Markdown: CPU time
# (task-clock, user and kernel), page faults, and the calls that change mappings (mprotect, munmap,
# madvise: each flushes the TLB, which a virtual machine makes dear), for `--version` and the 1 KB
# and 10 KB generated documents, next to md4c's when its driver builds; then the wall time of each
# document against md4c's (and against OTHER, another build of the preview, if given) in
# alternating runs. Not a test: compare the numbers before and after a change, on one machine.
# Usage: bench/startup.sh [RUNS] [BUILD] [OTHER]   (needs perf and strace; RUNS defaults to 200)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
build=${2:-build/release}
other=${3:-}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target QuorvelPreview quorvel-corpus >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
preview="$build/preview/QuorvelPreview"
md4c=""
if cc -O2 -o "$work/md4c" scripts/md4c-driver.c $(pkg-config --cflags --libs md4c-html 2>/dev/null) 2>/dev/null; then
  md4c="$work/md4c"
fi
cc -O2 -o "$work/alternate-runs" bench/alternate-runs.c

measure() {  # name command...
  local name=$1
  shift
  local clock faults remaps
  read -r clock faults < <(perf stat -x, -e task-clock,page-faults -r "$runs" "$@" 2>&1 >/dev/null |
    awk -F, '$3 == "task-clock" { c = $1 } $3 == "page-faults" { f = $1 } END { print c, f }')
  remaps=$(strace -f -c -e trace=mprotect,munmap,madvise "$@" 2>&1 >/dev/null | awk '$NF == "total" { print $4 }')
  printf '%-28s %12.3f %8.0f %8s\n' "$name" "$clock" "$faults" "${remaps:-0}"
}

printf '%-28s %12s %8s %8s\n' run 'cpu (ms)' faults remaps
measure "quorvel --version" "$preview" --version
for size in 1024 10240; do
  for variant in mixed notes; do
    doc="$work/$variant-$size.md"
    "$build/bench/quorvel-corpus" "$size" "$variant" >"$doc"
    measure "quorvel $variant $size" "$preview" "$doc"
    [[ -z $md4c ]] || measure "md4c $variant $size" "$md4c" "$doc"
  done
done
for doc in "$work"/*.md; do
  echo "wall time (ms), $(basename "$doc"), alternating runs:"
  "$work/alternate-runs" "$runs" "$doc" "$preview" ${other:+"$other"} ${md4c:+"$md4c"}
done

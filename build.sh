#!/usr/bin/env bash
# Builds everything in release mode and previews the tour document.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
sample=examples/tour.md
[[ -f $sample ]] || sample=examples/sample.md
out="$PWD/build/$(basename "${sample%.*}").html"
build/release/preview/QuorvelPreview --diagrams --math -o "$out" "$sample"
echo "Preview written to $out"

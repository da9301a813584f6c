#!/usr/bin/env bash
# Prints the C++ files changed (committed, staged, unstaged or new) since the commit in
# .format-base, one a line. Code older than that commit is formatted and checked when it is next
# changed, not all at once.
set -euo pipefail
cd "$(dirname "$0")/.."
base=$(<.format-base)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "changed-sources: commit $base from .format-base is not in this clone (a shallow clone?)" >&2
  exit 1
fi
{
  git diff --name-only --diff-filter=d "$base" --
  git ls-files --others --exclude-standard
} | awk '/\.(cpp|hpp)$/ && !/^build\//' | sort -u | while read -r file; do
  if [[ -f $file ]]; then echo "$file"; fi
done

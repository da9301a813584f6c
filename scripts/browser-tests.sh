#!/usr/bin/env bash
# Checks the pages that QuorvelPreview writes in a real browser: Debian's Chromium, driven
# headless by playwright-core (tests/browser). Installs Chromium, Node.js and the npm packages
# when they are missing, builds the preview program when it is not built, and previews the
# documents into a temporary folder that is removed afterwards.
#   QUORVEL_PREVIEW    the program to test (default: the build folder's, built when needed)
#   QUORVEL_BUILD_DIR  the build folder (default: build/test, the test command's)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh chromium
# Node.js may come from elsewhere than Debian (with its own npm); install Debian's only without one.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then scripts/install-deps.sh nodejs npm; fi
# playwright-core needs Node.js 20 or later (Debian 12's own nodejs is 18).
if (($(node -p 'process.versions.node.split(".")[0]') < 20)); then
  echo "browser-tests: Node.js 20 or later is needed, found $(node --version)" >&2
  exit 1
fi
[[ -x /usr/bin/chromium ]] || { echo "browser-tests: /usr/bin/chromium is missing" >&2; exit 1; }

build=${QUORVEL_BUILD_DIR:-build/test}
program=${QUORVEL_PREVIEW:-$PWD/$build/preview/QuorvelPreview}
if [[ -z ${QUORVEL_PREVIEW:-} ]]; then
  [[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target QuorvelPreview
fi
[[ -x $program ]] || { echo "browser-tests: $program is not a program" >&2; exit 1; }

# The lock file pins playwright-core; install again only when it changed.
if ! cmp -s tests/browser/package-lock.json tests/browser/node_modules/.installed-lock.json; then
  (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock.json)
fi

pages=$(mktemp -d)
trap 'rm -rf "$pages"' EXIT
cd tests/browser
QUORVEL_PREVIEW=$program QUORVEL_PAGES=$pages node --test

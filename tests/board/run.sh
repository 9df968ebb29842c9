#!/usr/bin/env bash
# The situation board in a real browser: installs playwright-core (package-lock.json, no browser
# download) into the build tree, then drives Debian's chromium through board.mjs. Skipped (77),
# saying why, where node, npm or chromium is missing.
# Usage: run.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in node npm chromium; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
modules=$build/board-tests
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" 2>/dev/null || [ ! -d "$modules/node_modules" ]; then
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$modules" --no-audit --no-fund --loglevel=error
fi
exec node "$here/board.mjs" "$build" "$modules/node_modules"

#!/usr/bin/env bash
# Every C++ file of the tree as clang-format (.clang-format) writes it; names the ones that are not.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run -Werror
echo "clang-format: every file formatted"

#!/bin/sh
# Every C++ file of the project is as clang-format (.clang-format) writes it.
# Lists the files that are not, and fails.
set -e
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror $files >/dev/null 2>&1; then
  echo "These files are not formatted as .clang-format says (clang-format -i FILE mends them):" >&2
  clang-format --dry-run $files 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "format: every C++ file is as clang-format writes it"

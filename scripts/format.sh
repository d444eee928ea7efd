#!/usr/bin/env bash
# Formats every C++ file of the repository (tracked, and new ones not yet added; ignored ones
# such as build/ are left out) with the repository's .clang-format. With --check it changes
# nothing and fails when any file would change, showing the change each one needs as a diff.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f") # a tracked file deleted in the work tree has nothing to format
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' | sort -u)
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
      bad=$((bad + 1))
      clang-format "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - >&2 || true
    fi
  done
  if [ "$bad" -gt 0 ]; then
    echo "format: $bad file(s) differ from .clang-format (above); scripts/format.sh fixes them" >&2
    exit 1
  fi
  exit 0
fi
[ ${#files[@]} -eq 0 ] || clang-format -i "${files[@]}"

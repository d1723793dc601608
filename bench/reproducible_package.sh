#!/usr/bin/env bash
# Builds the Debian package of the current commit twice, from two clones in folders of
# different names and depths, without the compiler cache, and compares the two packages byte
# for byte. On a difference it lists the files that differ inside them.
#   bash bench/reproducible_package.sh
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$repo" rev-parse HEAD)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1
debs=()
for side in first/orbalume second/a/longer/folder/orbalume-clone; do
  git clone -q --no-checkout "$repo" "$work/$side"
  git -C "$work/$side" checkout -q "$commit"
  start=$(date +%s)
  bash "$work/$side/scripts/package.sh" >"$work/$(basename "$side").log" 2>&1
  echo "built in $work/$side in $(( $(date +%s) - start )) s"
  debs+=("$(ls "$work/$side"/build-package/*.deb)")
done
sha256sum "${debs[@]}"
if cmp -s "${debs[0]}" "${debs[1]}"; then
  echo "identical: $(basename "${debs[0]}")"
  exit 0
fi
echo "the packages differ"
for i in 0 1; do
  mkdir -p "$work/x$i"
  dpkg-deb -R "${debs[$i]}" "$work/x$i"
done
diff -r "$work/x0" "$work/x1" || true
exit 1

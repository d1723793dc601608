#!/usr/bin/env bash
# Makes the Debian package from this checkout: configures a build folder of its own (build-package/,
# or the folder given) that builds only the two programs and their manual pages, hardened with
# dpkg-buildflags, then runs cpack there. The same commit gives the same package, from any folder:
# every date inside is the last commit's.
#   bash scripts/package.sh [--build-only] [build folder]
# --build-only stops before cpack: the test build compiles the programs of its package test so,
# within its own job slots, and the test then runs the whole script on that folder.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_only=false
if [ "${1:-}" = --build-only ]; then
  build_only=true
  shift
fi
build_dir="${1:-$source_dir/build-package}"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$source_dir" log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH
# Files are added to the package with the permissions they are made with.
umask 022
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
      -DORB_PACKAGE_BUILD=ON "${launcher[@]}" >/dev/null
# Run by a make that shares its job slots (the test build), the build takes from those.
jobs=(-j"$(nproc)")
if [ -n "${ORB_MAKE_JOBSERVER:-}" ]; then
  jobs=()
fi
cmake --build "$build_dir" "${jobs[@]}"
if ! $build_only; then
  (cd "$build_dir" && cpack -G DEB)
fi

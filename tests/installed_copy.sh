#!/bin/sh
# installed_copy.sh BUILD_DIR PREFIX: installs the build into PREFIX and runs
# each program from there; each must find its drive files beside its bin/
# (the driver missing would end lines and circles, and the pie programs,
# with exit code 1).
set -eu
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
unset RASTERLAB_DRIVE_C RASTERLAB_DRIVE_E RASTERLAB_SNAPSHOTS RASTERLAB_TRACE
cd /
for program in lines circles pie piestrokes; do
    if ! RASTERLAB_DISPLAY=headless "$prefix/bin/$program" </dev/null >/dev/null; then
        echo "$program, installed in $prefix, failed" >&2
        exit 1
    fi
done

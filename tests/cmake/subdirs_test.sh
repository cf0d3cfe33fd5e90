#!/bin/sh
# Configures a project that lists an existing and then a missing folder with krodwell_add_subdirs:
# the configure must fail and name the missing folder; without it, it must pass and add the other.
# A headless configure leaves out a folder named in KRODWELL_HEADLESS_SKIPPED, but still fails on
# a missing one.
# Usage: subdirs_test.sh CMAKE MODULE_DIR WORK_DIR GENERATOR
# The generator is the build's own: a bare machine may have no make.
cmake=$1
modules=$2
work=$3
generator=$4
rm -rf "$work"
mkdir -p "$work/src/present" "$work/src/drawing"
echo 'message(STATUS "present was added")' >"$work/src/present/CMakeLists.txt"
echo 'message(STATUS "drawing was added")' >"$work/src/drawing/CMakeLists.txt"

configure() {
    cat >"$work/src/CMakeLists.txt" <<EOT
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES NONE)
list(APPEND CMAKE_MODULE_PATH "$modules")
include(KrodwellSubdirs)
set(KRODWELL_HEADLESS ${2:-OFF})
set(KRODWELL_HEADLESS_SKIPPED drawing missing)
krodwell_add_subdirs($1)
EOT
    rm -rf "$work/build"
    "$cmake" -G "$generator" -S "$work/src" -B "$work/build" >"$work/log" 2>&1
}

if configure "present missing"; then
    echo "a missing folder did not fail the configure"
    exit 1
fi
grep -q 'missing/CMakeLists.txt' "$work/log" || { echo "the failure does not name the folder:"; cat "$work/log"; exit 1; }
configure "present" || { echo "an existing folder failed the configure:"; cat "$work/log"; exit 1; }
grep -q 'present was added' "$work/log" || { echo "the folder was not added"; exit 1; }
configure "present drawing" || { echo "two existing folders failed the configure:"; cat "$work/log"; exit 1; }
grep -q 'drawing was added' "$work/log" || { echo "a skippable folder was left out of a full build"; exit 1; }
configure "present drawing" ON || { echo "a headless configure failed:"; cat "$work/log"; exit 1; }
grep -q 'present was added' "$work/log" || { echo "a headless build left out a kept folder"; exit 1; }
grep -q 'drawing was added' "$work/log" && { echo "a headless build added a skipped folder"; exit 1; }
if configure "present missing" ON; then
    echo "a missing folder did not fail a headless configure"
    exit 1
fi
rm -rf "$work"

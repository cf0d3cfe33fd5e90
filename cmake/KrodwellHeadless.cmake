# The headless build: the game without anything that draws, opens a window or runs Java (no GLES,
# EGL, SDL2, cairo, FreeType or JVM libraries). What it builds is what a phone's processor must
# compute the same as the desktop: calc, puzzle, the engine without its drawing backend, layout,
# widgets, scenes, app, drive, the simulator, and their tests. It is the only build a cross
# compiler gets, since the drawing stack's libraries are not installed for other processors
# (emscripten aside: the browser build has a list of its own and draws through WebGL).
if(CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
    set(krodwell_headless_default ON)
else()
    set(krodwell_headless_default OFF)
endif()
option(KRODWELL_HEADLESS "Build the game and its tests without drawing, window or Java libraries"
       ${krodwell_headless_default})
unset(krodwell_headless_default)

# Folders (from the source root) that krodwell_add_subdirs leaves out of a headless build.
set(KRODWELL_HEADLESS_SKIPPED
    engine/drawing/gles platform/offscreen platform/desktop platform/audio host
    tools/demo tools/play tools/artgen tools/screenshot
    tests/drawing tests/platform tests/host tests/artgen tests/tools/screenshot
    tests/engine/jni tests/app/jni server tests/server fuzz/server)

if(NOT KRODWELL_HEADLESS)
    return()
endif()

if(KRODWELL_BENCH)
    message(STATUS "krodwell: headless build, so no benchmarks (bench_drawing draws)")
    set(KRODWELL_BENCH OFF)
endif()

# The art generator needs cairo and FreeType, so the tree comes from a native run of it.
set(KRODWELL_ART_DIR "" CACHE PATH
    "Headless build: the resource tree written by a native krodwell-artgen")
if(NOT KRODWELL_ART_DIR)
    message(FATAL_ERROR "krodwell: a headless build needs KRODWELL_ART_DIR, the folder a native "
                        "`krodwell-artgen DIR` wrote (a native build writes build/<preset>/resources)")
endif()
foreach(part fonts 480X320_KT 1280X720_KT)
    if(NOT IS_DIRECTORY ${KRODWELL_ART_DIR}/${part})
        message(FATAL_ERROR "krodwell: KRODWELL_ART_DIR ${KRODWELL_ART_DIR} has no ${part}/: run "
                            "a native `krodwell-artgen ${KRODWELL_ART_DIR}` first (the arm64 "
                            "preset's: cmake --build --preset plain --target krodwell_resources)")
    endif()
endforeach()
set(KRODWELL_RESOURCE_DIR ${KRODWELL_ART_DIR})

add_library(krodwell_resource_root INTERFACE)
target_compile_definitions(krodwell_resource_root INTERFACE
                           KRODWELL_RESOURCE_DIR="${KRODWELL_RESOURCE_DIR}")

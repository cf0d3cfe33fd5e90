# What the browser build takes from outside the toolchain: pugixml from Debian's source package
# (scripts/build-web.sh fetches it into build/), googletest from Debian's source in /usr/src, the
# stb image code from Debian's headers, and the art from a native build's art generator.

set(KRODWELL_PUGIXML_SOURCE "" CACHE PATH "pugixml's unpacked source (its src/ folder inside)")
set(KRODWELL_ARTGEN "" CACHE FILEPATH "A native krodwell-artgen that draws the resource tree")

if(NOT EXISTS "${KRODWELL_PUGIXML_SOURCE}/src/pugixml.cpp")
    message(FATAL_ERROR "krodwell: no pugixml source at \"${KRODWELL_PUGIXML_SOURCE}\"; "
                        "scripts/build-web.sh fetches Debian's and sets KRODWELL_PUGIXML_SOURCE")
endif()
add_library(krodwell_pugixml STATIC ${KRODWELL_PUGIXML_SOURCE}/src/pugixml.cpp)
target_include_directories(krodwell_pugixml SYSTEM PUBLIC ${KRODWELL_PUGIXML_SOURCE}/src)
target_compile_options(krodwell_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS krodwell_pugixml)

# Exceptions are caught (the evaluator throws, the store catches) only with -fexceptions at
# compile and link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Linked at -O3, this emscripten (3.1.6) leaves a program with an import it never defines
# ("function import requires a callable"). The web preset compiles to bitcode (-flto) for size,
# and the link optimises the whole program for size as well.
add_link_options(-Oz -flto)

if(NOT EXISTS "${KRODWELL_ARTGEN}")
    message(FATAL_ERROR "krodwell: no art generator at \"${KRODWELL_ARTGEN}\"; build the game "
                        "preset's krodwell-artgen first (scripts/build-web.sh does)")
endif()
set(artgen_stamp ${KRODWELL_RESOURCE_DIR}/.krodwell-artgen.stamp)
add_custom_command(
    OUTPUT ${artgen_stamp}
    COMMAND ${KRODWELL_ARTGEN} ${KRODWELL_RESOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${artgen_stamp}
    DEPENDS ${KRODWELL_ARTGEN}
    COMMENT "Drawing the game's art into ${KRODWELL_RESOURCE_DIR}"
    VERBATIM)
add_custom_target(krodwell_resources ALL DEPENDS ${artgen_stamp})
add_library(krodwell_resource_root INTERFACE)
target_compile_definitions(krodwell_resource_root INTERFACE
                           KRODWELL_RESOURCE_DIR="${KRODWELL_RESOURCE_DIR}")
add_dependencies(krodwell_resource_root krodwell_resources)

if(KRODWELL_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Programs run under node with the real file system (tests make and read files), and may
    # grow their memory.
    set(KRODWELL_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endif()

set(KRODWELL_NATIVE_SIM "" CACHE FILEPATH
    "A native krodwell-sim, which the wasm one must equal (its test is left out without it)")

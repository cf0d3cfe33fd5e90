# Run first by `cmake --install`: the launcher hands the library folder to Java as a path list,
# which Java splits at ':', so a prefix (or library folder) with one is refused with a message.
set(krodwell_libpath "${CMAKE_INSTALL_PREFIX}/${krodwell_libdir}")
if(krodwell_libpath MATCHES ":")
    message(FATAL_ERROR "krodwell: cannot install into \"${CMAKE_INSTALL_PREFIX}\": the launcher "
                        "passes \"${krodwell_libpath}\" to Java as a library path, which Java "
                        "splits at ':'; choose a prefix without ':'")
endif()

# Run by `cmake --install`: writes the desktop entry with the launcher's path in the prefix the
# install goes to (which may differ from the one configured).
set(KRODWELL_EXEC "${CMAKE_INSTALL_PREFIX}/${krodwell_bindir}/krodwell")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/krodwell.desktop")
configure_file("${krodwell_desktop_template}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")

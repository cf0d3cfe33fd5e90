# Run by `cmake --install`: writes the desktop entry with the launcher's path in the prefix the
# install goes to (which may differ from the one configured). The path is one quoted argument
# of Exec: the quoting rule escapes " ` $ \ with a backslash, the string rule then doubles every
# backslash, and % is written %%.
set(path "${CMAKE_INSTALL_PREFIX}/${krodwell_bindir}/krodwell")
string(REPLACE "\\" "\\\\\\\\" path "${path}")
foreach(special "\"" "`" "$")
    string(REPLACE "${special}" "\\\\${special}" path "${path}")
endforeach()
string(REPLACE "%" "%%" path "${path}")
set(KRODWELL_EXEC "\"${path}\"")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/krodwell.desktop")
configure_file("${krodwell_desktop_template}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")

# The manual pages of the installed programs, in section 6 with the game: help2man reads each
# program's own --help, so a page never says other than the program does. Included by
# host/CMakeLists.txt with KRODWELL_HELP2MAN found.
set(krodwell_man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)

# krodwell_man_page(NAME SUMMARY INCLUDE COMMAND [DEPENDS...]): NAME.6 from COMMAND's --help,
# read through install/man-usage.sh by a stand-in of the program's name.
function(krodwell_man_page name summary include command)
    set(page ${krodwell_man_dir}/${name}.6)
    set(stand_in ${krodwell_man_dir}/bin/${name})
    file(GENERATE OUTPUT ${stand_in}
         CONTENT "#!/bin/sh
if [ \"$*\" = --help ]; then
    ${command} --help 2>&1 | sh \"${CMAKE_CURRENT_SOURCE_DIR}/install/man-usage.sh\"
else
    exec ${command} \"$@\"
fi
"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${KRODWELL_HELP2MAN} --no-info --no-discard-stderr --section=6
                --source=Krodwell "--version-string=${name} (Krodwell) ${PROJECT_VERSION}"
                "--name=${summary}" --include=${include} --output=${page} ${stand_in}
        DEPENDS ${include} ${stand_in} ${CMAKE_CURRENT_SOURCE_DIR}/install/man-usage.sh ${ARGN}
        COMMENT "Writing the manual page ${name}(6)"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY krodwell_man_pages ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()

# The launcher's page comes from the host's --help: the built jar run by Java.
get_target_property(host_jar krodwell_host JAR_FILE)
krodwell_man_page(krodwell "answer the sums before the worm reaches the apple"
                  ${CMAKE_CURRENT_SOURCE_DIR}/install/krodwell.h2m
                  "\"${Java_JAVA_EXECUTABLE}\" -jar \"${host_jar}\"" krodwell_host)
krodwell_man_page(krodwell-calc "the game's expression evaluator on standard input"
                  ${CMAKE_CURRENT_SOURCE_DIR}/install/tools.h2m "\"$<TARGET_FILE:krodwell-calc>\""
                  krodwell-calc)
krodwell_man_page(krodwell-puzzle "the game's questions and templates from the command line"
                  ${CMAKE_CURRENT_SOURCE_DIR}/install/tools.h2m "\"$<TARGET_FILE:krodwell-puzzle>\""
                  krodwell-puzzle)
get_property(pages GLOBAL PROPERTY krodwell_man_pages)
add_custom_target(krodwell_man_pages ALL DEPENDS ${pages})

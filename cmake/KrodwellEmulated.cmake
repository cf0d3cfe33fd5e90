# Running the tests of a cross build through CMAKE_CROSSCOMPILING_EMULATOR (qemu-user without
# binfmt_misc): ctest prefixes the emulator to a test whose command is a target, but a shell
# script that starts a program, or a program that starts itself again, cannot run a foreign
# executable by itself.

# krodwell_test_program(<var> <target>): the command a test script runs for <target>: its file,
# or when emulated a generated wrapper that starts it through the emulator.
function(krodwell_test_program var target)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        set(${var} $<TARGET_FILE:${target}> PARENT_SCOPE)
        return()
    endif()
    set(words "")
    foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
        string(REPLACE "'" "'\\''" word "${word}")
        string(APPEND words "'${word}' ")
    endforeach()
    set(wrapper ${PROJECT_BINARY_DIR}/emulated/${target})
    file(GENERATE OUTPUT ${wrapper}
         CONTENT "#!/bin/sh\nexec ${words}'$<TARGET_FILE:${target}>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    set(${var} ${wrapper} PARENT_SCOPE)
endfunction()

# krodwell_skip_when_emulated(<test> <reason>): under an emulator, ctest reports <test> (a name
# that gtest_discover_tests gives, known only when ctest runs) as not run, with the reason.
function(krodwell_skip_when_emulated test reason)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
        return()
    endif()
    string(MAKE_C_IDENTIFIER "${test}" file_name)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/skip_when_emulated_${file_name}.cmake)
    string(REPLACE "\"" "'" reason "${reason}")
    file(WRITE ${script}
         "message(NOTICE \"not run under the emulator: ${test}: ${reason}\")\n"
         "set_tests_properties(\"${test}\" PROPERTIES DISABLED TRUE)\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# krodwell_add_subdirs(dir...): adds each listed folder of the current source folder. A listed
# folder without a CMakeLists.txt stops the configure, so that a deleted or misspelt one cannot
# drop a module and its tests without a word; list a folder once it exists. A headless build
# leaves out the folders named in KRODWELL_HEADLESS_SKIPPED.
function(krodwell_add_subdirs)
    foreach(dir IN LISTS ARGN)
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            message(FATAL_ERROR "krodwell: ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt "
                                "is missing; list only folders that exist")
        endif()
        if(KRODWELL_HEADLESS)
            file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
            if(from_root IN_LIST KRODWELL_HEADLESS_SKIPPED)
                continue()
            endif()
        endif()
        add_subdirectory(${dir})
    endforeach()
endfunction()

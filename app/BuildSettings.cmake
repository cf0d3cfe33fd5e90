# Checks of the build settings and the escaping that carries them into the generated header.
# Messages never show the salt's value.

function(krodwell_check_build_settings)
    string(LENGTH "${KRODWELL_SCORE_SALT}" length)
    if(NOT length EQUAL 27)
        message(FATAL_ERROR "KRODWELL_SCORE_SALT must be 27 characters long (it has ${length})")
    endif()
    if(NOT KRODWELL_SCORE_SALT MATCHES "^[ -~]+$")
        message(FATAL_ERROR "KRODWELL_SCORE_SALT must hold printable ASCII characters only")
    endif()
    foreach(link IN ITEMS KRODWELL_SOCIAL_PAGE_LINK KRODWELL_STORE_PAGE_LINK)
        if(NOT ${link} MATCHES "^https?://[!-~]+$")
            message(FATAL_ERROR "${link} must be an http or https link without spaces")
        endif()
    endforeach()
endfunction()

# "\xHH" for every byte: nothing in the value can end the literal or start a trigraph.
function(krodwell_escape_bytes value out)
    string(HEX "${value}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# Runs the configure-time checks of the build settings on the values given with -D, and shows
# the escaped salt, as app/CMakeLists.txt would put it into the generated header.
include(${KRODWELL_SOURCE_DIR}/app/BuildSettings.cmake)
if(NOT DEFINED KRODWELL_SOCIAL_PAGE_LINK)
    set(KRODWELL_SOCIAL_PAGE_LINK "https://example.org/social")
endif()
if(NOT DEFINED KRODWELL_STORE_PAGE_LINK)
    set(KRODWELL_STORE_PAGE_LINK "https://example.org/store")
endif()
krodwell_check_build_settings()
krodwell_escape_bytes("${KRODWELL_SCORE_SALT}" escaped)
message(STATUS "escaped: ${escaped}")

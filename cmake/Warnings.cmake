# One place for warning flags. GCC 12 reports known false positives from inside
# the standard library at -O2 and -O3 (std::string's inlined copies read as
# overlapping: -Wrestrict); those are silenced here by name, never by dropping
# -Werror.
function(school_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-dangling-pointer -Wno-restrict)
  endif()
endfunction()

# One place for warning flags. GCC 12 reports known false positives from inside
# the standard library; those are silenced here by name, never by dropping
# -Werror. (-ffp-contract=off is a global option in the top CMakeLists.txt, so
# that a target without this helper keeps it.)
function(school_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # At -O2 and up, from inside the standard library's inlined templates.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-dangling-pointer)
    # At -O3 only (the release preset), two more from inlined library code:
    # -Wrestrict: std::operator+(const char*, std::string&&) inlines
    #   basic_string::insert -> _M_replace -> char_traits::copy
    #   (bits/basic_string.tcc, bits/char_traits.h) with an impossible size and
    #   reports an overlapping memcpy;
    # -Warray-bounds and -Wstringop-overread: std::vector<unsigned char>::insert
    #   of a range at the end inlines __uninitialized_move_if_noexcept_a ->
    #   std::copy (bits/stl_uninitialized.h, bits/stl_algobase.h) and reports a
    #   memcpy past the old storage, or from an empty one, that never happens.
    target_compile_options(${target} PRIVATE
      "$<$<CONFIG:Release>:-Wno-restrict;-Wno-array-bounds;-Wno-stringop-overread>")
  endif()
endfunction()

# clang (the fuzz preset): typeid(*c) of a std::unique_ptr takes the dynamic
# type through unique_ptr::operator* (bits/unique_ptr.h), a call clang cannot
# see to be free of side effects, so it warns of a potentially evaluated
# expression; the dereference is what is meant.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set_source_files_properties(engine/Instantiate.cpp PROPERTIES COMPILE_OPTIONS -Wno-potentially-evaluated-expression)
endif()

# The fuzz preset: clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over every library; the targets live in tests/fuzz.
if(NOT SCHOOL_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "SCHOOL_FUZZ needs clang (libFuzzer); configure with the fuzz preset")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# clang 14 cannot assemble these coroutine files with UndefinedBehaviorSanitizer's
# function check and coverage together ("Cannot represent a difference across
# sections" from the assembler). They are built without that one check, which
# is enough; every other check of UndefinedBehaviorSanitizer stays on.
set_source_files_properties(online/AnalyticsSDKInit.cpp online/BuryingPoiMgr.cpp world/DronesController.cpp PROPERTIES
  COMPILE_OPTIONS -fno-sanitize=function)

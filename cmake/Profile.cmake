# Profile-guided optimisation. TW_PROFILE=ON (the default) builds, once per
# build folder, an instrumented tomewise-bench in <build>/profile-gen, runs it
# under Wine on help files the build makes from the tests' fixtures
# (cmake/profile.sh), and compiles this build with the counts it wrote:
# -fprofile-use, the hot paths laid out and inlined for the conversion.
# Functions the training never ran are compiled as without a profile
# (-fprofile-partial-training). When the instrumented build or its training
# fails, the build goes on without a profile and says so. TW_PROFILE=OFF is
# the plain optimised build; GENERATE is the instrumented stage itself.
# The profile is kept: remove <build>/profile-gen to make a new one.
set(TW_PROFILE ON CACHE STRING "Profile-guided optimisation: ON, OFF, or GENERATE (the instrumented stage)")
set_property(CACHE TW_PROFILE PROPERTY STRINGS ON OFF GENERATE)

# Both stages name a counts file by the object's path below its own build
# folder, so that the second stage finds the first stage's counts.
if(TW_PROFILE STREQUAL "GENERATE")
  if(NOT TW_PROFILE_DATA)
    message(FATAL_ERROR "TW_PROFILE=GENERATE needs TW_PROFILE_DATA, the folder of the counts")
  endif()
  # Atomic counters: the conversion lays out pages on several threads.
  add_compile_options(-fprofile-generate=${TW_PROFILE_DATA} -fprofile-update=atomic
                      -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  add_link_options(-fprofile-generate=${TW_PROFILE_DATA})
elseif(TW_PROFILE)
  set(tw_profile_folder ${CMAKE_BINARY_DIR}/profile-gen)
  set(tw_profile_data ${tw_profile_folder}/data)
  if(NOT EXISTS ${tw_profile_data}/complete AND NOT EXISTS ${tw_profile_folder}/failed)
    message(STATUS "Profile: building the instrumented stage and training it under Wine (once; log: ${tw_profile_folder}/log)")
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/profile.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                            ${CMAKE_BUILD_TYPE} ${CMAKE_C_COMPILER_LAUNCHER}
                    OUTPUT_VARIABLE tw_profile_said OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(tw_profile_said)
      message(STATUS "${tw_profile_said}")
    endif()
  endif()
  if(EXISTS ${tw_profile_data}/complete)
    message(STATUS "Profile: optimising with ${tw_profile_data}")
    add_compile_options(-fprofile-use=${tw_profile_data} -fprofile-partial-training
                        -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                        -Wno-missing-profile -Wno-coverage-mismatch)
  else()
    message(WARNING "Profile: none (the instrumented stage failed, see ${tw_profile_folder}/log); building without one. Remove ${tw_profile_folder} to try again.")
  endif()
endif()

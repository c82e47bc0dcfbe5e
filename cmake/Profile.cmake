# Profile-guided optimisation. TW_PROFILE=ON (the default) builds, once per
# build folder, an instrumented tomewise-bench in <build>/profile-gen,
# converts help files under Wine with it (cmake/profile.sh: the tests'
# fixtures, and Sphinx's pages of docutils when Sphinx is installed), and
# compiles this build with the counts it wrote (-fprofile-use: branches,
# inlining and code layout arranged for the conversion's hot paths). When
# the instrumented stage or its training fails, the build goes on without a
# profile and says so in one warning. TW_PROFILE=OFF is the plain optimised
# build; GENERATE is the instrumented stage itself. The profile is kept:
# remove <build>/profile-gen to make a new one (counts older than a source
# are used where they still fit the code).
set(TW_PROFILE ON CACHE STRING "Profile-guided optimisation: ON, OFF, or GENERATE (the instrumented stage)")
set_property(CACHE TW_PROFILE PROPERTY STRINGS ON OFF GENERATE)

# Both stages keep a counts file (.gcda) beside its object: the first stage
# writes them in <build>/profile-gen, cmake/profile.sh copies them to the
# same places in <build>, where the second stage reads them, and ccache
# takes their contents into its key. (Options ccache does not know, such as
# -fprofile-prefix-path, -fprofile-update or -fprofile-partial-training,
# would make every compilation uncacheable.) GCC finds a function's counts
# by its name and the name of its source file as the compiler was given it;
# ccache with a base_dir hands the compiler paths relative to the build
# folder, which differ between the two stages' folders, so both stages run
# it without one.
set(tw_launcher "${CMAKE_CXX_COMPILER_LAUNCHER}")
if(TW_PROFILE)
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache")
      set(CMAKE_${lang}_COMPILER_LAUNCHER env CCACHE_BASEDIR= ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()
if(TW_PROFILE STREQUAL "GENERATE")
  # -pthread makes the counters atomic (-fprofile-update=prefer-atomic): the
  # conversion runs on several threads, and counts that lost updates would be
  # refused as corrupt by the second stage.
  add_compile_options(-fprofile-generate -pthread)
  add_link_options(-fprofile-generate)
elseif(TW_PROFILE)
  set(tw_profile_folder ${CMAKE_BINARY_DIR}/profile-gen)
  if(NOT EXISTS ${tw_profile_folder}/complete AND NOT EXISTS ${tw_profile_folder}/failed)
    message(STATUS "Profile: building the instrumented stage and training it under Wine (once; log: ${tw_profile_folder}/log)")
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/profile.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                            "${CMAKE_BUILD_TYPE}" "${tw_launcher}"
                    OUTPUT_VARIABLE tw_profile_said OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(tw_profile_said)
      message(STATUS "${tw_profile_said}")
    endif()
  endif()
  if(EXISTS ${tw_profile_folder}/complete)
    message(STATUS "Profile: optimising with the counts of ${tw_profile_folder}")
    set(tw_profile_counts ${tw_profile_folder})
  else()
    set(tw_profile_why "no counts")
    if(EXISTS ${tw_profile_folder}/failed)
      file(STRINGS ${tw_profile_folder}/failed tw_profile_why LIMIT_COUNT 1)
    endif()
    message(WARNING "Profile: none (${tw_profile_why}, see ${tw_profile_folder}/log): building without one; remove ${tw_profile_folder} to try again")
  endif()
endif()

# tw_profile_use(): compiles with -fprofile-use the sources the training ran,
# those with counts; the others (the tests, the windows) compile as without
# a profile, and ccache keeps them (it takes no -fprofile-use compilation
# without counts). Called once every target is defined.
function(tw_profile_use)
  if(NOT tw_profile_counts)
    return()
  endif()
  file(GLOB_RECURSE counts RELATIVE ${tw_profile_counts} ${tw_profile_counts}/*.gcda)
  set(used 0)
  foreach(c ${counts})
    # <folder>/CMakeFiles/<target>.dir/<source below the target's folder>.gcda
    if(c MATCHES "^(.*/)?CMakeFiles/([^/]+)\\.dir/(.+)\\.gcda$" AND TARGET ${CMAKE_MATCH_2})
      set(rel ${CMAKE_MATCH_3})
      get_target_property(dir ${CMAKE_MATCH_2} SOURCE_DIR)
      if(EXISTS ${dir}/${rel})
        set_source_files_properties(${dir}/${rel} DIRECTORY ${dir} PROPERTIES
          COMPILE_OPTIONS "-fprofile-use;-Wno-missing-profile;-Wno-coverage-mismatch")
        math(EXPR used "${used} + 1")
      endif()
    endif()
  endforeach()
  message(STATUS "Profile: ${used} sources compile with their counts")
endfunction()

# The layer check on small trees of the five folders: includes of the own
# folder and of lower ones pass; an include from a folder above stops it
# unless listed; a listed include that is gone stops it too.
# cmake -DLAYERS=<uilib/layers.cmake> -DSCRATCH=<folder> -P layers_check_test.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(failures "")

# check(<name> <listed includes> <expected output, or OK> <file> <lines>)
function(check name listed expected file lines)
  set(tree ${SCRATCH}/${name})
  foreach(folder foundation controls docking toolbars frames)
    file(WRITE ${tree}/${folder}/${folder}_part.h "#pragma once\n")
  endforeach()
  file(WRITE ${tree}/${file} "${lines}\n")
  file(WRITE ${tree}.cmake "include(${LAYERS})\nset(TW_UILIB_UPWARD_INCLUDES \"${listed}\")\ntw_uilib_check_layers(${tree})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${tree}.cmake RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
  if(expected STREQUAL "OK")
    if(NOT rc EQUAL 0)
      set(failures "${failures}\n${name}: refused: ${out}" PARENT_SCOPE)
    endif()
  elseif(rc EQUAL 0 OR NOT out MATCHES "${expected}")
    set(failures "${failures}\n${name}: wanted \"${expected}\", got (${rc}) ${out}" PARENT_SCOPE)
  endif()
endfunction()

set(lower "#include \"afxwin.h\"\n#include \"foundation_part.h\"\n#include \"controls_part.h\"\n#include \"docking_part.h\"")
check(own_and_lower "" OK docking/bar.cpp "${lower}")
check(from_above "" "uilib/docking/bar.cpp includes toolbars_part.h of uilib/toolbars" docking/bar.cpp
      "${lower}\n#include \"toolbars_part.h\"")
check(from_above_listed "docking/bar.cpp toolbars_part.h" OK docking/bar.cpp "${lower}\n#include \"toolbars_part.h\"")
check(listed_but_gone "docking/bar.cpp toolbars_part.h"
      "lists \"docking/bar.cpp toolbars_part.h\", which is no longer included" docking/bar.cpp "${lower}")
check(spaced_in_foundation "" "uilib/foundation/data.cpp includes controls_part.h of uilib/controls"
      foundation/data.cpp "  #  include \"controls_part.h\"")
check(header_in_controls "" "uilib/controls/edit.h includes frames_part.h of uilib/frames" controls/edit.h
      "#pragma once\n#include \"frames_part.h\"")

if(failures)
  message(FATAL_ERROR "The layer check answered wrongly:${failures}")
endif()

# seam_check.cmake - fails when product code calls a system function that the
# system-call table holds directly, instead of through AfxGetSystemCalls().
#
# cmake -DROOT=<source tree> [-DDIRS="<folder>;..."] -P seam_check.cmake
#
# The functions are read from the table's defaults (syscalls.cpp: "calls.pfnX
# = &::Name;"), so an entry added to the table is checked from then on. The
# window timers are the table's one stated exception (see afxsyscalls.h).
if(NOT DEFINED DIRS)
  set(DIRS app engine uilib platform)
endif()
set(table ${ROOT}/platform/afx/win/syscalls.cpp)
file(STRINGS ${table} defaults REGEX "calls\\.pfn[A-Za-z]+ = &::[A-Za-z_]+;")
set(names "")
foreach(line ${defaults})
  string(REGEX REPLACE ".*&::([A-Za-z_]+);.*" "\\1" name "${line}")
  string(REGEX REPLACE "A$" "" name "${name}")  # ShellExecute is ShellExecuteA
  if(NOT name MATCHES "^(SetTimer|KillTimer)$")
    list(APPEND names ${name})
  endif()
endforeach()
list(LENGTH names count)
if(count LESS 10)
  message(FATAL_ERROR "seam_check: read ${count} system functions from ${table}; the table's defaults were not found")
endif()
list(REMOVE_ITEM names clock)
string(REPLACE ";" "|" alternatives "${names}")
# "::Name(" called as the system's, and the C runtime's clock() unqualified
# or as std::clock() (a member call a.Name( or a definition C::Name( is not
# one).
set(call "(^|[^A-Za-z0-9_:])::(${alternatives})A?[ \t]*\\(|(^|[^A-Za-z0-9_.>:]|std::)clock[ \t]*\\(")

set(faults "")
foreach(dir ${DIRS})
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h)
  foreach(source ${sources})
    if(source STREQUAL table)
      continue()
    endif()
    file(STRINGS ${source} lines REGEX "${call}")
    # (a line with a ';' comes as several pieces: only a piece with the call
    # is one)
    foreach(line ${lines})
      if(line MATCHES "^[ \t]*//" OR NOT line MATCHES "${call}")
        continue()
      endif()
      file(RELATIVE_PATH rel ${ROOT} ${source})
      string(STRIP "${line}" line)
      list(APPEND faults "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " faults "${faults}")
  message(FATAL_ERROR "Direct calls of functions the system-call table holds "
                      "(call them through AfxGetSystemCalls()):\n  ${faults}")
endif()
message(STATUS "seam_check: ${count} system functions, no direct call")

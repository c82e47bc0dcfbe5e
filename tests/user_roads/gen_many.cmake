# Writes the help project of a CHM of many small pages:
#   cmake -DOUT=<folder> [-DPAGES=<n>] -P gen_many.cmake
# Its extraction folder holds thousands of files, so that opening it again
# (which first removes the folder of the open before) takes seconds; its
# pages hold text that compresses little, so that the analysing dialog's
# bar, which fills by the size of the file, takes longer than the open.
# <OUT>/many.hhp compiles into <OUT>/many.chm.
if(NOT OUT)
  message(FATAL_ERROR "gen_many.cmake: OUT is required")
endif()
if(NOT PAGES)
  set(PAGES 3000)
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
# The same text at every build.
string(RANDOM LENGTH 1 RANDOM_SEED 54 seed)
set(files "")
set(toc "")
foreach(n RANGE 1 ${PAGES})
  string(RANDOM LENGTH 600 ALPHABET "abcdefghijklmnopqrstuvwxyz      " text)
  file(WRITE ${OUT}/p${n}.htm "<html><head><title>Page ${n}</title></head><body><h1>Page ${n}</h1><p>${text}</p></body></html>\n")
  string(APPEND files "p${n}.htm\n")
  string(APPEND toc "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Page ${n}\"><param name=\"Local\" value=\"p${n}.htm\"></OBJECT>\n")
endforeach()
file(WRITE ${OUT}/toc.hhc "<HTML><HEAD></HEAD><BODY>\n<UL>\n${toc}</UL>\n</BODY></HTML>\n")
file(WRITE ${OUT}/many.hhp
"[OPTIONS]
Compatibility=1.1 or later
Compiled file=many.chm
Contents file=toc.hhc
Default topic=p1.htm
Display compile progress=No
Language=0x409 English (United States)
Title=Many pages

[FILES]
toc.hhc
${files}")

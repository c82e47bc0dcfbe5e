# Contents files (.hhc): the HTML parser, the DOM interfaces and the
# engine's contents walk that reads them (the tree it fills stays out).
file(GLOB tw_fuzz_hhc_html ${TW_SRC}/platform/gecko/html/*.cpp)
tw_add_fuzzer(hhc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/hhc_fuzz.cpp ${tw_fuzz_hhc_html}
          ${TW_SRC}/engine/ContentsWalk.cpp
          ${TW_SRC}/platform/text/utf8.cpp
          ${TW_SRC}/platform/gecko/browser/nsDOMAdapters.cpp
          ${TW_SRC}/platform/xpcom/nsString.cpp
          ${TW_SRC}/platform/xpcom/nsCOMPtr.cpp
          ${TW_SRC}/platform/xpcom/nsID.cpp
          ${TW_SRC}/platform/xpcom/nsXPCOM.cpp
  INCLUDES ${TW_SRC}/engine ${TW_SRC}/platform/gecko/html ${TW_SRC}/platform/gecko/browser
           ${TW_SRC}/platform/xpcom ${TW_SRC}/platform)

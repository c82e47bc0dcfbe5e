# The UI library's layers, and the check that keeps them.
#
# The folders stand on each other in this order: a folder's sources include
# the headers of their own folder and of the folders below it, and none of a
# folder above. Each folder is compiled against its own and the lower
# folders' headers only (uilib/CMakeLists.txt), so the compiler refuses an
# include from above: the foundation and the controls see only each other
# (the controls above the foundation), docking sees the foundation and the
# controls, the toolbars see docking too, and the frames see all. What a
# lower folder needs of the classes above it is an interface it declares
# and the class above implements:
#   - foundation/SPClientHooks.h: what the visual managers, the managers and
#     the dialog helper read of bars, buttons, popup menus and frames;
#   - docking/SPDockSite.h (ISPDockSite): what a bar asks of the frame it
#     docks in; every library frame implements it;
#   - toolbars/SPMenuFrame.h (ISPMenuFrame): what menus, toolbars and their
#     buttons ask of a frame that shows a menu bar.
# Whether a bar is a toolbar, a tabbed toolbar, a status bar or a rebar is
# read from its record (SPBarInfo), not from its class.
#
# The includes from above that remain are listed here, each with what needs
# it: a rule that names a class of a folder above and cannot be asked of a
# lower one. A listed source is compiled against the listed header's folder
# as well. The check runs when the build is configured and again at every
# build (tw_uilib_layers); an include from above that is not listed, or a
# listed one that is gone, stops it.
set(TW_UILIB_LAYERS foundation controls docking toolbars frames)

# "<folder>/<source> <header>", each with the rule that needs it.
set(TW_UILIB_UPWARD_INCLUDES
  # A docking pane created with the tabbed style 0x40 makes an outlook bar
  # its tab container: the pane creates it by the runtime class of
  # CSPOutlookBar, a bar of the toolbars, as the toolbars' services for the
  # docking layer give it.
  "docking/SPDockingControlBar.cpp SPOutlookBar.h"
  # The menu bar tells the customisation sheet's Menu page (CSPMenuPage)
  # which menu it now shows, as the menu bar's rules give it.
  "toolbars/SPMenuBar.cpp SPMenuPage.h"
  # The toolbars' customisation commands open the sheet's button appearance
  # dialog (CSPButtonAppearanceDlg) and tell the open sheet
  # (g_pWndCustomize, a CSPToolbarCustomize) of a bar shown or hidden, as
  # the toolbar's customisation rules give it.
  "toolbars/SPToolBarCustomize.cpp SPButtonAppearanceDlg.h"
  "toolbars/SPToolBarCustomize.cpp SPToolbarCustomize.h"
)

# The folder of the library that holds header (empty when none does) in
# var.
function(tw_uilib_folder_of_header root header var)
  set(result "")
  foreach(folder ${TW_UILIB_LAYERS})
    if(EXISTS ${root}/${folder}/${header})
      set(result ${folder})
    endif()
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# Gives each listed source the folder of its listed header (the library
# target tw_uilib is defined in root).
function(tw_uilib_allow_upward_includes root)
  foreach(entry ${TW_UILIB_UPWARD_INCLUDES})
    string(REPLACE " " ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 header)
    tw_uilib_folder_of_header(${root} ${header} folder)
    if(folder)
      set_property(SOURCE ${root}/${source} TARGET_DIRECTORY tw_uilib APPEND PROPERTY
                   INCLUDE_DIRECTORIES ${root}/${folder})
    endif()
  endforeach()
endfunction()

# Checks the folders below root (the uilib folder); a fatal error names every
# include from a folder above that is not listed, and every listed one that
# is gone.
function(tw_uilib_check_layers root)
  foreach(folder ${TW_UILIB_LAYERS})
    file(GLOB headers RELATIVE ${root}/${folder} ${root}/${folder}/*.h)
    foreach(header ${headers})
      string(MAKE_C_IDENTIFIER "${header}" key)
      set(layer_of_${key} ${folder})
    endforeach()
  endforeach()
  set(faults "")
  set(found "")
  set(level 0)
  foreach(folder ${TW_UILIB_LAYERS})
    file(GLOB sources RELATIVE ${root} ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    foreach(source ${sources})
      file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(MAKE_C_IDENTIFIER "${header}" key)
        if(NOT DEFINED layer_of_${key})
          continue()
        endif()
        list(FIND TW_UILIB_LAYERS ${layer_of_${key}} header_level)
        if(header_level GREATER level)
          list(APPEND found "${source} ${header}")
          list(FIND TW_UILIB_UPWARD_INCLUDES "${source} ${header}" listed)
          if(listed EQUAL -1)
            list(APPEND faults "uilib/${source} includes ${header} of uilib/${layer_of_${key}}")
          endif()
        endif()
      endforeach()
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()
  # A listed include that is gone leaves the list: it says what stays.
  foreach(entry ${TW_UILIB_UPWARD_INCLUDES})
    list(FIND found "${entry}" present)
    if(present EQUAL -1)
      list(APPEND faults "uilib/layers.cmake lists \"${entry}\", which is no longer included")
    endif()
  endforeach()
  if(faults)
    string(REPLACE ";" "\n  " faults "${faults}")
    message(FATAL_ERROR "The UI library's layers: a folder includes a header of a folder above it "
                        "(ask the lower class through a virtual operation, or list the include with "
                        "its reason in uilib/layers.cmake):\n  ${faults}")
  endif()
endfunction()

# Run as a script at build time: cmake -DTW_UILIB_DIR=<uilib> -DTW_STAMP=<file> -P layers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TW_UILIB_DIR)
  tw_uilib_check_layers(${TW_UILIB_DIR})
  file(TOUCH ${TW_STAMP})
endif()

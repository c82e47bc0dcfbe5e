# The UI library's layers, and the check that keeps them.
#
# The folders stand on each other in this order: a folder's sources include
# the headers of their own folder and of the folders below it, and none of a
# folder above, apart from the includes listed below. The foundation and the
# controls include nothing from above: what they need of the classes above
# them is declared in foundation/SPClientHooks.h (the interfaces those
# classes implement, and the hooks that remain). Docking sits below the
# toolbars, and the toolbars below the frames, as far as the rules of the
# library allow: where a rule tests an object's class by the name of a class
# from a folder above, or calls an operation that only that class has, the
# include stays, listed here with the operation that needs it.
#
# The check runs when the build is configured and again at every build
# (tw_uilib_layers); an include from above that is not listed stops it.
set(TW_UILIB_LAYERS foundation controls docking toolbars frames)

# "<folder>/<source> <header>", each with the operation that needs it.
set(TW_UILIB_UPWARD_INCLUDES
  # --- docking on toolbars ---
  # A caption bar asks for the mouse leave through the toolbars'
  # SPTrackMouse, as the toolbar buttons do.
  "docking/SPCaptionBar.cpp SPTrackMouse.h"
  # A dock bar's find-by-id also looks among the child windows of a docked
  # CSPReBar.
  "docking/SPDockBar.cpp SPReBar.h"
  # The dock manager's DockControlBarLeftOf takes two CSPToolBars only; its
  # hide-all and print-preview hiding never hide a CSPStatusBar.
  "docking/SPDockManager.cpp SPToolBar.h"
  "docking/SPDockManager.cpp SPStatusBar.h"
  # The dock manager's state save and load skip CSPToolBars (each saves its
  # own state).
  "docking/SPDockState.cpp SPToolBar.h"
  # A docking pane's right-button press updates the open menus' shadows
  # (CSPPopupMenu::UpdateAllShadows); tabbed style 0x40 makes CSPOutlookBar
  # its tab container, by runtime class.
  "docking/SPDockingControlBar.cpp SPPopupMenu.h"
  "docking/SPDockingControlBar.cpp SPOutlookBar.h"
  # A floating frame tracks a torn-off CSPPopupMenu (TrackTearOff), treats a
  # CSPTabbedToolbar (not resized) and a CSPToolBar (sized by its dynamic
  # layout) apart.
  "docking/SPMiniFrameWnd.cpp SPPopupMenu.h"
  "docking/SPMiniFrameWnd.cpp SPTabbedToolbar.h"
  "docking/SPMiniFrameWnd.cpp SPToolBar.h"
  # --- docking on frames ---
  # A bar reaches its frame's docking services (AddControlBar,
  # RemoveControlBarFromDockManager, ControlBarFromPoint, DockControlBar,
  # OnMoveMiniFrame, AdjustDockingLayout, the dock manager) through the
  # frame implementation object, picked by the dock site's runtime class in
  # the fixed order of the six library frame classes.
  "docking/SPBaseControlBar.cpp SPFrameImpl.h"
  "docking/SPCaptionBar.cpp SPFrameImpl.h"
  "docking/SPControlBar.cpp SPFrameImpl.h"
  "docking/SPDockBar.cpp SPFrameImpl.h"
  "docking/SPDockingUtils.cpp SPFrameImpl.h"
  "docking/SPMiniFrameWnd.cpp SPFrameImpl.h"
  # A caption bar registers with every library frame but a container's
  # frame wrapper (CSPOleCntrFrameWnd).
  "docking/SPCaptionBar.cpp SPOleCntrFrameWnd.h"
  # --- toolbars on frames ---
  # The menu bar, the status bar, the toolbar and the tear-off bars reach
  # their frame's implementation object (the menu bar it shows and the
  # default menu a reset replaces, the bars'
  # registration, the tear-off bars, the user toolbars' ids); the popup menu
  # and the buttons find their frame through the process-wide top-level
  # frame override of the in-place frames (SPGetTopLevelFrame,
  # g_pTopLevelFrame).
  "toolbars/SPMenuBar.cpp SPFrameImpl.h"
  "toolbars/SPPopupMenu.cpp SPFrameImpl.h"
  "toolbars/SPPopupMenuTearOff.cpp SPFrameImpl.h"
  "toolbars/SPStatusBar.cpp SPFrameImpl.h"
  "toolbars/SPToolBar.cpp SPFrameImpl.h"
  "toolbars/SPToolBarDraw.cpp SPFrameImpl.h"
  "toolbars/SPToolbarButton.cpp SPFrameImpl.h"
  "toolbars/SPToolbarMenuButton.cpp SPFrameImpl.h"
  # The frame hooks a popup menu and the buttons call, each by the frame's
  # class (CSPMDIFrameWnd, CSPFrameWnd, CSPOleIPFrameWnd and, for the menu
  # image, CSPOleDocIPFrameWnd): OnDrawMenuLogo, OnMenuButtonToolHitTest,
  # OnDrawMenuImage, and the bars' tooltip texts, OnToolbarButtonToolTip.
  "toolbars/SPPopupMenu.cpp SPFrameWnd.h"
  "toolbars/SPPopupMenu.cpp SPMDIFrameWnd.h"
  "toolbars/SPPopupMenu.cpp SPOleIPFrameWnd.h"
  "toolbars/SPToolBarDraw.cpp SPFrameWnd.h"
  "toolbars/SPToolBarDraw.cpp SPMDIFrameWnd.h"
  "toolbars/SPToolBarDraw.cpp SPOleIPFrameWnd.h"
  "toolbars/SPToolbarButton.cpp SPFrameWnd.h"
  "toolbars/SPToolbarButton.cpp SPMDIFrameWnd.h"
  "toolbars/SPToolbarButton.cpp SPOleIPFrameWnd.h"
  "toolbars/SPToolbarMenuButton.cpp SPFrameWnd.h"
  "toolbars/SPToolbarMenuButton.cpp SPMDIFrameWnd.h"
  "toolbars/SPToolbarMenuButton.cpp SPOleDocIPFrameWnd.h"
  "toolbars/SPToolbarMenuButton.cpp SPOleIPFrameWnd.h"
  # The menu bar tells the customisation sheet's Menu page which menu it now
  # shows (CSPMenuPage); the toolbars' customisation commands open the
  # sheet's button-appearance dialog (CSPButtonAppearanceDlg) and tell the
  # open sheet of a bar shown or hidden (g_pWndCustomize).
  "toolbars/SPMenuBar.cpp SPMenuPage.h"
  "toolbars/SPToolBarCustomize.cpp SPButtonAppearanceDlg.h"
  "toolbars/SPToolBarCustomize.cpp SPToolbarCustomize.h"
)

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

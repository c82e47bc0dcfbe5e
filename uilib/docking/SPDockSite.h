// SPDockSite.h - ISPDockSite: what a bar asks of the frame it docks in.
//
// Every library frame (the single- and multiple-document frames, the MDI
// child, the two in-place frames and the container's frame wrapper) embeds a
// dock manager and offers its bars the same docking services; each
// implements this interface once, through CSPDockingFrame<TFrame> in the
// frames folder. A bar finds the services of its dock site (or of any
// window) with SPGetDockSite, without knowing which frame class it is; a
// window that is no library frame has none, and the bar's request then does
// nothing.
//
// Docking a bar into a dock bar is not here: a bar's request goes to the
// dock manager itself (GetDockManager()->DockControlBar), since an MDI child
// frame's own DockControlBar follows a rule of its own (its bars may not
// float) that applies to its callers, not to the bars' requests.
#pragma once
#include "afxwin.h"

class CSPBaseControlBar;
class CSPDockManager;

class ISPDockSite {
public:
    // The dock manager the frame embeds.
    virtual CSPDockManager* GetDockManager() = 0;

    // --- layout --------------------------------------------------------------------------
    // The frame's own layout pass (each frame kind places its view or client
    // in its own way): the bars ask for it after they changed.
    virtual void AdjustDockingLayout(HDWP hdwp = NULL) = 0;
    // The pass a dock bar asks for after a change of its rows: the docked
    // bars, then the frame's view into the room they leave, the framework's
    // way; nothing while the frame is minimised.
    virtual void LayOutBarsAndView(HDWP hdwp) = 0;
    // A floating frame of this frame moved (WM_MOVING, or a caption drag
    // that moves it itself): the dock manager may dock its bar where it now
    // is. TRUE to go on moving, FALSE when the floating frame was docked away.
    virtual BOOL OnMoveMiniFrame(CWnd* pMiniFrame) = 0;

    // --- the bars of the dock manager ------------------------------------------------
    // Adds the bar to the dock manager's list (at its end with bTail).
    virtual BOOL AddControlBar(CSPBaseControlBar* pBar, BOOL bTail = TRUE) = 0;
    // Takes the bar off the dock manager's lists; bDestroy destroys its
    // window, bAdjustLayout lays the frame out again, bAutoHide takes it off
    // the pinned-away list instead.
    virtual BOOL RemoveControlBarFromDockManager(CSPBaseControlBar* pBar, BOOL bDestroy = TRUE,
                                                 BOOL bAdjustLayout = FALSE, BOOL bAutoHide = FALSE) = 0;
    // Puts the bar into the list next to pTarget (after it with bAfter).
    virtual BOOL InsertControlBar(CSPBaseControlBar* pBar, CSPBaseControlBar* pTarget, BOOL bAfter = TRUE) = 0;

    // --- what lies under a point (screen coordinates) -------------------------------
    // The bar (of the class, when one is given) under the point or within
    // nSensitivity of it, NULL when none; bExactBar asks for the point inside.
    virtual CSPBaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar = false,
                                                   CRuntimeClass* pRTCBarType = NULL) const = 0;
    // The point is near a dock bar of the frame: its side, and whether it is
    // the frame's outer edge.
    virtual BOOL IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const = 0;

    // The frame only lends its window to the bars while a server is active
    // in place in it (the container's frame wrapper): a caption bar does not
    // register with such a frame.
    virtual BOOL IsInPlaceContainer() const = 0;

protected:
    ~ISPDockSite() {}
};

// The docking services of a library frame, NULL for any other window and
// for NULL.
ISPDockSite* SPGetDockSite(CWnd* pWnd);

// The recorded main frame: the library frame that last became the
// application's main window (it is recorded whenever asked for), NULL when
// none is alive. Bars without a dock site send their requests there.
CFrameWnd* SPGetMainFrame();
// A library frame that goes is no longer the recorded main frame.
void SPForgetMainFrame(CFrameWnd* pFrame);

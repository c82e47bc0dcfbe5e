/*
 * Keeps one docking bar floating in its own popup window, which draws its own borders, caption and
 * caption buttons and answers hit tests itself. The bar is held only by its window handle and
 * looked up again on each use, so a destroyed bar simply reads as absent. A caption drag either
 * moves the frame with the cursor or moves a drag outline, and the owner frame's dock site judges
 * the position on every move and on a short timer; releasing the button docks the bar, attaches it
 * as a tab, or places the frame. Static state links all frames: a handle list that a CBT hook uses
 * to keep visible frames above their owner, and a map from bar control ID to bar handle. Loading
 * through Serialize creates the window, and SetDockState must then be called to fetch the bar by
 * its saved ID and move it in.
 */
#include "SPMiniFrameWnd.h"
#include "afxsyscalls.h"

#include <algorithm>

#include "SPBaseControlBar.h"
#include "SPCaptionButton.h"
#include "SPControlBar.h"
#include "SPDockBar.h"
#include "SPDockManager.h"
#include "SPDockingControlBar.h"
#include "SPBaseTabbedBar.h"
#include "SPDockingUtils.h"
#include "SPDockSite.h"
#include "SPGlobalData.h"
#include "SPToolbarState.h"
#include "SPVisualManager.h"

// VERSIONABLE_SCHEMA lets CArchive hand objects written under another schema number to Serialize
// instead of throwing; Serialize reads one fixed record layout whatever the number.
IMPLEMENT_SERIAL(CSPMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

CMap<UINT, UINT, HWND, HWND> CSPMiniFrameWnd::s_mapBarsById(10);
// A reference to the list that SPMiniFrameList::Windows() returns, so code that walks it sees
// exactly the handles that OnCreate adds and OnDestroy removes. The hook procedure depends on it
// to find the frames of an owner.
CList<HWND, HWND>& CSPMiniFrameWnd::s_lstMiniFrames = SPMiniFrameList::Windows();
// Period in milliseconds of each frame's roll-up timer. It applies only to timers started after it
// is changed.
UINT CSPMiniFrameWnd::s_nRollUpDelay = 250;
// Serialize passes this as the parent when it loads a frame. It must name a frame with a dock
// manager before loading; otherwise CreateEx refuses and Serialize throws.
CFrameWnd* CSPMiniFrameWnd::s_pParentWndForSerialize = NULL;
// Registered messages get IDs that are unique across the system. The posted empty check lets the
// caller of RemoveControlBar finish before the frame is hidden or destroyed.
const UINT CSPMiniFrameWnd::m_nCheckEmptyMessage = ::RegisterWindowMessage(_T("SPMSG_CHECKEMPTYMINIFRAME"));
const UINT CSPMiniFrameWnd::m_nRaiseAboveOwnerMessage = ::RegisterWindowMessage(_T("SPMSG_RAISEMINIFRAME"));
// A single CBT hook on the thread that created the first frame. It is installed once and removed
// when the frame list becomes empty.
HHOOK CSPMiniFrameWnd::s_hFocusHook = NULL;

// Gap in pixels that ArrangeCaptionButtons leaves between neighbouring caption buttons.
static const int nCaptionButtonSpacing = 4;
// How often the frame asks again, while its drag rests, whether the bar
// docks where it is.
static const UINT nDockTimerInterval = 50;

// The caption and the borders are handled through the non-client messages. The owner frame's
// floating protocol arrives as WM_FLOATSTATUS and WM_IDLEUPDATECMDUI, and the two registered
// messages arrive posted.
BEGIN_MESSAGE_MAP(CSPMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_CHAR()
    ON_WM_CANCELMODE()
    ON_WM_TIMER()
    ON_WM_MOVING()
    ON_WM_SIZING()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_MOUSEACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_NCCREATE()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_CONTEXTMENU()
    ON_WM_CLOSE()
    ON_WM_SYSCOMMAND()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_EXITSIZEMOVE()
    ON_REGISTERED_MESSAGE(m_nCheckEmptyMessage, OnCheckEmptyMiniFrame)
    ON_REGISTERED_MESSAGE(m_nRaiseAboveOwnerMessage, OnRaiseAboveOwner)
END_MESSAGE_MAP()

CSPMiniFrameWnd::CSPMiniFrameWnd()
    : m_bSkipNextMove(FALSE),
      m_bActive(FALSE),
      m_nCaptionHeight(::GetSystemMetrics(SM_CYSMCAPTION)),
      m_lstCaptionButtons(10),
      m_dwCaptionButtons(0),
      m_pDockTarget(NULL),
      m_hEmbeddedBar(NULL),
      m_bCaptured(FALSE),
      m_nDockState(0),
      m_nPressedButton(0),
      m_nHotButton(0),
      m_nDockTimer(0),
      m_nRollUpTimer(0),
      m_bRolledUp(FALSE),
      m_nFullHeight(0),
      m_bPinned(FALSE),
      m_bHideWhenEmpty(FALSE),
      m_hwndOwnerFrame(NULL),
      m_hwndDragOutline(NULL),
      m_hwndRefocus(NULL),
      m_nLoadedBarId(0),
      m_rectRecentFloatingRect(0, 0, 100, 100),
      m_rectDockOutline(0, 0, 0, 0),
      m_ptGripOffset(0, 0),
      m_bAutoDelete(FALSE),
      m_bRaisePending(FALSE),
      m_bRaiseWhenIdle(FALSE) {
    // The smallest size the user can track to is the caption height plus 15 in each direction. For
    // example, a 15-pixel caption gives 30×30. CalcMinSize uses this or what the content needs,
    // whichever is larger.
    m_sizeMinTrack = CSize(m_nCaptionHeight + 15, m_nCaptionHeight + 15);
    // An empty m_rectRedraw means OnNcPaint paints the whole non-client area. RedrawButton narrows
    // it to one button for a single paint.
    m_rectRedraw.SetRectEmpty();
}

// The frame owns its caption buttons. SetCaptionButtons allocates them and deletes the old ones,
// and the destructor deletes whatever remains.
CSPMiniFrameWnd::~CSPMiniFrameWnd() {
    while (!m_lstCaptionButtons.IsEmpty()) delete (CSPCaptionButton*)m_lstCaptionButtons.RemoveHead();
}

// --- creation --------------------------------------------------------------------------

CString CSPMiniFrameWnd::GetWindowClassName() { return CSPBaseControlBar::RegisterBarClass(_T("SMiniWrame")); }

// MFS_SYNCACTIVE makes the caption's active look follow the owner frame through WM_FLOATSTATUS
// (see OnNcCreate, OnFloatStatus and OnNcActivate).
BOOL CSPMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= MFS_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

// Create is CreateEx with no extended style, and it keeps the same ownership rules.
BOOL CSPMiniFrameWnd::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    return CreateEx(0, lpszWindowName, dwStyle, rect, pParentWnd, pContext);
}

BOOL CSPMiniFrameWnd::CreateEx(DWORD dwStyleEx, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                               CWnd* pParentWnd, CCreateContext* pContext) {
    // The parent is checked before any window exists: a frame that cannot
    // register anywhere is never created. It is refused as by
    // CWnd::CreateEx; not deleting itself yet, it stays the caller's.
    CSPDockManager* pDockManager = NULL;
    // With a non-NULL parent that is not a frame, or that has no dock manager, nothing is created.
    // PostNcDestroy runs while m_bAutoDelete is still FALSE, so the object is not deleted. A NULL
    // parent creates a frame that is registered nowhere.
    if (pParentWnd != NULL) {
        pDockManager = pParentWnd->IsFrameWnd() ? CSPDockingUtils::GetDockManager(pParentWnd) : NULL;
        if (pDockManager == NULL) {
            PostNcDestroy();
            return FALSE;
        }
    }
    const CString strClassName = GetWindowClassName();
    // The owner handle is set before the window exists because handlers that run during creation,
    // such as OnWindowPosChanged, read it.
    m_hwndOwnerFrame = pParentWnd != NULL ? pParentWnd->GetSafeHwnd() : NULL;
    // A floating frame is a popup: WS_CHILD would make it a child window of
    // the frame and hide it behind the frame's own children.
    dwStyle = (dwStyle & ~WS_CHILD) | WS_POPUP;
    // A window that fails while it is being created is destroyed without
    // deleting this object: the caller, told FALSE, deletes it once.
    if (!CWnd::CreateEx(dwStyleEx, strClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext)) {
        // The handle is cleared so that a frame whose window failed keeps no owner.
        m_hwndOwnerFrame = NULL;
        return FALSE;
    }
    // Only from here on does PostNcDestroy delete the object when its window is destroyed. Before
    // this point, every failure leaves the object with the caller.
    m_bAutoDelete = TRUE;
    if (pDockManager != NULL) pDockManager->AddMiniFrame(this);
    // GetOwnerFrame gives NULL when the parent was NULL, so the drag helper then works without an
    // owner frame.
    m_dragHelper.SetDockSite(this, GetOwnerFrame());
    return TRUE;
}

int CSPMiniFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Every created window enters the shared list. The hook is installed only when none exists
    // yet, so it is installed once for all frames.
    s_lstMiniFrames.AddTail(m_hWnd);
    InstallFocusHook(TRUE);
    return 0;
}

void CSPMiniFrameWnd::OnDestroy() {
    // A drag still running when the window goes is ended here: capture is released only if this
    // frame holds it, and the outline window is destroyed through SetDragMode.
    if (m_bCaptured) {
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        m_bCaptured = FALSE;
        SetDragMode(FALSE);
    }
    // Both timers are killed while the window still exists, because KillTimer needs it.
    KillDockTimer();
    if (m_nRollUpTimer != 0) KillTimer(m_nRollUpTimer);
    m_nRollUpTimer = 0;
    CSPDockManager* pDockManager = GetDockManager();
    // The dock manager, the frame list and the map all forget the frame before the base class
    // destroys the window. The hook goes once no handle is left in the list.
    if (pDockManager != NULL) pDockManager->RemoveMiniFrame(this);
    POSITION pos = s_lstMiniFrames.Find(m_hWnd);
    if (pos != NULL) s_lstMiniFrames.RemoveAt(pos);
    if (s_lstMiniFrames.IsEmpty()) InstallFocusHook(FALSE);
    // The bar goes with the frame: it leaves the map of floating bars.
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // The bar's entry is removed by ID, so a stale entry for this bar does not outlive the frame.
    if (pBar != NULL) RegisterBarInGlobalMap(pBar, FALSE);
    CWnd::OnDestroy();
}

void CSPMiniFrameWnd::OnNcDestroy() {
    // OnCancelMode resets the caption buttons (it checks that the window still exists) and ends
    // any drag through CancelDrag before the base class detaches the handle.
    OnCancelMode();
    CWnd::OnNcDestroy();
}

void CSPMiniFrameWnd::PostNcDestroy() {
    // m_bAutoDelete is TRUE only after CreateEx succeeded, so an object whose window never came
    // into being is never deleted here.
    if (m_bAutoDelete) delete this;
}

// --- staying above the owner frame ------------------------------------------------------
//
// A floating frame is owned by its frame and must stay above it. Where the
// window system stacks top-level windows itself without a window manager
// (Wine's own desktop), giving the focus to a window inside the owner frame
// restacks the owner frame on top of everything, its owned frames included,
// and no message tells them. So every focus change into an owner frame posts
// its visible floating frames a raise, which runs once the change is done.

void CSPMiniFrameWnd::InstallFocusHook(BOOL bInstall) {
    // A NULL module with the current thread ID gives a thread-local hook, and FocusHookProc needs
    // no DLL.
    if (bInstall && s_hFocusHook == NULL) {
        s_hFocusHook = ::SetWindowsHookEx(WH_CBT, &FocusHookProc, NULL, ::GetCurrentThreadId());
    } else if (!bInstall && s_hFocusHook != NULL) {
        ::UnhookWindowsHookEx(s_hFocusHook);
        s_hFocusHook = NULL;
    }
}

BOOL CSPMiniFrameWnd::IsHiddenMiniFrame(HWND hwnd) {
    // True for a handle in the frame list whose window is hidden. A NULL handle gives FALSE.
    return hwnd != NULL && !::IsWindowVisible(hwnd) && s_lstMiniFrames.Find(hwnd) != NULL;
}

// Returning nonzero from a CBT hook cancels the activation or focus change. For both codes, wParam
// is the window that would receive it, and its root window is tested.
LRESULT CALLBACK CSPMiniFrameWnd::FocusHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    // The handle is read once, and that same value goes to CallNextHookEx at the end.
    const HHOOK hHook = s_hFocusHook;
    // A hidden floating frame never takes the activation or the keyboard:
    // they would stay out of sight, and the owner frame, activated again,
    // could hand them straight back to a window in it.
    if ((nCode == HCBT_SETFOCUS || nCode == HCBT_ACTIVATE) && wParam != 0 &&
        IsHiddenMiniFrame(::GetAncestor((HWND)wParam, GA_ROOT)))
        return 1;
    // For a focus change, each visible frame whose owner is the root window receiving the focus is
    // posted a raise. Posting delays the raise until the focus change has finished.
    if (nCode == HCBT_SETFOCUS && wParam != 0) {
        const HWND hwndRoot = ::GetAncestor((HWND)wParam, GA_ROOT);
        for (POSITION pos = s_lstMiniFrames.GetHeadPosition(); pos != NULL;) {
            const HWND hwndFrame = s_lstMiniFrames.GetNext(pos);
            CSPMiniFrameWnd* pFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, CWnd::FromHandlePermanent(hwndFrame));
            // m_bRaisePending stops duplicate posts while one is queued. Handles without a
            // permanent CSPMiniFrameWnd object are skipped.
            if (pFrame == NULL || pFrame->m_bRaisePending || pFrame->m_hwndOwnerFrame != hwndRoot) continue;
            if (!::IsWindowVisible(hwndFrame)) continue;
            // The flag is set only when the post succeeds, so a failed post does not block later
            // raises.
            if (::PostMessage(hwndFrame, m_nRaiseAboveOwnerMessage, 0, 0)) pFrame->m_bRaisePending = TRUE;
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// The frame goes to the top, above its owner. Put there directly, a frame
// the window system already lists first would not be moved at all, although
// the screen shows the owner above it: so it is first put just below its
// owner (which never moves anything on the screen) and then on top.
LRESULT CSPMiniFrameWnd::OnRaiseAboveOwner(WPARAM, LPARAM) {
    // The flag is cleared first so that the next focus change can post again, whether or not this
    // raise does anything.
    m_bRaisePending = FALSE;
    // Hidden frames stay where they are, and so do topmost ones, which the window system already
    // keeps above non-topmost windows.
    if (!IsWindowVisible() || (GetExStyle() & WS_EX_TOPMOST) != 0) return 0;
    const HWND hwndOwner = m_hwndOwnerFrame;
    // There is nothing to be above when the owner is missing, hidden or minimized.
    if (hwndOwner == NULL || !::IsWindowVisible(hwndOwner) || ::IsIconic(hwndOwner)) return 0;
    // Not while the owner frame is behind a window of its own (a modal
    // dialog, say): the frame stays below that.
    if (!::IsWindowEnabled(hwndOwner)) return 0;
    // Both calls keep the position, the size and the activation. SWP_NOOWNERZORDER on the first
    // call keeps the owner frame from being restacked with it.
    const UINT nFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    ::SetWindowPos(m_hWnd, hwndOwner, 0, 0, 0, 0, nFlags | SWP_NOOWNERZORDER);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, nFlags);
    return 0;
}

// --- the embedded bar ------------------------------------------------------------------

CSPBaseControlBar* CSPMiniFrameWnd::GetEmbeddedBar() const {
    // The handle is resolved on every call. A destroyed window, a window with no permanent CWnd
    // object, or one that is not a CSPBaseControlBar all give NULL.
    if (m_hEmbeddedBar == NULL || !::IsWindow(m_hEmbeddedBar)) return NULL;
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hEmbeddedBar);
    return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CSPBaseControlBar)) ? (CSPBaseControlBar*)pWnd : NULL;
}

// Narrows GetEmbeddedBar to CSPControlBar. Layout, sizing and docking act only through this, so a
// bar of any other kind stays put.
CSPControlBar* CSPMiniFrameWnd::GetEmbeddedControlBar() const {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    return pBar != NULL && pBar->IsKindOf(RUNTIME_CLASS(CSPControlBar)) ? (CSPControlBar*)pBar : NULL;
}

// Resolves the stored owner handle and accepts it only as a frame window.
CFrameWnd* CSPMiniFrameWnd::GetOwnerFrame() const {
    CWnd* pWnd = CWnd::FromHandlePermanent(m_hwndOwnerFrame);
    return pWnd != NULL && pWnd->IsFrameWnd() ? (CFrameWnd*)pWnd : NULL;
}

CSPDockManager* CSPMiniFrameWnd::GetDockManager() const { return CSPDockingUtils::GetDockManager(GetOwnerFrame()); }

// This test switches the frame between two behaviours: thin borders with edge-only sizing, and
// activation and focus left with the user's window.
BOOL CSPMiniFrameWnd::HoldsToolBar() const {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    return pBar != NULL && SPClientHooks::GetBarInfo(pBar).bToolBar;
}

// The frame holds at most one bar, so the count is 0 or 1.
int CSPMiniFrameWnd::GetControlBarCount() const { return GetEmbeddedBar() != NULL ? 1 : 0; }

// Only the bar's own WS_VISIBLE bit is tested, so a visible bar in a hidden frame still counts.
// HideMiniFrame clears this bit so that FS_SHOW leaves the frame hidden.
int CSPMiniFrameWnd::GetVisibleBarCount() const {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    return pBar != NULL && (pBar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0;
}

CWnd* CSPMiniFrameWnd::GetControlBar() const { return GetEmbeddedBar(); }

// NULL both when there is no bar and when the bar's own style is hidden.
CWnd* CSPMiniFrameWnd::GetFirstVisibleBar() const { return GetVisibleBarCount() == 1 ? GetControlBar() : NULL; }

// Drops the handle when the bar window is gone or its control ID is 0. OnCheckEmptyMiniFrame
// therefore treats a bar with ID 0 as absent and empties the frame.
void CSPMiniFrameWnd::CheckEmbeddedBar() {
    if (m_hEmbeddedBar == NULL) return;
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    if (pBar == NULL || pBar->GetDlgCtrlID() == 0) m_hEmbeddedBar = NULL;
}

void CSPMiniFrameWnd::AddControlBar(CSPBaseControlBar* pBar) {
    // Adding the same bar again does nothing, so its title, icons and caption buttons are not
    // reset.
    if (pBar == NULL || pBar->GetSafeHwnd() == m_hEmbeddedBar) return;
    m_hEmbeddedBar = pBar->GetSafeHwnd();
    CString strText;
    pBar->GetWindowText(strText);
    // The frame takes the bar's title and both icons. The caption painted by OnNcPaint, however,
    // reads the bar's text again at each paint.
    SetWindowText(strText);
    SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)pBar->GetBarIcon(FALSE));
    SendMessage(WM_SETICON, ICON_BIG, (LPARAM)pBar->GetBarIcon(TRUE));
    RegisterBarInGlobalMap(pBar, TRUE);
    // SetCaptionButtons replaces the whole button set, so after this the frame has only a close
    // button, or none for a bar that cannot be closed. SetRollUpTimer may then add the pin button.
    if (pBar->CanBeClosed()) SetCaptionButtons(SP_CAPTION_BTN_CLOSE);
    SetRollUpTimer();
}

void CSPMiniFrameWnd::RemoveControlBar(CSPBaseControlBar* pBar, BOOL bDestroyIfEmpty, BOOL bHideOnly) {
    // Remembered for the posted empty check: TRUE hides the empty frame, FALSE destroys it.
    m_bHideWhenEmpty = bHideOnly;
    if (pBar != NULL) {
        RegisterBarInGlobalMap(pBar, FALSE);
        pBar->ReservedNotify((DWORD_PTR)this);
        // Only the embedded bar clears the handle; another bar passed in just leaves the map.
        if (pBar->GetSafeHwnd() == m_hEmbeddedBar) m_hEmbeddedBar = NULL;
    }
    // With the bar gone, KillRollUpTimer finds no bar to keep the timer, so it stops the timer and
    // removes the pin button.
    KillRollUpTimer();
    // A frame that still holds its bar (because some other bar was removed) stays as it is.
    if (GetControlBarCount() > 0) return;
    // Destroying at once is for callers that are finished with the frame. The posted check lets
    // the caller complete, and a bar added meanwhile keeps the frame alive.
    if (bDestroyIfEmpty)
        DestroyWindow();
    else
        PostMessage(m_nCheckEmptyMessage);
}

LRESULT CSPMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    // The handle is checked again first, because the bar may have been destroyed or lost its ID
    // since the message was posted.
    CheckEmbeddedBar();
    if (GetControlBarCount() > 0) return 0;
    if (m_bHideWhenEmpty)
        ShowWindow(SW_HIDE);
    else
        DestroyWindow();
    return 0;
}

// The map is updated for both bars in any case. The embedded handle moves to the replacement only
// when the original was the embedded bar.
void CSPMiniFrameWnd::ReplaceControlBar(CSPBaseControlBar* pBarOrg, CSPBaseControlBar* pBarReplaceWith) {
    if (pBarOrg != NULL) {
        RegisterBarInGlobalMap(pBarOrg, FALSE);
        if (pBarOrg->GetSafeHwnd() == m_hEmbeddedBar) m_hEmbeddedBar = pBarReplaceWith->GetSafeHwnd();
    }
    if (pBarReplaceWith != NULL) RegisterBarInGlobalMap(pBarReplaceWith, TRUE);
}

// Empty when there is no bar, and the caption then shows no text.
CString CSPMiniFrameWnd::GetCaptionText() {
    CString strText;
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    if (pBar != NULL) pBar->GetWindowText(strText);
    return strText;
}

int CSPMiniFrameWnd::GetDockMode() const {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // An empty frame answers with the class-wide default dock mode.
    return pBar != NULL ? pBar->GetDockMode() : CSPBaseControlBar::m_nDefaultDockMode;
}

// The point is in screen coordinates, and only the embedded control bar can answer; the
// sensitivity is ignored. A hidden bar gives NULL only when visibility is checked.
CSPControlBar* CSPMiniFrameWnd::ControlBarFromPoint(CPoint point, int /*nSensitivity*/, BOOL bCheckVisibility) {
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (pBar == NULL) return NULL;
    CRect rect;
    pBar->GetWindowRect(rect);
    if (!rect.PtInRect(point)) return NULL;
    return !bCheckVisibility || pBar->IsWindowVisible() ? pBar : NULL;
}

// --- the library-wide map --------------------------------------------------------------

BOOL CSPMiniFrameWnd::RegisterBarInGlobalMap(CSPBaseControlBar* pBar, BOOL bAdd) {
    // Returns FALSE when there is no bar or window, when the ID is 0, or when the ID is -1 on a
    // bar that is not a tabbed bar.
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return FALSE;
    const UINT nID = (UINT)pBar->GetDlgCtrlID();
    // A tabbed bar with ID -1 is never entered itself; each tab with a real ID is entered with the
    // tab's own handle. For example, tabs with IDs 101 and 102 give the entries 101→first tab and
    // 102→second tab.
    if (nID == (UINT)-1) {
        // A tabbed bar made at run time is found by its tabs.
        CSPBaseTabbedBar* pTabbedBar = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pBar);
        if (pTabbedBar == NULL) return FALSE;
        for (int i = 0; i < pTabbedBar->GetTabsNum(); i++) {
            CSPBaseControlBar* pTab = DYNAMIC_DOWNCAST(CSPBaseControlBar, pTabbedBar->GetTabBar(i, FALSE));
            if (pTab == NULL || pTab->GetSafeHwnd() == NULL) continue;
            const UINT nTabID = (UINT)pTab->GetDlgCtrlID();
            if (nTabID == 0 || nTabID == (UINT)-1) continue;
            // SetAt overwrites an entry with the same ID, so the bar registered last under an ID
            // wins. RemoveKey on an ID that is not present does nothing.
            if (bAdd)
                s_mapBarsById.SetAt(nTabID, pTab->GetSafeHwnd());
            else
                s_mapBarsById.RemoveKey(nTabID);
        }
        return TRUE;
    }
    if (nID == 0) return FALSE;
    if (bAdd)
        s_mapBarsById.SetAt(nID, pBar->GetSafeHwnd());
    else
        s_mapBarsById.RemoveKey(nID);
    return TRUE;
}

CSPBaseControlBar* CSPMiniFrameWnd::FindBarById(UINT nID) {
    HWND hwnd = NULL;
    // A stale handle, a window that is not a bar, or an unknown ID all give NULL. The stale entry
    // itself stays in the map.
    if (!s_mapBarsById.Lookup(nID, hwnd) || !::IsWindow(hwnd)) return NULL;
    CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
    if (pWnd == NULL || !pWnd->IsKindOf(RUNTIME_CLASS(CSPBaseControlBar))) return NULL;
    // Only a bar still in a floating frame is answered: one that has left
    // it since it was entered is found where it is now.
    CSPBaseControlBar* pBar = (CSPBaseControlBar*)pWnd;
    return pBar->GetParentMiniFrame() != NULL ? pBar : NULL;
}

void CSPMiniFrameWnd::CollectBarsInMiniFrames(CObList& lst, CRuntimeClass* pRTCFilter) {
    // Walks every map entry and keeps only those that FindBarById still answers. Bars are appended
    // to lst, which is not cleared first.
    for (POSITION pos = s_mapBarsById.GetStartPosition(); pos != NULL;) {
        UINT nID = 0;
        HWND hwnd = NULL;
        s_mapBarsById.GetNextAssoc(pos, nID, hwnd);
        CSPBaseControlBar* pBar = FindBarById(nID);
        if (pBar == NULL) continue;
        // The filter compares runtime classes exactly, so classes derived from pRTCFilter are left
        // out.
        if (pRTCFilter != NULL && pBar->GetRuntimeClass() != pRTCFilter) continue;
        lst.AddTail(pBar);
    }
}

void CSPMiniFrameWnd::RedrawAll() { SPMiniFrameList::RedrawAll(); }

// --- sizes and layout ------------------------------------------------------------------

void CSPMiniFrameWnd::CalcBorderSize(CRect& rectBorderSize) const {
    // Toolbar frames get a fixed 3-pixel border. Other frames get the system sizing-frame widths,
    // which OnDrawBorder also uses to count its face rings.
    if (HoldsToolBar())
        rectBorderSize.SetRect(3, 3, 3, 3);
    else
        rectBorderSize.SetRect(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME),
                               ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
}

// The result is in window coordinates, with the origin at the frame's top-left. For example, a
// 200-pixel-wide frame with 4-pixel borders and a 15-pixel caption gives (4, 4, 196, 19).
void CSPMiniFrameWnd::GetCaptionRect(CRect& rectCaption) const {
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    CRect rectWnd;
    GetWindowRect(rectWnd);
    rectWnd.OffsetRect(-rectWnd.TopLeft());
    rectCaption.SetRect(rectWnd.left + rectBorder.left, rectWnd.top + rectBorder.top,
                        rectWnd.right - rectBorder.right, rectWnd.top + rectBorder.top + GetCaptionHeight());
}

// The client area is the window minus the borders and the caption. For example, a window at (0, 0,
// 200, 100) with 4-pixel borders and a 15-pixel caption gets the client (4, 19, 196, 96).
void CSPMiniFrameWnd::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS FAR* lpncsp) {
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    RECT& rc = lpncsp->rgrc[0];
    rc.left += rectBorder.left;
    rc.top += rectBorder.top + GetCaptionHeight();
    rc.right -= rectBorder.right;
    rc.bottom -= rectBorder.bottom;
    // When the window is smaller than its borders plus the caption, the client collapses to zero
    // size instead of turning inside out. A rolled-up frame relies on this.
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    if (rc.right < rc.left) rc.right = rc.left;
}

void CSPMiniFrameWnd::AdjustLayout() {
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (pBar == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    // The bar is a child of the frame, so the client rectangle is already in its parent's
    // coordinates. SWP_FRAMECHANGED makes the bar recompute its own non-client area.
    pBar->SetWindowPos(NULL, rectClient.left, rectClient.top, rectClient.Width(), rectClient.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // RDW_UPDATENOW paints the bar before returning, so it never shows its old layout at the new
    // size.
    pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSPMiniFrameWnd::RecalcLayout() {
    // The base bar's own step: a control bar's override would ask this
    // frame again.
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    if (pBar != NULL) pBar->CSPBaseControlBar::RecalcLayout();
    // Once the bar has laid itself out, the frame is sized around it.
    SizeToContent();
}

void CSPMiniFrameWnd::SizeToContent() {
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (pBar == NULL) return;
    // The frame's new size is the bar's fixed size plus the frame's current non-client size, and
    // its position is unchanged. For example, a 200×100 window with a 192×77 client has 8×23 of
    // border and caption, so a 150×40 bar gives a 158×63 frame.
    const CSize sizeBar = pBar->CalcFixedLayout(FALSE, TRUE);
    CRect rectWnd, rectClient;
    GetWindowRect(rectWnd);
    GetClientRect(rectClient);
    const CSize sizeNc = rectWnd.Size() - rectClient.Size();
    SetWindowPos(NULL, 0, 0, sizeBar.cx + sizeNc.cx, sizeBar.cy + sizeNc.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSPMiniFrameWnd::MoveByOffset(int dx, int dy) {
    CRect rect;
    GetWindowRect(rect);
    rect.OffsetRect(dx, dy);
    // The rectangle is in screen coordinates, which suits a top-level popup.
    MoveWindow(rect, TRUE);
}

// The minimum width adds up the widths of the visible buttons, without the spacing between them.
// For example, two 16-pixel buttons, a 50-pixel base and 4-pixel borders give 90. The minimum
// height is the caption plus the base plus the borders.
void CSPMiniFrameWnd::CalcMinSize(CSize& sizeBase, MINMAXINFO FAR* lpMMI) {
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    int nButtons = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        CSPCaptionButton* pButton = (CSPCaptionButton*)m_lstCaptionButtons.GetNext(pos);
        if (!pButton->m_bHidden) nButtons += pButton->GetSize().cx;
    }
    lpMMI->ptMinTrackSize.x = std::max(m_sizeMinTrack.cx, nButtons + sizeBase.cx + rectBorder.left + rectBorder.right);
    lpMMI->ptMinTrackSize.y =
        std::max(m_sizeMinTrack.cy, GetCaptionHeight() + sizeBase.cy + rectBorder.top + rectBorder.bottom);
}

void CSPMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO FAR* lpMMI) {
    CWnd::OnGetMinMaxInfo(lpMMI);
    // With no control bar the base stays 0×0, so only the frame's own parts set the minimum.
    CSize sizeBase(0, 0);
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (pBar != NULL) pBar->GetMinSize(sizeBase);
    CalcMinSize(sizeBase, lpMMI);
}

void CSPMiniFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // The bar fills what the caption and borders leave; rolled up there is
    // nothing to fill.
    if (!m_bRolledUp) AdjustLayout();
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// A floating toolbar is reshaped, not stretched: the length the user drags
// to is handed to the toolbar, which wraps its buttons, and the frame takes
// the size the toolbar answers.
void CSPMiniFrameWnd::OnSizing(UINT fwSide, LPRECT pRect) {
    CWnd::OnSizing(fwSide, pRect);
    // A rolled-up frame and an empty one are sized as the system proposes.
    if (m_bRolledUp) return;
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    if (pBar == NULL) return;
    CRect rectWnd;
    GetWindowRect(rectWnd);
    const SPBarInfo info = SPClientHooks::GetBarInfo(pBar);
    // A tabbed toolbar's frame cannot be resized: the proposed rectangle is reset to the current
    // one.
    if (info.bTabbedToolbar) {
        *pRect = rectWnd;
        return;
    }
    if (!info.bToolBar) return;
    CRect rect(pRect);
    // Only a pure left or right drag sets a width. Corners, like the top and bottom edges, give
    // the toolbar a length taken from the height.
    const BOOL bHorz = fwSide == WMSZ_LEFT || fwSide == WMSZ_RIGHT;
    // When the dimension being dragged has not changed, the toolbar is not asked again.
    if (bHorz ? rect.Width() == rectWnd.Width() : rect.Height() == rectWnd.Height()) return;

    CRect rectClient;
    GetClientRect(rectClient);
    const CSize sizeNc = rectWnd.Size() - rectClient.Size();
    // The dragged size minus the frame's non-client size is the length offered to the toolbar,
    // clamped at 0. For example, 300 wide with 8 pixels of border becomes 292.
    const int nLength = bHorz ? rect.Width() - sizeNc.cx : rect.Height() - sizeNc.cy;
    const CSize sizeBar = pBar->CalcDynamicLayout(std::max(nLength, 0), !bHorz);
    const CSize sizeNew = sizeBar + sizeNc;
    // When the toolbar answers the frame's current size, the drag is pinned to it, so a length
    // between two wrap points does not stretch the frame.
    if (sizeNew == rectWnd.Size()) {
        *pRect = rectWnd;
        return;
    }
    // The dragged edges move; the opposite ones stay where they are.
    switch (fwSide) {
    // For example, while dragging the left edge, right stays fixed and left becomes right minus
    // the new width. Every other side keeps left and moves right.
    case WMSZ_LEFT: case WMSZ_TOPLEFT: case WMSZ_BOTTOMLEFT: rect.left = rect.right - sizeNew.cx; break;
    default: rect.right = rect.left + sizeNew.cx; break;
    }
    switch (fwSide) {
    case WMSZ_TOP: case WMSZ_TOPLEFT: case WMSZ_TOPRIGHT: rect.top = rect.bottom - sizeNew.cy; break;
    default: rect.bottom = rect.top + sizeNew.cy; break;
    }
    *pRect = rect;
    // Without full-window drag the system moves only an outline, so the frame is resized here so
    // that the new shape shows during the drag.
    BOOL bFullDrag = TRUE;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &bFullDrag, 0);
    if (!bFullDrag) SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSPMiniFrameWnd::OnWindowPosChanging(WINDOWPOS FAR* lpwndpos) {
    // Every position change, including showing the frame, is made without activating it.
    lpwndpos->flags |= SWP_NOACTIVATE;
    CWnd::OnWindowPosChanging(lpwndpos);
}

void CSPMiniFrameWnd::OnWindowPosChanged(WINDOWPOS FAR* lpwndpos) {
    CWnd::OnWindowPosChanged(lpwndpos);
    // Shown before its owner frame (a layout restored at start-up): the
    // owner, shown and activated later, is stacked above it, so the frame
    // raises itself once the application is idle.
    if ((lpwndpos->flags & SWP_SHOWWINDOW) != 0 && !::IsWindowVisible(m_hwndOwnerFrame)) m_bRaiseWhenIdle = TRUE;
    // Hidden while it is the active window, the frame gives the activation
    // to its owner frame: hidden by a position change (not by ShowWindow,
    // which has the system choose another window) it would keep it out of
    // sight.
    if ((lpwndpos->flags & SWP_HIDEWINDOW) == 0 || ::GetActiveWindow() != m_hWnd) return;
    const HWND hwndOwner = m_hwndOwnerFrame;
    // The activation goes only to an owner that is visible and enabled; in all other cases it
    // stays where it is.
    if (hwndOwner != NULL && ::IsWindowVisible(hwndOwner) && ::IsWindowEnabled(hwndOwner))
        ::SetActiveWindow(hwndOwner);
}

// A click on a toolbar's frame outside the bar (its caption or borders)
// raises the frame but leaves the focus where the user works. The test is
// made in screen coordinates, as HitTest takes them everywhere.
int CSPMiniFrameWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    // Non-toolbar frames activate as any window does.
    if (!HoldsToolBar()) return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    // bDetectCaption reports the whole caption, buttons included, as HTCAPTION. Only a click on
    // the bar area activates the frame.
    if (HitTest(pt, TRUE) == HTCLIENT) return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // The frame is raised above other windows, and MA_NOACTIVATE leaves the activation and focus
    // where they were.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return MA_NOACTIVATE;
}

// --- hit testing -------------------------------------------------------------------------

LRESULT CSPMiniFrameWnd::HitTest(CPoint point, BOOL bDetectCaption) {
    const BOOL bToolBar = HoldsToolBar();
    // In customize mode, frames that do not hold a toolbar report HTNOWHERE everywhere, so they
    // take no mouse input.
    if (g_bCustomizeMode && !bToolBar) return HTNOWHERE;
    CRect rectWnd;
    GetWindowRect(rectWnd);
    if (!rectWnd.PtInRect(point)) return HTNOWHERE;
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    // The client area (the bar) is tested before the caption and borders.
    if (rectClient.PtInRect(point)) return HTCLIENT;

    CRect rectBorder;
    CalcBorderSize(rectBorder);
    // Each sizing corner is half the system cursor size. For example, a 32×32 cursor gives 16×16
    // corners.
    const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2, cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
    const CRect rectCaption(rectWnd.left + rectBorder.left, rectWnd.top + rectBorder.top,
                            rectWnd.right - rectBorder.right, rectWnd.top + rectBorder.top + GetCaptionHeight());
    if (rectCaption.PtInRect(point)) {
        // Outside activation, the caption reports HTCLIENT or a button code, never HTCAPTION. Its
        // mouse input therefore arrives as client messages, and OnLButtonDown starts the frame's
        // own drag instead of the system's move loop.
        if (bDetectCaption) return HTCAPTION;
        // Button rectangles are in window coordinates, as ArrangeCaptionButtons lays them out from
        // GetCaptionRect.
        const CPoint ptWindow = point - rectWnd.TopLeft();
        for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
            CSPCaptionButton* pButton = (CSPCaptionButton*)m_lstCaptionButtons.GetNext(pos);
            if (pButton->GetRect().PtInRect(ptWindow)) return pButton->GetHit();
        }
        return HTCLIENT;
    }
    const CRect& w = rectWnd;
    const CRect& b = rectBorder;
    // Toolbar frames have edges only and no corners. The checks run top, left, bottom, right, so
    // the top-left corner gives HTTOP, bottom-left gives HTLEFT and bottom-right gives HTBOTTOM.
    if (bToolBar) {
        if (point.y < w.top + b.top) return HTTOP;
        if (point.x < w.left + b.left) return HTLEFT;
        if (point.y >= w.bottom - b.bottom) return HTBOTTOM;
        if (point.x >= w.right - b.right) return HTRIGHT;
        return HTNOWHERE;
    }
    // The first zone that contains the point wins. A border point that lies in none of them gives
    // HTNOWHERE.
    const struct {
        CRect rect;
        LRESULT nHit;
    } zones[] = {
        {CRect(w.left, w.top, w.left + cx, w.top + cy), HTTOPLEFT},
        {CRect(w.left + cx, w.top, w.right - cx, w.top + b.top), HTTOP},
        {CRect(w.right - cx, w.top, w.right, w.top + cy), HTTOPRIGHT},
        {CRect(w.right - b.right, w.top + cy, w.right, w.bottom - cy), HTRIGHT},
        {CRect(w.right - cx, w.bottom - cy, w.right, w.bottom), HTBOTTOMRIGHT},
        {CRect(w.left + cx, w.bottom - b.bottom, w.right - cx, w.bottom), HTBOTTOM},
        {CRect(w.left, w.bottom - cy, w.left + cx, w.bottom), HTBOTTOMLEFT},
        {CRect(w.left, w.top + cy, w.left + b.left, w.bottom - cy), HTLEFT},
    };
    for (const auto& z : zones) {
        if (z.rect.PtInRect(point)) return z.nHit;
    }
    return HTNOWHERE;
}

// With bDetectCaption FALSE, the caption reports button codes or HTCLIENT.
LRESULT CSPMiniFrameWnd::OnNcHitTest(CPoint point) { return HitTest(point, FALSE); }

BOOL CSPMiniFrameWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    LPCTSTR lpszCursor = NULL;
    // Each sizing hit code gets the matching double-arrow cursor. Any other code falls back to the
    // base class.
    switch (nHitTest) {
    case HTLEFT:
    case HTRIGHT: lpszCursor = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: lpszCursor = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: lpszCursor = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: lpszCursor = IDC_SIZENESW; break;
    }
    if (lpszCursor == NULL) return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(::LoadCursor(NULL, lpszCursor));
    return TRUE;
}

// --- caption buttons -------------------------------------------------------------------

void CSPMiniFrameWnd::SetCaptionButtons(DWORD dwButtons) {
    while (!m_lstCaptionButtons.IsEmpty()) delete (CSPCaptionButton*)m_lstCaptionButtons.RemoveHead();
    // The set is rebuilt from the bits. The close button appears only while the bar exists and can
    // be closed, so a frame built before its bar has no close button.
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    if ((dwButtons & SP_CAPTION_BTN_CLOSE) && pBar != NULL && pBar->CanBeClosed())
        m_lstCaptionButtons.AddHead(new CSPCaptionButton(HTCLOSE));
    if (dwButtons & SP_CAPTION_BTN_PIN) m_lstCaptionButtons.AddHead(new CSPCaptionButton(HTMAXBUTTON));
    if (dwButtons & SP_CAPTION_BTN_ROLL) m_lstCaptionButtons.AddHead(new CSPCaptionButton(HTMINBUTTON));
    m_dwCaptionButtons = dwButtons;
    // The old buttons are deleted, so the hot and pressed codes are reset to keep them from naming
    // buttons that no longer exist.
    m_nHotButton = m_nPressedButton = 0;
    // Before the window exists only the list is built; the first OnSize arranges the buttons.
    if (GetSafeHwnd() == NULL) return;
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

// Returns the first button with that hit code. Code 0 and codes with no button give NULL.
CSPCaptionButton* CSPMiniFrameWnd::FindButton(UINT nHit) const {
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        CSPCaptionButton* pButton = (CSPCaptionButton*)m_lstCaptionButtons.GetNext(pos);
        if (pButton->GetHit() == nHit) return pButton;
    }
    return NULL;
}

void CSPMiniFrameWnd::ArrangeCaptionButtons() {
    if (GetSafeHwnd() == NULL) return;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    int x = rectCaption.right;
    // From the first added (the tail) leftwards: close rightmost.
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos != NULL;) {
        CSPCaptionButton* pButton = (CSPCaptionButton*)m_lstCaptionButtons.GetPrev(pos);
        if (pButton->m_bHidden) continue;
        const CSize size = pButton->GetSize();
        x -= size.cx;
        pButton->Move(CPoint(x, rectCaption.top + (rectCaption.Height() - size.cy) / 2));
        x -= nCaptionButtonSpacing;
    }
}

void CSPMiniFrameWnd::RedrawButton(CSPCaptionButton* pButton) {
    if (pButton == NULL || GetSafeHwnd() == NULL) return;
    // The clip is set only for this synchronous paint, then cleared, so later paints cover the
    // whole non-client area. UpdateWindow then flushes any pending client paint.
    m_rectRedraw = pButton->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

void CSPMiniFrameWnd::ResetCaptionButtons() {
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        CSPCaptionButton* pButton = (CSPCaptionButton*)m_lstCaptionButtons.GetNext(pos);
        pButton->m_bPushed = pButton->m_bFocused = FALSE;
    }
    // Capture is released only when hovering over a button took it. A drag (m_bCaptured) keeps its
    // capture.
    if (m_nHotButton != 0 && !m_bCaptured && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_nHotButton = m_nPressedButton = 0;
    if (GetSafeHwnd() != NULL) SendMessage(WM_NCPAINT);
}

void CSPMiniFrameWnd::TrackCaptionButtons(CPoint ptScreen) {
    // The point is in screen coordinates. Only a point that lands on a button makes it hot, and a
    // change of hot button redraws the old and the new button.
    const UINT nHit = (UINT)HitTest(ptScreen, FALSE);
    CSPCaptionButton* pButton = FindButton(nHit);
    const UINT nHot = pButton != NULL ? nHit : 0;
    if (nHot == m_nHotButton) return;
    CSPCaptionButton* pOld = FindButton(m_nHotButton);
    if (pOld != NULL) {
        pOld->m_bFocused = FALSE;
        RedrawButton(pOld);
    }
    m_nHotButton = nHot;
    if (pButton != NULL) {
        pButton->m_bFocused = TRUE;
        RedrawButton(pButton);
    }
    // While a button is pressed, the capture is kept so that the release reaches this frame even
    // off the button.
    if (m_nPressedButton != 0) return;
    // Capture is taken while the cursor is over a button, so the frame still receives the move
    // that leaves the caption and can clear the hot look. It is released again unless a drag holds
    // it.
    if (nHot != 0)
        SetCapture();
    else if (::GetCapture() == m_hWnd && !m_bCaptured)
        ::ReleaseCapture();
}

void CSPMiniFrameWnd::OnNcMouseMove(UINT nHitTest, CPoint point) {
    // Hover tracking is skipped during a drag and for a move that is marked to be skipped.
    if (!m_bSkipNextMove && !m_bCaptured) TrackCaptionButtons(point);
    CWnd::OnNcMouseMove(nHitTest, point);
}

// --- painting ----------------------------------------------------------------------------

void CSPMiniFrameWnd::OnNcPaint() {
    // A window DC with the client area excluded paints only the borders and the caption, in window
    // coordinates.
    CWindowDC dc(this);
    CRect rectWnd;
    GetWindowRect(rectWnd);
    rectWnd.OffsetRect(-rectWnd.TopLeft());
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    CRect rectWndScreen;
    GetWindowRect(rectWndScreen);
    rectClient.OffsetRect(-rectWndScreen.TopLeft());
    dc.ExcludeClipRect(rectClient);
    // While RedrawButton paints one button, drawing is clipped further to that button.
    if (!m_rectRedraw.IsRectEmpty()) dc.IntersectClipRect(m_rectRedraw);

    OnDrawBorder(&dc);
    CSPDockManager* pDockManager = GetDockManager();
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    // The visual manager fills the caption and returns the colour for the text.
    const COLORREF clrText =
        CSPVisualManager::GetInstance()->OnFillMiniFrameCaption(&dc, rectCaption, this, m_bActive);
    // While a drag locks updates the caption stays empty.
    if (pDockManager != NULL && pDockManager->IsUpdateLocked()) return;
    int nLeftmost = rectCaption.right;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        CSPCaptionButton* pButton = (CSPCaptionButton*)m_lstCaptionButtons.GetNext(pos);
        if (pButton->m_bHidden) continue;
        // The pin button of a pinned frame is drawn pressed and focused. Its flags are restored
        // right after drawing: pressed as before, and focused according to whether it is the hot
        // button.
        const BOOL bPinned = pButton->GetHit() == HTMAXBUTTON && m_bPinned;
        const BOOL bPushed = pButton->m_bPushed;
        if (bPinned) pButton->m_bPushed = pButton->m_bFocused = TRUE;
        CSPVisualManager::GetInstance()->OnDrawCaptionButton(&dc, pButton, m_bActive, FALSE, FALSE, FALSE);
        if (bPinned) {
            pButton->m_bPushed = bPushed;
            pButton->m_bFocused = pButton->GetHit() == m_nHotButton;
        }
        nLeftmost = std::min(nLeftmost, (int)pButton->GetRect().left);
    }
    // The text runs from 2 pixels inside the caption to 2 pixels before the leftmost visible
    // button. For example, a caption from 4 to 196 with a button starting at 140 gives 6 to 138.
    CRect rectText(rectCaption.left + 2, rectCaption.top, nLeftmost - 2, rectCaption.bottom);
    CSelectObject selectFont(&dc, &spGlobalData.fontRegular);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrText);
    dc.DrawText(GetCaptionText(), rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CSPMiniFrameWnd::OnDrawBorder(CDC* pDC) {
    CSPDockManager* pDockManager = GetDockManager();
    // An update lock leaves the border unpainted, just as it leaves the caption empty.
    if (pDockManager != NULL && pDockManager->IsUpdateLocked()) return;
    CRect rectWnd;
    GetWindowRect(rectWnd);
    rectWnd.OffsetRect(-rectWnd.TopLeft());
    CRect rectBorder;
    CalcBorderSize(rectBorder);
    // A toolbar frame is filled with the button face colour, and the visual manager draws its
    // border.
    if (HoldsToolBar()) {
        pDC->FillRect(rectWnd, &spGlobalData.brBtnFace);
        // (the toolbar classes derive singly from the bar: the pointers are one)
        CSPVisualManager::GetInstance()->OnDrawFloatingToolbarBorder(
            pDC, reinterpret_cast<CSPBaseToolBar*>(GetEmbeddedBar()), rectWnd, rectBorder);
        return;
    }
    // The colours of the outer rectangles show where a pending drop goes.
    COLORREF clrOuter = ::GetSysColor(COLOR_3DFACE), clrInner = ::GetSysColor(COLOR_3DSHADOW);
    if (m_nDockState == 1) clrOuter = clrInner = RGB(127, 0, 0);
    if (m_nDockState == 2) clrOuter = clrInner = RGB(0, 0, 127);
    CRect rect = rectWnd;
    // Two 3D rectangles take the outer two pixels. The face rings fill the rest: right border
    // minus 2 rings, with at least one. For example, a 4-pixel sizing frame gives 2 rings, 4
    // pixels in all.
    pDC->Draw3dRect(rect, clrOuter, ::GetSysColor(COLOR_3DDKSHADOW));
    rect.DeflateRect(1, 1);
    pDC->Draw3dRect(rect, ::GetSysColor(COLOR_3DHIGHLIGHT), clrInner);
    rect.DeflateRect(1, 1);
    CBrush brFace(::GetSysColor(COLOR_3DFACE));
    for (int i = 0; i < std::max(1, (int)rectBorder.right - 2); i++) {
        pDC->FrameRect(rect, &brFace);
        rect.DeflateRect(1, 1);
    }
}

// Returning TRUE tells the system the background is done, so nothing is erased; the client area is
// left to the embedded bar.
BOOL CSPMiniFrameWnd::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

// --- the caption drag --------------------------------------------------------------------

void CSPMiniFrameWnd::SaveRecentFloatingRect() {
    // The rectangle is in screen coordinates, and the control bar keeps its own copy. Escape
    // during a drag hands it back to the bar before docking it.
    GetWindowRect(m_rectRecentFloatingRect);
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (pBar != NULL) pBar->KeepFloatingPlace(m_rectRecentFloatingRect);
}

void CSPMiniFrameWnd::EnterDragMode(HWND hwndOutline) {
    // Entering twice does nothing. An outline window already in place is kept, not replaced.
    if (m_bCaptured) return;
    SetCapture();
    if (m_hwndDragOutline == NULL) m_hwndDragOutline = hwndOutline;
    m_bCaptured = TRUE;
    SetDragMode(TRUE);
    // The cursor position at the start is the reference from which OnMouseMove moves the frame in
    // follow mode.
    AfxGetSystemCalls().pfnGetCursorPos(&m_dragHelper.m_ptLast);
    if (GetDockMode() == SP_DT_IMMEDIATE) ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
}

void CSPMiniFrameWnd::SetDragMode(BOOL bOn) {
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (pBar != NULL) pBar->SetDragMode(bOn);
    if (bOn) return;
    // The outline window is destroyed only when it is a separate window that still exists, never
    // the frame itself.
    if (m_hwndDragOutline != NULL && m_hwndDragOutline != m_hWnd && ::IsWindow(m_hwndDragOutline))
        ::DestroyWindow(m_hwndDragOutline);
    m_hwndDragOutline = NULL;
}

void CSPMiniFrameWnd::EndDrag() {
    // The order is capture, flag, dock timer, then drag mode. After this, neither mouse moves nor
    // the timer reach the drag code.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bCaptured = FALSE;
    KillDockTimer();
    SetDragMode(FALSE);
}

void CSPMiniFrameWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on a hot button only marks it pressed, and OnLButtonUp acts on release. Any other
    // click in the caption, which HitTest reports as client, starts a drag.
    if (m_nHotButton != 0) {
        CSPCaptionButton* pButton = FindButton(m_nHotButton);
        if (pButton != NULL) {
            m_nPressedButton = m_nHotButton;
            pButton->m_bPushed = TRUE;
            RedrawButton(pButton);
            return;
        }
    }
    EnterDragMode(NULL);
    SaveRecentFloatingRect();
    CWnd::OnLButtonDown(nFlags, point);
}

void CSPMiniFrameWnd::OnMouseMove(UINT nFlags, CPoint point) {
    // The flag skips exactly one move message.
    if (m_bSkipNextMove) {
        m_bSkipNextMove = FALSE;
        return;
    }
    // Without a drag, moves only track the caption buttons, converted to screen coordinates
    // because HitTest takes them.
    if (!m_bCaptured) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        TrackCaptionButtons(ptScreen);
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    // In standard mode the drag helper moves the outline, and the frame stays where it is until
    // the release.
    if (GetDockMode() == SP_DT_STANDARD) {
        m_dragHelper.MoveDrag(FALSE);
        return;
    }
    CPoint ptCursor;
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    // For example, with m_ptLast at (100, 100) and the cursor at (110, 95), the frame moves 10 to
    // the right and 5 up, and m_ptLast becomes (110, 95).
    const CSize sizeOffset = ptCursor - m_dragHelper.m_ptLast;
    // The frame moves first so that the dock manager judges where it is now.
    if (sizeOffset != CSize(0, 0)) {
        MoveByOffset(sizeOffset.cx, sizeOffset.cy);
        m_dragHelper.m_ptLast = ptCursor;
    }
    ::SetCursor(::LoadCursor(NULL, IDC_SIZEALL));
    // The handle is saved because OnMoveMiniFrame may dock the bar and destroy this frame. After
    // the call, only the handle is tested before members are used.
    HWND hwnd = m_hWnd;
    ISPDockSite* pSite = SPGetDockSite(GetOwnerFrame());
    const BOOL bGoOn = pSite != NULL ? pSite->OnMoveMiniFrame(this) : TRUE;
    // Docked away: the bar has gone on tracking in its dock bar and this
    // frame waits for its empty check.
    if (!bGoOn || !::IsWindow(hwnd) || !m_bCaptured) return;
    // The dock manager waits for the frame to rest over a dock bar; the
    // timer asks again when no more moves come.
    SetDockTimer(nDockTimerInterval);
}

void CSPMiniFrameWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // A button acts only when it is released over the same button it was pressed on. The buttons
    // are reset first, so the action sees a clean caption.
    if (m_nPressedButton != 0 && !m_bCaptured) {
        const UINT nPressed = m_nPressedButton, nHot = m_nHotButton;
        ResetCaptionButtons();
        if (nPressed == nHot) {
            if (nPressed == HTMAXBUTTON) {
                // Pinning keeps a roll-up frame open: CheckRollUpCondition refuses while m_bPinned
                // is set, and OnNcPaint draws the pin button pressed.
                m_bPinned = !m_bPinned;
                SendMessage(WM_NCPAINT);
            } else if (nPressed == HTCLOSE && CanBeClosed()) {
                // Close hides the frame and the bar; it does not destroy them.
                HideMiniFrame();
            }
        }
        return;
    }
    if (m_bCaptured) {
        // In the follow mode the frame ends where the button came up: a late
        // pointer report of the system, taken relative to the frame after it
        // had moved, can have put it a step on. (Only for a release the
        // system reports, not one another window sends.)
        CPoint ptUp = point;
        ClientToScreen(&ptUp);
        const DWORD dwPos = ::GetMessagePos();
        // GetMessagePos packs the screen point as two signed 16-bit halves. Only a release that
        // matches it moves the frame the final step.
        if (GetDockMode() == SP_DT_IMMEDIATE && ptUp == CPoint((short)LOWORD(dwPos), (short)HIWORD(dwPos))) {
            const CSize sizeOffset = ptUp - m_dragHelper.m_ptLast;
            if (sizeOffset != CSize(0, 0)) MoveByOffset(sizeOffset.cx, sizeOffset.cy);
            m_dragHelper.m_ptLast = ptUp;
        }
        // The drag ends (capture, timer, outline) before OnEndDrag docks anything.
        EndDrag();
        BOOL bAttached = FALSE;
        HWND hwnd = m_hWnd;
        CWnd* pDocked = OnEndDrag(bAttached);
        // Docking may have destroyed the frame, so only the saved handle is tested before going
        // on.
        if (!::IsWindow(hwnd)) return;
        // When nothing docked or attached, the float rectangle is cleared so the next drag does
        // not start from it.
        if (pDocked == NULL && !bAttached) {
            m_dragHelper.m_rectFloat.SetRectEmpty();
        }
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

CWnd* CSPMiniFrameWnd::OnEndDrag(BOOL& bAttached) {
    bAttached = FALSE;
    CSPControlBar* pBar = GetEmbeddedControlBar();
    if (GetDockMode() == SP_DT_IMMEDIATE) {
        // In follow mode the remembered state decides: 1 docks the bar by mouse at the target.
        // State 2 (the next lines) attaches a docking pane to the target pane as a tab.
        if (m_nDockState == 1 && pBar != NULL && m_pDockTarget != NULL) bAttached = pBar->DockByMouse(m_pDockTarget);
        // Dropped on a docked pane's caption or tabs: the pane becomes its tab.
        CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
        CSPDockingControlBar* pTargetPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, m_pDockTarget);
        if (m_nDockState == 2 && pPane != NULL && pTargetPane != NULL) {
            m_nDockState = 0;
            m_pDockTarget = NULL;
            bAttached = TRUE;
            return pPane->AttachToTabWnd(pTargetPane, SP_DM_MOUSE, TRUE);
        }
        // The state and target are cleared on every path, so a later drag starts with no pending
        // drop.
        m_nDockState = 0;
        m_pDockTarget = NULL;
        // The bar is returned even when nothing docked.
        return pBar;
    }
    // The outline rectangles are copied before EndTracking runs, and TryDockControlBar reads the
    // dock outline through m_rectDockOutline.
    const CRect rectOutline = m_dragHelper.m_rectFloat;
    m_rectDockOutline = m_dragHelper.m_rectDock;
    m_dragHelper.EndTracking(TRUE);
    CWnd* pDocked = TryDockControlBar(bAttached);
    m_rectDockOutline.SetRectEmpty();
    // With no float outline, or with the bar attached, there is nothing to place.
    if (rectOutline.IsRectEmpty() || bAttached) return pDocked;
    // A bar that now has another parent has docked, so the frame is not moved.
    if (pDocked != NULL && pDocked->GetParent() != this) return pDocked;
    // Otherwise the frame takes the outline's place, and it is shown again when it is hidden but
    // still holds its bar.
    SetWindowPos(NULL, rectOutline.left, rectOutline.top, rectOutline.Width(), rectOutline.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindowVisible() && GetControlBarCount() > 0) ShowWindow(SW_SHOW);
    return pDocked;
}

CWnd* CSPMiniFrameWnd::TryDockControlBar(BOOL& bAttached) {
    bAttached = FALSE;
    CSPControlBar* pBar = GetEmbeddedControlBar();
    // Holding Ctrl while releasing keeps the bar floating. No control bar also means nothing to
    // dock.
    if (pBar == NULL || ::GetKeyState(VK_CONTROL) < 0) return NULL;
    // A hidden standard-mode bar is shown before it docks.
    if (!pBar->IsWindowVisible() && pBar->GetDockMode() == SP_DT_STANDARD) pBar->ShowWindow(SW_SHOW);
    CSPBaseControlBar* pResult = pBar->DockOnDrag(bAttached);
    if (bAttached) return pResult;
    // A plain bar docks into the dock bar the outline showed at the end, at
    // the outline.
    CSPDockBar* pTarget = DYNAMIC_DOWNCAST(CSPDockBar, m_dragHelper.m_pFinalTarget);
    // The final target is cleared so a later drag cannot reuse it.
    m_dragHelper.m_pFinalTarget = NULL;
    if (pTarget == NULL) return pResult;
    // With no dock outline the bar docks by mouse. Otherwise it docks at the outline, converted to
    // the dock bar's client coordinates. The bar is returned only when docking succeeds.
    if (m_rectDockOutline.IsRectEmpty()) return pBar->DockControlBar(pTarget, NULL, SP_DM_MOUSE) ? pBar : pResult;
    CRect rectPlace = m_rectDockOutline;
    pTarget->ScreenToClient(rectPlace);
    return pBar->DockControlBar(pTarget, rectPlace, SP_DM_RECT) ? pBar : pResult;
}

BOOL CSPMiniFrameWnd::DockToTarget(int nDockState, CSPBaseControlBar* pTarget, DWORD_PTR /*dwReserved*/) {
    // State 0, or a target that is itself floating, changes nothing and returns TRUE. Every path
    // that docks returns FALSE.
    if (nDockState == 0) return TRUE;
    if (pTarget != NULL && pTarget->GetParentMiniFrame() != NULL) return TRUE;
    const BOOL bWasDragging = m_bCaptured;
    CRect rectStood;
    // The rectangle is taken before docking, so the part of the dock site the frame covered can be
    // repainted afterwards.
    GetWindowRect(rectStood);
    if (m_bCaptured) EndDrag();
    // OnEndDrag reads this state and target, so a drag in progress is ended first and then
    // replaced by this drop.
    m_nDockState = nDockState;
    m_pDockTarget = pTarget;
    BOOL bAttached = FALSE;
    CWnd* pDocked = OnEndDrag(bAttached);
    if (pDocked == NULL || !pDocked->IsKindOf(RUNTIME_CLASS(CSPControlBar))) return FALSE;
    CSPControlBar* pBar = (CSPControlBar*)pDocked;
    pBar->AdjustDockingLayout(NULL);
    RedrawDockSiteUnder(pBar->GetDockSite(), rectStood);
    // When the frame was being dragged, the docked bar carries on tracking the mouse from its new
    // place.
    if (bWasDragging) pBar->StartTracking(FALSE);
    return FALSE;
}

void CSPMiniFrameWnd::RedrawDockSiteUnder(CWnd* pDockSite, const CRect& rectStood) {
    // The screen rectangle is converted to the dock site's client coordinates, and the children
    // are repainted too. A missing dock site or an empty rectangle does nothing.
    if (pDockSite->GetSafeHwnd() == NULL || rectStood.IsRectEmpty()) return;
    CRect rect = rectStood;
    pDockSite->ScreenToClient(rect);
    pDockSite->RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CSPMiniFrameWnd::CancelDrag() {
    // Only standard mode has an outline to cancel. A frame that was hidden while its bar is still
    // its child gets the bar docked back and shown, so the bar does not stay invisible.
    if (m_bCaptured && GetDockMode() == SP_DT_STANDARD) {
        m_dragHelper.EndTracking(FALSE);
        m_dragHelper.m_rectFloat.SetRectEmpty();
        CSPControlBar* pBar = GetEmbeddedControlBar();
        if (!IsWindowVisible() && pBar != NULL && pBar->GetParent() == this) {
            pBar->DockControlBar(NULL, NULL, SP_DM_SHOW);
            pBar->ShowControlBar(TRUE, FALSE, TRUE);
        }
    }
    // EndDrag runs even when no drag was in progress. It releases capture only when this frame
    // holds it.
    EndDrag();
}

void CSPMiniFrameWnd::OnCancelMode() {
    // Caption buttons are reset only while the window exists, because the reset sends WM_NCPAINT.
    if (!m_lstCaptionButtons.IsEmpty() && GetSafeHwnd() != NULL) ResetCaptionButtons();
    CancelDrag();
    if (GetSafeHwnd() != NULL) CWnd::OnCancelMode();
}

void CSPMiniFrameWnd::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Escape cancels a drag; every other key, and Escape with no drag, goes to the base class.
    if (nChar != VK_ESCAPE || !m_bCaptured) {
        CWnd::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    if (GetDockMode() == SP_DT_STANDARD) {
        OnCancelMode();
        return;
    }
    // In dock mode 1 Escape takes the bar back to where it was docked.
    EndDrag();
    CSPControlBar* pBar = GetEmbeddedControlBar();
    // Only a bar that can dock on some side is sent back. It first gets the floating rectangle
    // saved when the drag started, so floating it again returns to that place.
    if (pBar != NULL && (pBar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0) {
        pBar->m_recentDockInfo.m_rectRecentFloatingRect = m_rectRecentFloatingRect;
        pBar->DockControlBar(NULL, NULL, SP_DM_SHOW);
    }
}

void CSPMiniFrameWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CSPControlBar* pBar = GetEmbeddedControlBar();
    // A double-click docks the bar again at its recent place. When that fails, or the bar cannot
    // dock anywhere, the base class gets the click.
    if (pBar != NULL && (pBar->GetEnabledAlignment() & CBRS_ALIGN_ANY) != 0) {
        SaveRecentFloatingRect();
        if (pBar->DockControlBar(NULL, NULL, SP_DM_SHOW)) return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CSPMiniFrameWnd::OnMoving(UINT fwSide, LPRECT pRect) {
    CWnd::OnMoving(fwSide, pRect);
    // A move by the system's move loop is judged by the dock site just as the frame's own drag is.
    if (ISPDockSite* pSite = SPGetDockSite(GetOwnerFrame())) pSite->OnMoveMiniFrame(this);
}

// --- timers ------------------------------------------------------------------------------

void CSPMiniFrameWnd::SetDockTimer(UINT nInterval) {
    // The previous timer is killed first, so each frame has at most one dock timer. A failed
    // SetTimer leaves 0.
    KillDockTimer();
    m_nDockTimer = SetTimer(nDockTimerId, nInterval, NULL);
}

void CSPMiniFrameWnd::KillDockTimer() {
    // KillTimer is called only while the window exists; the ID is cleared in every case.
    if (m_nDockTimer != 0 && GetSafeHwnd() != NULL) KillTimer(m_nDockTimer);
    m_nDockTimer = 0;
}

void CSPMiniFrameWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == nDockTimerId) {
        ISPDockSite* pSite = SPGetDockSite(GetOwnerFrame());
        HWND hwnd = m_hWnd;
        // Each tick makes the same check as a mouse move. Docking may destroy the frame, so the
        // saved handle is tested before the timer is killed.
        const BOOL bGoOn = pSite != NULL ? pSite->OnMoveMiniFrame(this) : TRUE;
        // The timer stops once the dock site says stop or the drag has ended.
        if (::IsWindow(hwnd) && (!bGoOn || !m_bCaptured)) KillDockTimer();
        return;
    }
    if (nIDEvent == nRollUpTimerId) {
        OnRollUpTimer();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CSPMiniFrameWnd::SetRollUpTimer() {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // Only a bar with style bit 0x10 starts the timer, and only when none is running. The timer
    // repeats every s_nRollUpDelay ms, and the pin button is added to the caption.
    if (pBar == NULL || (pBar->GetSPBarStyle() & 0x10) == 0 || m_nRollUpTimer != 0) return;
    m_nRollUpTimer = SetTimer(nRollUpTimerId, s_nRollUpDelay, NULL);
    SetCaptionButtons(m_dwCaptionButtons | SP_CAPTION_BTN_PIN);
}

void CSPMiniFrameWnd::KillRollUpTimer() {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // The timer and the pin button stay while the embedded bar still has the style bit. They go
    // once the bar is gone or has lost it.
    if (pBar != NULL && (pBar->GetSPBarStyle() & 0x10) != 0) return;
    if (m_nRollUpTimer == 0) return;
    KillTimer(m_nRollUpTimer);
    m_nRollUpTimer = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~SP_CAPTION_BTN_PIN);
}

BOOL CSPMiniFrameWnd::CheckRollDownCondition() {
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CRect rect;
    GetWindowRect(rect);
    // The frame rolls down only when the cursor is in it and the window under the cursor is the
    // frame itself, not a window above it or a child of it.
    return rect.PtInRect(pt) && CWnd::WindowFromPoint(pt) == this;
}

BOOL CSPMiniFrameWnd::CheckRollUpCondition() {
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CRect rect;
    GetWindowRect(rect);
    // The frame rolls up only when the cursor is outside it and the frame is not pinned.
    return !rect.PtInRect(pt) && !m_bPinned;
}

void CSPMiniFrameWnd::OnRollUpTimer() {
    CSPDockManager* pDockManager = GetDockManager();
    // While an update lock is held, ticks do nothing.
    if (pDockManager != NULL && pDockManager->IsUpdateLocked()) return;
    CRect rect;
    GetWindowRect(rect);
    if (m_bRolledUp) {
        if (!CheckRollDownCondition()) return;
        // The full height saved at roll-up is restored. OnSize skips the layout while m_bRolledUp
        // is still set, so the layout is called after the flag is cleared.
        SetWindowPos(NULL, 0, 0, rect.Width(), m_nFullHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bRolledUp = FALSE;
        AdjustLayout();
        return;
    }
    if (!CheckRollUpCondition()) return;
    CRect rectClient;
    GetClientRect(rectClient);
    // The flag is set before the resize, so OnSize leaves the bar alone. The window shrinks by the
    // client height, leaving only the caption and borders. For example, 200 high with a 150-pixel
    // client becomes 50.
    m_nFullHeight = rect.Height();
    m_bRolledUp = TRUE;
    SetWindowPos(NULL, 0, 0, rect.Width(), rect.Height() - rectClient.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- activation and the floating-window protocol ---------------------------------------

BOOL CSPMiniFrameWnd::OnNcActivate(BOOL bActive) {
    // OnFloatStatus clears MFS_SYNCACTIVE around its WM_NCACTIVATE. On that path the active look
    // follows whether the frame has the focus, not bActive.
    if ((GetStyle() & MFS_SYNCACTIVE) == 0) {
        const BOOL bNow = ::GetFocus() == m_hWnd;
        if (bNow != m_bActive) {
            m_bActive = bNow;
            SendMessage(WM_NCPAINT);
        }
        return TRUE;
    }
    (void)bActive;
    // Otherwise the change is refused (FALSE) while WF_KEEPMINIACTIVE is set.
    return (m_nFlags & WF_KEEPMINIACTIVE) == 0;
}

BOOL CSPMiniFrameWnd::OnNcCreate(LPCREATESTRUCT lpCreateStruct) {
    if (!CWnd::OnNcCreate(lpCreateStruct)) return FALSE;
    // The frame starts active when its top-level parent is the foreground window. It also starts
    // active when the foreground window is that parent's last active popup and answers
    // FS_SYNCACTIVE with nonzero.
    if (GetStyle() & MFS_SYNCACTIVE) {
        CWnd* pParent = GetTopLevelParent();
        BOOL bActivate = FALSE;
        if (pParent != NULL) {
            CWnd* pActive = CWnd::GetForegroundWindow();
            bActivate = pParent == pActive ||
                        (pParent->GetLastActivePopup() == pActive &&
                         pActive->SendMessage(WM_FLOATSTATUS, FS_SYNCACTIVE) != 0);
        }
        SendMessage(WM_FLOATSTATUS, bActivate ? FS_ACTIVATE : FS_DEACTIVATE);
    }
    return TRUE;
}

LRESULT CSPMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM /*lParam*/) {
    // The owner frame shows its floating frames with itself: a frame whose
    // bar the user closed (or a saved layout keeps closed) stays hidden.
    if ((wParam & FS_HIDE) || ((wParam & FS_SHOW) && GetVisibleBarCount() > 0)) {
        SetWindowPos(NULL, 0, 0, 0, 0,
                     ((wParam & FS_SHOW) ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE |
                         SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Enabled state follows the owner frame, for example while a modal dialog disables it.
    if (wParam & (FS_ENABLE | FS_DISABLE)) EnableWindow((wParam & FS_ENABLE) != 0);
    if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) && (GetStyle() & MFS_SYNCACTIVE)) {
        // The style is removed around the message so that OnNcActivate takes its focus-based path,
        // and then restored.
        ModifyStyle(MFS_SYNCACTIVE, 0);
        SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0);
        ModifyStyle(0, MFS_SYNCACTIVE);
    }
    // Returns nonzero only when the frame syncs its activation and was asked FS_SYNCACTIVE.
    return (GetStyle() & MFS_SYNCACTIVE) && (wParam & FS_SYNCACTIVE);
}

LRESULT CSPMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    // A raise deferred by OnWindowPosChanged runs once both the frame and its owner are visible.
    if (m_bRaiseWhenIdle && IsWindowVisible() && ::IsWindowVisible(m_hwndOwnerFrame)) {
        m_bRaiseWhenIdle = FALSE;
        OnRaiseAboveOwner(0, 0);
    }
    HWND hwndFocus = ::GetFocus();
    // The caption counts as active when the focus is in the frame or in any descendant, such as a
    // control inside the bar.
    const BOOL bActive = hwndFocus == m_hWnd || ::IsChild(m_hWnd, hwndFocus);
    if (bActive != m_bActive) {
        m_bActive = bActive;
        SendMessage(WM_NCPAINT);
    }
    // Idle command-UI updates reach every descendant, so the bar's buttons update while floating.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, wParam, lParam, TRUE, TRUE);
    return 0;
}

void CSPMiniFrameWnd::OnContextMenu(CWnd* /*pWnd*/, CPoint point) {
    // No menu appears in customize mode, during a drag, or for a point outside the caption.
    if (g_bCustomizeMode || m_bCaptured) return;
    CRect rectCaption;
    GetCaptionRect(rectCaption);
    CRect rectWnd;
    GetWindowRect(rectWnd);
    // The caption rectangle is converted from window to screen coordinates to match point.
    rectCaption.OffsetRect(rectWnd.TopLeft());
    if (!rectCaption.PtInRect(point)) return;
    CFrameWnd* pFrame = GetOwnerFrame();
    // The owner frame receives the frame's handle and the point packed into two 16-bit halves.
    if (pFrame != NULL)
        pFrame->SendMessage(CSPBaseControlBar::GetPopupMenuMessage(), (WPARAM)m_hWnd, MAKELPARAM(point.x, point.y));
}

BOOL CSPMiniFrameWnd::CanBeClosed() const {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // An empty frame can always be closed.
    return pBar == NULL || pBar->CanBeClosed();
}

// Alt+F4 on the frame of a bar that cannot be closed (the menu bar, which
// has the keyboard while its menus are used) closes the owner frame, as it
// would with the bar docked.
void CSPMiniFrameWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    const HWND hwndOwner = m_hwndOwnerFrame;
    // The low four bits of a system command are masked off, as the system uses them. The close is
    // posted, so this frame's command returns first.
    if ((nID & 0xFFF0) == SC_CLOSE && !CanBeClosed() && ::IsWindow(hwndOwner)) {
        ::PostMessage(hwndOwner, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return;
    }
    CWnd::OnSysCommand(nID, lParam);
}

void CSPMiniFrameWnd::OnClose() {
    // Close hides the frame and never destroys it. A frame whose bar cannot be closed ignores it.
    if (CanBeClosed()) HideMiniFrame();
}

void CSPMiniFrameWnd::HideMiniFrame() {
    ShowWindow(SW_HIDE);
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // The bar is hidden too, so GetVisibleBarCount reads 0 and a later FS_SHOW leaves the frame
    // hidden.
    if (pBar != NULL) pBar->ShowWindow(SW_HIDE);
}

void CSPMiniFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // Toolbar frames remember the window that lost the focus to them, and OnExitSizeMove returns
    // it. Other frames remember nothing.
    m_hwndRefocus = HoldsToolBar() ? pOldWnd->GetSafeHwnd() : NULL;
}

void CSPMiniFrameWnd::OnExitSizeMove() {
    // Once a move or resize loop ends, the focus goes back if that window still exists.
    if (m_hwndRefocus != NULL && ::IsWindow(m_hwndRefocus)) ::SetFocus(m_hwndRefocus);
    m_hwndRefocus = NULL;
}

// --- state -------------------------------------------------------------------------------

BOOL CSPMiniFrameWnd::SaveState(LPCTSTR lpszProfileName, UINT uiID) {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    // The bar saves under the frame's profile and ID, and an empty frame reports success.
    return pBar != NULL ? pBar->SaveState(lpszProfileName, (int)uiID, (UINT)-1) : TRUE;
}

BOOL CSPMiniFrameWnd::LoadState(LPCTSTR lpszProfileName, UINT uiID) {
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    return pBar != NULL ? pBar->LoadState(lpszProfileName, (int)uiID, (UINT)-1) : TRUE;
}

void CSPMiniFrameWnd::SetDockState(CSPDockManager* pDockManager) {
    // Run after Serialize has loaded m_nLoadedBarId. A missing ID or dock manager, an unknown bar,
    // or a bar that cannot float destroys this frame, and auto-delete then deletes it.
    CWnd* pFound = m_nLoadedBarId != 0 && pDockManager != NULL ? pDockManager->FindBarByID(m_nLoadedBarId, TRUE) : NULL;
    if (pFound == NULL || !pFound->IsKindOf(RUNTIME_CLASS(CSPControlBar)) || !((CSPControlBar*)pFound)->CanFloat()) {
        DestroyWindow();
        return;
    }
    CSPControlBar* pBar = (CSPControlBar*)pFound;
    // A tab leaves its tabbed bar and a pinned-away pane its strip first.
    if (pBar->IsTabbed()) {
        // A tab's parent is the tab window, whose parent is the tabbed bar. The bar is reparented
        // to the owner frame before the tab is removed.
        CWnd* pTabWnd = pBar->GetParent();
        CSPBaseTabbedBar* pTabbedBar = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pTabWnd->GetParent());
        pBar->SetParent(GetOwnerFrame());
        if (pTabbedBar != NULL) pTabbedBar->RemoveTab(pBar);
        pBar->ShowCaption(TRUE);
        pBar->ShowWindow(SW_SHOW);
    }
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pBar);
    if (pPane != NULL && pPane->IsAutoHideMode()) pPane->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, NULL, TRUE);
    CSPMiniFrameWnd* pOld = pBar->GetParentMiniFrame();
    // A bar that is not floating yet is floated at its current rectangle first, so it has a frame
    // to leave.
    if (pOld == NULL) {
        CRect rect;
        pBar->GetWindowRect(rect);
        pBar->FloatControlBar(rect, SP_DM_RECT);
        pOld = pBar->GetParentMiniFrame();
    }
    // The old frame gets no immediate destroy: its empty check is posted, and it goes later.
    if (pOld != NULL && pOld != this) pOld->RemoveControlBar(pBar, FALSE, FALSE);
    // The bar becomes the frame's child before AddControlBar records it, so the layout calls that
    // follow place it in this frame's client area.
    pBar->SetParent(this);
    AddControlBar(pBar);
    pBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    pBar->RecalcLayout();
    SizeToContent();
    // SWP_FRAMECHANGED makes the frame recompute its non-client area for the new bar, for example
    // toolbar borders.
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    AdjustLayout();
    // The bar gets back the visibility it had when the layout was saved.
    pBar->ShowControlBar(pBar->GetRecentVisibleState(), FALSE, FALSE);
    // AddControlBar left only a close button. This restores the saved set, which is still limited
    // by CanBeClosed for the close button.
    SetCaptionButtons(m_dwCaptionButtons);
}

// Absurd records are refused rather than turned into windows: no screen is
// larger than this, and a frame whose rectangle lies on no monitor is put
// back on the nearest one.
static const int nMaxFrameExtent = 16384;

void CSPMiniFrameWnd::FitOnNearestScreen(CRect& rect) {
    MONITORINFO mi = {sizeof(MONITORINFO)};
    // The rectangle is moved and never resized. When no monitor information is available it is
    // left as it is.
    if (!::GetMonitorInfo(::MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST), &mi)) return;
    const CRect rectWork = mi.rcWork;
    // Right and bottom first, so that a frame larger than the screen shows
    // its caption.
    if (rect.right > rectWork.right) rect.OffsetRect(rectWork.right - rect.right, 0);
    if (rect.bottom > rectWork.bottom) rect.OffsetRect(0, rectWork.bottom - rect.bottom);
    if (rect.left < rectWork.left) rect.OffsetRect(rectWork.left - rect.left, 0);
    if (rect.top < rectWork.top) rect.OffsetRect(0, rectWork.top - rect.top);
}

void CSPMiniFrameWnd::Serialize(CArchive& ar) {
    // The stored fields are style, left, top, right, bottom, visible, bar ID, caption buttons and
    // pinned. Storing and loading must keep this exact order.
    CWnd::Serialize(ar);
    if (ar.IsStoring()) {
        CRect rect;
        GetWindowRect(rect);
        // A rolled-up frame stores its full height, so it loads unrolled at full size.
        if (m_bRolledUp) rect.bottom = rect.top + m_nFullHeight;
        CSPBaseControlBar* pBar = GetEmbeddedBar();
        ar << (DWORD)GetStyle() << (LONG)rect.left << (LONG)rect.top << (LONG)rect.right << (LONG)rect.bottom
           << (int)IsWindowVisible() << (UINT)(pBar != NULL ? pBar->GetDlgCtrlID() : 0) << m_dwCaptionButtons
           << (int)m_bPinned;
        return;
    }
    DWORD dwStyle = 0;
    CRect rect;
    int nVisible = 0;
    int nPinned = 0;
    ar >> dwStyle >> rect.left >> rect.top >> rect.right >> rect.bottom >> nVisible >> m_nLoadedBarId >>
        m_dwCaptionButtons >> nPinned;
    m_bPinned = nPinned != 0;
    // NormalizeRect swaps inverted edges. An empty rectangle, or one beyond the extent, keeps its
    // top-left corner and gets a size clamped to 1–400 by 1–300. For example, 20000 by 50 becomes
    // 400 by 50.
    rect.NormalizeRect();
    if (rect.Width() > nMaxFrameExtent || rect.Height() > nMaxFrameExtent || rect.Width() <= 0 || rect.Height() <= 0)
        rect = CRect(rect.TopLeft(), CSize(std::min(std::max(rect.Width(), 1), 400), std::min(std::max(rect.Height(), 1), 300)));
    FitOnNearestScreen(rect);
    // Caption-button bits other than the three known ones are dropped.
    m_dwCaptionButtons &= SP_CAPTION_BTN_PIN | SP_CAPTION_BTN_CLOSE | SP_CAPTION_BTN_ROLL;
    // A floating frame is always a top-level popup.
    dwStyle = (dwStyle & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    // A failed Create throws. m_bAutoDelete is still FALSE then, so the object stays with the code
    // that is loading.
    if (!Create(_T(""), dwStyle, rect, s_pParentWndForSerialize)) AfxThrowArchiveException(CArchiveException::none);
}

// --- tear-off ----------------------------------------------------------------------------

// The frame follows the cursor with the cursor at its horizontal centre, 5
// pixels below its top.
static void PlaceUnderCursor(CWnd* pFrame, CPoint pt) {
    // For example, a 200-pixel-wide frame with the cursor at (500, 300) goes to (400, 295).
    CRect rect;
    pFrame->GetWindowRect(rect);
    pFrame->SetWindowPos(NULL, pt.x - rect.Width() / 2, pt.y - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Call this with the bar already in the frame. Success (a left-button release) closes the menu and
// keeps the frame. Escape, a right click, a lost capture or a quit message restores the menu and
// destroys the bar and frame.
BOOL CSPMiniFrameWnd::TrackTearOff(CSPPopupMenu* pMenu) {
    CWnd* pMenuWnd = SPPopupMenuClient::PopupAsWnd(pMenu);
    HWND hwndMenu = pMenuWnd->GetSafeHwnd();
    if (hwndMenu != NULL) {
        ::ShowWindow(hwndMenu, SW_HIDE);
        // The menu button it dropped from is repainted without its pressed look.
        CRect rectButton;
        BOOL bOnPopupMenuBar = FALSE, bHoldsPopupOpen = FALSE;
        if (SPPopupMenuClient::GetParentButton(pMenu, rectButton, bOnPopupMenuBar, bHoldsPopupOpen)) {
            // The button rectangle is grown 4 pixels on each side, and the window under its centre
            // repaints that area in its own client coordinates.
            rectButton.InflateRect(4, 4);
            HWND hwndButton = ::WindowFromPoint(rectButton.CenterPoint());
            if (hwndButton != NULL) {
                ::ScreenToClient(hwndButton, (LPPOINT)&rectButton.left);
                ::ScreenToClient(hwndButton, (LPPOINT)&rectButton.right);
                ::InvalidateRect(hwndButton, rectButton, TRUE);
                ::UpdateWindow(hwndButton);
            }
        }
    }
    CSPBaseControlBar* pBar = GetEmbeddedBar();
    BOOL bSuccess = FALSE;
    BOOL bTrack = pBar != NULL;
    MSG msg;
    // Pending paints first, so that the hidden popup leaves no trace.
    while (bTrack && ::PeekMessage(&msg, NULL, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
        // GetMessage returns WM_QUIT whatever the filter. The quit is posted again so the
        // application's main loop still sees it, and tracking is abandoned.
        if (!::GetMessage(&msg, NULL, WM_PAINT, WM_PAINT)) {
            AfxPostQuitMessage((int)msg.wParam);
            bTrack = FALSE;
            break;
        }
        ::DispatchMessage(&msg);
    }
    // When another window already holds the capture, tracking is not started, and the failure path
    // runs.
    if (bTrack && ::GetCapture() != NULL) bTrack = FALSE;
    if (bTrack) {
        pBar->SetCapture();
        CRect rect;
        GetWindowRect(rect);
        ::SetCursorPos(rect.left + rect.Width() / 2, rect.top + 5);
        // The loop lasts only while the bar holds the capture; losing it ends tracking without
        // success.
        while (::GetCapture() == pBar->GetSafeHwnd()) {
            if (!::GetMessage(&msg, NULL, 0, 0)) {
                AfxPostQuitMessage((int)msg.wParam);
                break;
            }
            if (msg.message == WM_LBUTTONUP) {
                bSuccess = TRUE;
                break;
            }
            // Escape cancels. Other keys are swallowed so they do not reach the menu or the
            // application during the drag.
            if (msg.message == WM_KEYDOWN) {
                if (msg.wParam == VK_ESCAPE) break;
                continue;
            }
            if (msg.message == WM_RBUTTONDOWN) break;
            // Mouse moves are not dispatched; the frame simply follows the current cursor
            // position.
            if (msg.message == WM_MOUSEMOVE) {
                CPoint pt;
                AfxGetSystemCalls().pfnGetCursorPos(&pt);
                PlaceUnderCursor(this, pt);
                continue;
            }
            ::DispatchMessage(&msg);
        }
        if (::GetCapture() == pBar->GetSafeHwnd()) ::ReleaseCapture();
    }
    if (bSuccess) {
        if (::IsWindow(hwndMenu)) ::SendMessage(hwndMenu, WM_CLOSE, 0, 0);
        CWnd* pMain = SPGetMainFrame();
        if (pMain == NULL) pMain = GetTopLevelFrame();
        // The focus goes to the main frame, or else to this frame's top-level frame.
        if (pMain != NULL) pMain->SetFocus();
        return TRUE;
    }
    // Every way out but success gives the menu back and leaves neither the
    // frame nor the bar behind.
    if (::IsWindow(hwndMenu)) ::ShowWindow(hwndMenu, SW_SHOWNA);
    HWND hwndBar = pBar != NULL ? pBar->GetSafeHwnd() : NULL;
    if (hwndBar != NULL) {
        // The bar leaves the map and is destroyed by its handle, and then the frame is destroyed
        // while its window still exists.
        RemoveControlBar(pBar, FALSE, FALSE);
        ::DestroyWindow(hwndBar);
    }
    if (::IsWindow(m_hWnd)) DestroyWindow();
    return FALSE;
}

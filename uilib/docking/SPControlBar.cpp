/*
 * Implements the docking bar: how it sits in a dock row, how it is dragged, docked and floated,
 * and how its placement is saved and restored. Docked dragging begins with StartTracking, which
 * takes the capture and sets m_bCaptured. Mouse moves then either move the bar inside its dock bar
 * (immediate mode) or move the drag helper's outline (standard mode). The release ends the drag in
 * OnLButtonUp, through EndOutlineDrag when an outline is showing. Cancel mode, loss of capture,
 * Escape and destruction all end it through CancelOutlineDrag and ReleaseTracking.
 * m_recentDockInfo keeps the last docked and floating places that double clicks, SP_DM_SHOW
 * docking and the registry state read. m_rectVirtual keeps the size the bar wants, in the parent's
 * client coordinates, for stretching in its row.
 */
#include "SPControlBar.h"
#include "SPBaseTabbedBar.h"
#include "SPDockingCBWrapper.h"
#include "afxsyscalls.h"

#include <algorithm>


#include "SPTabWnd.h"
#include "SPAutoHideDockBar.h"
#include "SPClientHooks.h"
#include "SPDockBar.h"
#include "SPDockBarRow.h"
#include "SPDockManager.h"
#include "SPDockingUtils.h"
#include "SPDockSite.h"
#include "SPGlobalData.h"
#include "SPMiniFrameWnd.h"
#include "SPRegistry.h"
#include "SPToolbarState.h"

using std::max;
using std::min;

IMPLEMENT_DYNAMIC(CSPControlBar, CSPBaseControlBar)

LPCTSTR const CSPControlBar::m_lpszSection = _T("SControlBars");

BEGIN_MESSAGE_MAP(CSPControlBar, CSPBaseControlBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEMOVE()
    ON_WM_NCHITTEST()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CSPControlBar::CSPControlBar()
    : m_recentDockInfo(this),
      m_nCount(0),
      m_pData(NULL),
      m_cxLeftBorder(6),
      m_cxRightBorder(6),
      m_cyTopBorder(2),
      m_cyBottomBorder(2),
      m_cxDefaultGap(2),
      m_nMRUWidth(32767),
      m_rectVirtual(0, 0, 0, 0),
      m_rectDragStart(0, 0, 0, 0),
      m_bCaptured(FALSE),
      m_nID(0),
      m_ptClientHotSpot(0, 0),
      m_bCancelled(false),
      m_bDragMode(FALSE),
      m_bOption1(TRUE),
      m_bOption2(TRUE),
      m_bOption3(TRUE),
      m_pMiniFrameRTC(RUNTIME_CLASS(CSPMiniFrameWnd)),
      m_hwndOutline(NULL),
      m_bExclusiveRow(FALSE),
      m_nPinState(0),
      m_rectSavedDockedRect(0, 0, 0, 0),
      m_bRecentFloatingState(FALSE),
      m_bClickForwarded(FALSE),
      m_ptLastCursor(0, 0) {}

// m_pData is owned by the bar and comes only from AllocElements.
CSPControlBar::~CSPControlBar() { free(m_pData); }

// Any earlier block is released first, and the new block comes from calloc, so it starts
// zero-filled. A count of 0 succeeds and leaves no block. A negative count, or a size of 0 or less
// with a nonzero count, fails. m_nCount stays 0 unless the allocation succeeds.
BOOL CSPControlBar::AllocElements(int nCount, int nSize) {
    free(m_pData);
    m_pData = NULL;
    m_nCount = 0;
    if (nCount <= 0 || nSize <= 0) return nCount == 0;
    // calloc refuses a product that does not fit.
    m_pData = calloc((size_t)nCount, (size_t)nSize);
    if (m_pData == NULL) return FALSE;
    m_nCount = nCount;
    return TRUE;
}

// --- creation -------------------------------------------------------------------

BOOL CSPControlBar::Create(LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                           DWORD dwSPBarStyle, CCreateContext* pContext) {
    // Create is CreateEx with no extended style.
    return CreateEx(0, lpszClassName, dwStyle, rect, pParentWnd, nID, dwSPBarStyle, pContext);
}

BOOL CSPControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszClassName, DWORD dwStyle, const RECT& rect,
                             CWnd* pParentWnd, UINT nID, DWORD dwSPBarStyle, CCreateContext* pContext) {
    CString strClassName;
    if (lpszClassName == NULL) {
        // With no class name given, the shared bar class is registered and used.
        strClassName = RegisterBarClass(_T("SControlBar"));
        lpszClassName = strClassName;
    }

    m_nID = nID;
    if (!CSPBaseControlBar::CreateEx(dwStyleEx, lpszClassName, NULL, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                     rect, pParentWnd, nID, dwSPBarStyle, pContext))
        return FALSE;

    // The creation rectangle, in screen coordinates, seeds the recent docked and floating places
    // only where they are still empty, so places set earlier, such as by LoadState, are kept. An
    // empty creation rectangle never overwrites the recent floating place.
    CRect rectScreen = rect;
    if (pParentWnd != NULL) pParentWnd->ClientToScreen(rectScreen);
    if (m_recentDockInfo.GetRect(TRUE).IsRectEmpty()) m_recentDockInfo.GetRect(TRUE) = rectScreen;
    if (m_recentDockInfo.GetRect(FALSE).IsRectEmpty()) m_recentDockInfo.GetRect(FALSE) = rectScreen;
    if (!rectScreen.IsRectEmpty()) m_recentDockInfo.m_rectRecentFloatingRect = rectScreen;

    // The parent becomes the owner, so owner-directed messages from derived bars go to the
    // creating window.
    SetOwner(pParentWnd);
    UpdateVirtualRect();
    // Only bars that can float get a drag helper.
    if (CanFloat()) AttachDragHelper();
    return TRUE;
}

void CSPControlBar::AttachDragHelper() {
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    // A floating bar's helper works against the floating frame's owner frame. A docked bar's
    // helper works against its dock site.
    CFrameWnd* pFrame = pMiniFrame != NULL ? pMiniFrame->GetOwnerFrame() : NULL;
    if (pFrame == NULL) pFrame = GetDockSite();
    m_dragHelper.SetDockSite(this, pFrame);
}

CSize CSPControlBar::CalcFloatingSize() {
    // The floating frame takes the size of what the bar shows (the frame
    // sizes itself to its bar). A bar with a row of its own stretches over
    // the row while docked, and a docked bar has a gripper and borders;
    // floating it has neither.
    const BOOL bExclusive = m_bExclusiveRow;
    const DWORD dwStyle = GetControlBarStyle();
    m_bExclusiveRow = FALSE;
    SetControlBarStyle((dwStyle | CBRS_FLOATING) & ~CBRS_BORDER_ANY);
    // The floating layout is always measured horizontally.
    CSize size = CalcFixedLayout(FALSE, TRUE);
    m_bExclusiveRow = bExclusive;
    SetControlBarStyle(dwStyle);
    // The docked layout is made again.
    CalcFixedLayout(FALSE, IsHorizontal());
    // The floating frame's caption and borders.
    const int nBorder = 2 * ::GetSystemMetrics(SM_CXFIXEDFRAME);
    size.cx += nBorder;
    size.cy += nBorder + ::GetSystemMetrics(SM_CYSMCAPTION);
    return size;
}

// --- queries ----------------------------------------------------------------------

BOOL CSPControlBar::IsTabbed() const {
    // Two arrangements count as tabbed: the bar directly inside a tab window whose parent is a
    // tabbed bar or a tabbed-toolbar client, or the bar inside a docking wrapper that sits in a
    // tab window.
    if (GetSafeHwnd() == NULL) return FALSE;
    CWnd* pParent = GetParent();
    if (pParent == NULL) return FALSE;
    if (pParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd))) {
        CWnd* pGrand = pParent->GetParent();
        return pGrand != NULL &&
               (pGrand->IsKindOf(RUNTIME_CLASS(CSPBaseTabbedBar)) || SPClientOf<ISPTabbedToolbar>(pGrand) != NULL);
    }
    if (pParent->IsKindOf(RUNTIME_CLASS(CSPDockingCBWrapper))) {
        CWnd* pGrand = pParent->GetParent();
        return pGrand != NULL && pGrand->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd));
    }
    return FALSE;
}

BOOL CSPControlBar::CanBeDocked(CSPBaseControlBar* pDockBar) const {
    // The dock bar's side must be one of the sides the bar allows, compared bit by bit. A NULL
    // dock bar never accepts the bar.
    return pDockBar != NULL && (pDockBar->GetCurrentAlignment() & GetEnabledAlignment()) != 0;
}

int CSPControlBar::GetResizeStep() const {
    IsHorizontal();
    return 10;
}

// --- borders and size ----------------------------------------------------------------

void CSPControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    // The arguments come in left, top, right, bottom order.
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

void CSPControlBar::SetBorders(LPCRECT lpRect) {
    // A NULL rectangle leaves the borders as they are.
    if (lpRect != NULL) SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CSPControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    const DWORD dwStyle = GetControlBarStyle();
    // A docked, untabbed bar gives up one pixel on each side that has a CBRS_BORDER style bit.
    if (!IsFloating() && !IsTabbed()) {
        if (dwStyle & CBRS_BORDER_LEFT) rect.left++;
        if (dwStyle & CBRS_BORDER_TOP) rect.top++;
        if (dwStyle & CBRS_BORDER_RIGHT) rect.right--;
        if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom--;
    }
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    // A docked bar with a gripper loses 7 more pixels on its leading edge. Example, horizontal
    // with a left border bit: left = 1 + 6 + 7 = 14.
    if ((dwStyle & CBRS_GRIPPER) && !(dwStyle & CBRS_FLOATING)) {
        if (bHorz)
            rect.left += 7;
        else
            rect.top += 7;
    }
}

void CSPControlBar::UpdateVirtualRect() {
    if (GetSafeHwnd() == NULL) return;
    CRect rect;
    GetWindowRect(rect);
    // The virtual rectangle keeps the window's top-left corner and takes the size CalcFixedLayout
    // asks for. It can therefore be larger than the window when the row has squeezed the bar.
    CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    CWnd* pParent = GetParent();
    if (pParent != NULL) pParent->ScreenToClient(rect);
    m_rectVirtual = rect;
}

int CSPControlBar::CalcAvailableExpandSize() const {
    if (GetSafeHwnd() == NULL) return 0;
    // A bar with a row of its own may take all of it.
    if (m_bExclusiveRow) return 65535;
    CRect rectWnd;
    GetWindowRect(rectWnd);
    // Example: a virtual width of 200 and a window width of 150 leave 50 pixels to grow. A bar
    // already at its wanted size or larger gets 0.
    int nAvail = IsHorizontal() ? m_rectVirtual.Width() - rectWnd.Width() : m_rectVirtual.Height() - rectWnd.Height();
    return nAvail > 0 ? nAvail : 0;
}

int CSPControlBar::CalcAvailableShrinkSize() const {
    if (GetSafeHwnd() == NULL) return 0;
    CRect rectWnd;
    GetWindowRect(rectWnd);
    CSize sizeMin;
    GetMinSize(sizeMin);
    // The result is negative when the window is already below its minimum size. StretchControlBar
    // then shrinks by nothing.
    return IsHorizontal() ? rectWnd.Width() - sizeMin.cx : rectWnd.Height() - sizeMin.cy;
}

int CSPControlBar::StretchControlBar(int nStretchSize, HDWP& hdwp) {
    if (GetSafeHwnd() == NULL) return 0;
    const int nExpand = CalcAvailableExpandSize();
    const int nShrink = CalcAvailableShrinkSize();
    // Growth is capped by the expand room. Shrinking is capped by the shrink room: a request of
    // −40 with 25 pixels of room gives −25, and with no room it gives 0.
    if (nStretchSize > 0)
        nStretchSize = nStretchSize > nExpand ? nExpand : nStretchSize;
    else if (nStretchSize < 0 && -nStretchSize > nShrink)
        nStretchSize = nShrink > 0 ? -nShrink : 0;

    CRect rectWnd;
    GetWindowRect(rectWnd);
    CSize sizeDelta = IsHorizontal() ? CSize(nStretchSize, 0) : CSize(0, nStretchSize);
    // OnBeforeStretch is called even when the clamped amount is 0. OnAfterStretch runs only when
    // the window actually moved.
    OnBeforeStretch(sizeDelta);
    if (nStretchSize != 0) {
        if (IsHorizontal())
            rectWnd.right += nStretchSize;
        else
            rectWnd.bottom += nStretchSize;
        CWnd* pParent = GetParent();
        if (pParent != NULL) pParent->ScreenToClient(rectWnd);
        // The move joins the caller's deferred-positioning batch, and the updated batch handle is
        // returned through hdwp. The applied amount is returned so the row can pass the remainder
        // on to other bars.
        hdwp = MoveWindow(rectWnd, TRUE, hdwp);
        OnAfterStretch(sizeDelta);
    }
    return nStretchSize;
}

CSize CSPControlBar::ResizeToRect(CRect rectNew, bool /*bKeepPosition*/) {
    if (GetSafeHwnd() == NULL) return CSize(0, 0);
    CRect rectOld;
    GetWindowRect(rectOld);
    CWnd* pParent = GetParent();
    if (pParent != NULL) pParent->ScreenToClient(rectOld);
    CSize sizeMin;
    GetMinSize(sizeMin);
    // Below the minimum size, the edge that did not move is kept and the other edge is pushed out.
    // Example: left 10 unchanged, right 40, minimum 50 gives right = 60. The returned size is new
    // minus old.
    if (rectNew.Width() < sizeMin.cx) {
        if (rectNew.left == rectOld.left)
            rectNew.right = rectNew.left + sizeMin.cx;
        else
            rectNew.left = rectNew.right - sizeMin.cx;
    }
    if (rectNew.Height() < sizeMin.cy) {
        if (rectNew.top == rectOld.top)
            rectNew.bottom = rectNew.top + sizeMin.cy;
        else
            rectNew.top = rectNew.bottom - sizeMin.cy;
    }
    MoveWindow(rectNew, TRUE, NULL);
    return CSize(rectNew.Width() - rectOld.Width(), rectNew.Height() - rectOld.Height());
}

void CSPControlBar::MoveToAlignment(DWORD dwAlignment, CSize sizeOffset) {
    if (GetSafeHwnd() == NULL) return;
    // A vertical alignment moves the bar only horizontally, a horizontal one only vertically. The
    // virtual rectangle moves with the window so the two stay matched.
    CSize sizeMove = (dwAlignment & CBRS_ORIENT_VERT) ? CSize(sizeOffset.cx, 0) : CSize(0, sizeOffset.cy);
    CRect rect;
    GetWindowRect(rect);
    CWnd* pParent = GetParent();
    if (pParent != NULL) pParent->ScreenToClient(rect);
    rect.OffsetRect(sizeMove);
    m_rectVirtual.OffsetRect(sizeMove);
    SetWindowPos(NULL, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSPControlBar::KeepFloatingPlace(const CRect& rectFrame) {
    // The hot spot is the cursor in client coordinates. FloatControlBar uses it to keep the grab
    // point under the pointer after a mouse float.
    m_recentDockInfo.m_rectRecentFloatingRect = rectFrame;
    if (GetSafeHwnd() == NULL) return;
    AfxGetSystemCalls().pfnGetCursorPos(&m_ptClientHotSpot);
    ScreenToClient(&m_ptClientHotSpot);
}

void CSPControlBar::AdjustSize() {
    if (GetSafeHwnd() == NULL) return;
    CSize size = CalcFixedLayout(FALSE, IsHorizontal());
    CRect rect;
    GetWindowRect(rect);
    // Only a size change moves the window. The row update below runs only for a bar that is docked
    // in a row.
    if (rect.Size() != size) SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE);
    if (GetParentDockBar() == NULL) return;
    UpdateVirtualRect();
    // The row hears of the new size and the frame lays its sides out again:
    // a thinner bar gives its room back, a thicker one takes it.
    if (GetDockBarRow() == NULL) return;
    GetDockBarRow()->OnBarResized(this);
    CFrameWnd* pFrame = SPGetParentFrame(this);
    if (pFrame != NULL) pFrame->RecalcLayout();
}

void CSPControlBar::RecalcLayout() {
    // A bar in a row only refreshes the size it wants; the row lays it out. A floating bar asks
    // its frame to relayout, except when it sits in a tab window.
    if (GetDockBarRow() != NULL) {
        UpdateVirtualRect();
        return;
    }
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    if (pMiniFrame != NULL && !GetParent()->IsKindOf(RUNTIME_CLASS(CSPTabWnd))) pMiniFrame->RecalcLayout();
}

void CSPControlBar::OnAfterFloat() {
    SetCurrentAlignment(CBRS_ALIGN_TOP);
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    // The pin state saved by OnBeforeDock carries over to the new floating frame.
    if (pMiniFrame != NULL) pMiniFrame->Pin(m_nPinState != 0);
}

BOOL CSPControlBar::OnBeforeDock(CSPBaseControlBar** /*ppDockBar*/, LPCRECT /*lpRect*/, int /*nDockMethod*/) {
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    // The frame's pin state is recorded before the bar leaves it. Docking is never refused here.
    if (pMiniFrame != NULL) m_nPinState = pMiniFrame->IsPinned();
    return TRUE;
}

void CSPControlBar::ChangeParent(CWnd* pNewParent, BOOL bDelay) {
    if (GetSafeHwnd() == NULL || pNewParent == NULL) return;
    OnBeforeChangeParent(pNewParent, FALSE);
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    // The bar leaves its floating frame first: a frame that goes at once
    // when left empty must not take the bar's window along.
    CWnd* pOldParent = GetParent();
    SetParent(pNewParent);
    if (pMiniFrame != NULL && pMiniFrame != pNewParent) {
        // The frame left empty goes when its posted check arrives, not
        // while it may still be inside its own drag handler.
        pMiniFrame->RemoveControlBar(this, bDelay && m_hwndOutline == NULL, FALSE);
        // The old frame's handle is kept in m_hwndOutline, and ReleaseTracking destroys that
        // window if it still exists. The button-up message sent next ends any drag the frame is
        // running.
        m_hwndOutline = pMiniFrame->GetSafeHwnd();
        if (::IsWindow(m_hwndOutline)) pMiniFrame->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    OnAfterChangeParent(pOldParent);
}

void CSPControlBar::OnAfterChangeParent(CWnd* /*pWndOldParent*/) {
    UpdateVirtualRect();
    // A new parent that is not a dock bar means the bar is no longer in a dock bar or row.
    if (!GetParent()->IsKindOf(RUNTIME_CLASS(CSPDockBar))) {
        SetParentDockBar(NULL);
        SetDockBarRow(NULL);
    }
}

// --- tracking ---------------------------------------------------------------------------

void CSPControlBar::StartTracking(BOOL bFromCurrentPosition) {
    CPoint ptCursor;
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    UpdateVirtualRect();
    // The hot spot and virtual rectangle are refreshed even when no drag starts: a bar that is
    // already captured or not docked returns before taking the capture.
    if (bFromCurrentPosition) {
        m_ptClientHotSpot = ptCursor;
        ScreenToClient(&m_ptClientHotSpot);
    }
    if (m_bCaptured || !IsDocked()) return;
    if (GetDockMode() == SP_DT_STANDARD) {
        // A new outline drag starts at the cursor.
        AttachDragHelper();
        // Standard mode ends any outline still showing and resets the helper, so the new outline
        // starts from the current cursor.
        if (m_dragHelper.m_bDragging) m_dragHelper.EndTracking(FALSE);
        m_dragHelper.m_rectFloat.SetRectEmpty();
        m_dragHelper.m_pFinalTarget = NULL;
        m_dragHelper.m_bTabPreviewShown = FALSE;
        m_dragHelper.m_ptLast = ptCursor;
    }
    // Immediate-mode moves are measured from m_ptLastCursor, and m_rectDragStart starts as the
    // window's screen rectangle and follows those moves.
    SetCapture();
    m_ptLastCursor = ptCursor;
    m_bCaptured = TRUE;
    SetDragMode(TRUE);
    GetWindowRect(m_rectDragStart);
}

void CSPControlBar::ReleaseTracking() {
    // Cleared first: releasing the capture reports a capture change.
    m_bCaptured = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    SetDragMode(FALSE);
    // The floating frame handed over in ChangeParent goes only now, once the drag has ended.
    if (m_hwndOutline != NULL) {
        if (::IsWindow(m_hwndOutline)) ::DestroyWindow(m_hwndOutline);
        m_hwndOutline = NULL;
    }
}

BOOL CSPControlBar::StopTracking() {
    // The cancel flag is set even when no drag is running. OnLButtonUp checks it so that a
    // cancelled press sends no release to the floating frame, then clears it.
    m_bCancelled = true;
    if (!m_bCaptured) return FALSE;
    CancelOutlineDrag();
    ReleaseTracking();
    return TRUE;
}

void CSPControlBar::CancelOutlineDrag() {
    // Resets every part of the helper's drop state, so a later release cannot dock or float the
    // bar.
    if (m_dragHelper.m_bDragging || m_dragHelper.IsTabPreviewActive()) m_dragHelper.EndTracking(FALSE);
    m_dragHelper.m_rectFloat.SetRectEmpty();
    m_dragHelper.m_rectDock.SetRectEmpty();
    m_dragHelper.m_pFinalTarget = NULL;
    m_dragHelper.m_bTabPreviewShown = FALSE;
}

void CSPControlBar::EndOutlineDrag() {
    // Both rectangles are copied before EndTracking and the resets that follow.
    const CRect rectFloat = m_dragHelper.m_rectFloat;
    const CRect rectDock = m_dragHelper.m_rectDock;
    m_dragHelper.EndTracking(TRUE);
    CSPBaseControlBar* pTarget = m_dragHelper.m_pFinalTarget;
    m_dragHelper.m_pFinalTarget = NULL;
    m_dragHelper.m_bTabPreviewShown = FALSE;
    m_dragHelper.m_rectFloat.SetRectEmpty();
    StoreRecentDockInfo();

    const HWND hwnd = m_hWnd;
    BOOL bHandled = FALSE;
    CSPBaseControlBar* pFloat = DockOnDrag(bHandled);
    // DockOnDrag may handle the drop itself, destroy the bar's window, or return a bar to float.
    // Nothing else happens after the first two.
    if (!::IsWindow(hwnd) || bHandled) return;

    // A plain bar docks into the dock bar the outline showed, at the outline.
    CSPDockBar* pDockBar = DYNAMIC_DOWNCAST(CSPDockBar, pTarget);
    CSPDockManager* pManager = CSPDockingUtils::GetDockManager(GetDockSite());
    // The outline's dock bar is used only while the dock manager still knows it and the outline
    // has a place.
    if (pDockBar != NULL && pManager != NULL && pManager->IsBarKnown(pDockBar) && !rectDock.IsRectEmpty() &&
        CanBeDocked(pDockBar)) {
        CRect rectPlace = rectDock;
        pDockBar->ScreenToClient(rectPlace);
        if (GetParentDockBar() == pDockBar) {
            const BOOL bHorz = pDockBar->IsHorizontal();
            const int nAcross = bHorz ? rectPlace.top : rectPlace.left;
            CSPDockBarRow* pOwnRow = GetDockBarRow();
            CSPDockBarRow* pBefore = NULL;
            // When the drop row found across the dock bar is the bar's own row, it is moved within
            // that row.
            if (pOwnRow != NULL && pDockBar->FindDropRow(this, nAcross, FALSE, &pBefore) == pOwnRow) {
                // Moved along its own row: it takes the outline's place in it.
                pOwnRow->RemoveControlBar(this);
                pOwnRow->AddControlBar(this, SP_DM_RECT, rectDock);
                AdjustDockingLayout(NULL);
                return;
            }
            // Moved to another row: a row it leaves empty goes, and the rows
            // behind it move back by its thickness.
            if (pOwnRow != NULL && pOwnRow->GetControlBarList().GetCount() == 1 &&
                nAcross >= pOwnRow->GetRowOffset() + pOwnRow->GetRowHeight()) {
                const int nBack = pOwnRow->GetRowHeight();
                rectPlace.OffsetRect(bHorz ? 0 : -nBack, bHorz ? -nBack : 0);
            }
            UnDockControlBar(TRUE);
        }
        // Docking can still fail. The window is checked again before the bar floats instead.
        if (DockControlBar(pDockBar, rectPlace, SP_DM_RECT)) {
            AdjustDockingLayout(NULL);
            return;
        }
        if (!::IsWindow(hwnd)) return;
    }
    // Dropped where nothing takes it: it floats at the outline.
    if (pFloat == NULL) pFloat = this;
    if (::IsWindow(pFloat->GetSafeHwnd()) && !rectFloat.IsRectEmpty()) {
        CRect rect = rectFloat;
        CSPMiniFrameWnd::FitOnNearestScreen(rect);
        pFloat->FloatControlBar(rect, SP_DM_OUTLINE, true);
    }
}

void CSPControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A drag already in progress, or a bar that cannot float, leaves the press to the base class.
    if (m_bCaptured || !CanFloat()) {
        CSPBaseControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    if (pMiniFrame != NULL) {
        // A floating bar alone in its frame is dragged by the frame.
        StoreRecentDockInfo();
        // The click is forwarded in the floating frame's client coordinates, and m_bClickForwarded
        // records that it was. A floating bar that shares its frame is tracked like a docked one.
        if (pMiniFrame->GetControlBarCount() == 1) {
            CPoint pt = point;
            ClientToScreen(&pt);
            pMiniFrame->ScreenToClient(&pt);
            m_bClickForwarded = TRUE;
            pMiniFrame->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(pt.x, pt.y));
            return;
        }
    } else if (GetDockMode() == SP_DT_IMMEDIATE) {
        StoreRecentDockInfo();
    }
    StartTracking(TRUE);
    m_bClickForwarded = FALSE;
    CSPBaseControlBar::OnLButtonDown(nFlags, point);
}

void CSPControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
    const BOOL bWasTracking = m_bCaptured;
    if (m_bCaptured) {
        HWND hwndOutline = m_hwndOutline;
        // 0xFFFF is the value FloatControlBar sends. It ends the capture but keeps the outline
        // window, and it skips both the outline drop and the forwarding below.
        if (nFlags == 0xFFFF) m_hwndOutline = NULL;  // the caller keeps the outline
        ReleaseTracking();
        if (nFlags == 0xFFFF) m_hwndOutline = hwndOutline;
    }
    if (GetDockMode() == SP_DT_STANDARD && nFlags != 0xFFFF &&
        (m_dragHelper.m_bDragging || m_dragHelper.IsTabPreviewActive())) {
        EndOutlineDrag();
        return;
    }
    // A release that was not part of a drag, and was not cancelled, goes to a visible floating
    // frame, which received the press.
    if (!bWasTracking && !m_bCancelled && nFlags != 0xFFFF) {
        // The press went to the floating frame: so does the release.
        CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
        if (pMiniFrame != NULL && pMiniFrame->IsWindowVisible()) {
            m_bClickForwarded = FALSE;
            CPoint pt = point;
            ClientToScreen(&pt);
            pMiniFrame->ScreenToClient(&pt);
            pMiniFrame->SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(pt.x, pt.y));
            return;
        }
    }
    m_bCancelled = false;
    // After a release the bar's wanted size is measured again while it stays docked.
    if (GetParentDockBar() != NULL) UpdateVirtualRect();
    CSPBaseControlBar::OnLButtonUp(nFlags, point);
}

void CSPControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Any drag is stopped before floating, so the double click cannot start one.
    StopTracking();
    if (CanFloat()) {
        CRect rectFloat = m_recentDockInfo.m_rectRecentFloatingRect;
        // Without a recent floating place, the bar floats at its window's top-left, sized by
        // CalcFloatingSize. The place is then fitted to the nearest screen.
        if (rectFloat.IsRectEmpty()) {
            // Never floated yet: it floats where it stands, at its own size.
            CRect rectWnd;
            GetWindowRect(rectWnd);
            rectFloat = CRect(rectWnd.TopLeft(), CalcFloatingSize());
        }
        CSPMiniFrameWnd::FitOnNearestScreen(rectFloat);
        FloatControlBar(rectFloat, SP_DM_SHOW, true);
    }
    CSPBaseControlBar::OnLButtonDblClk(nFlags, point);
}

void CSPControlBar::OnCancelMode() {
    CSPBaseControlBar::OnCancelMode();
    // Cancel mode, loss of capture and Escape all end a drag without docking or floating: the
    // outline is dropped and the capture released.
    if (m_bCaptured) {
        CancelOutlineDrag();
        ReleaseTracking();
    }
}

void CSPControlBar::OnCaptureChanged(CWnd* pWnd) {
    // The capture taken away mid-drag (another window, the system) ends
    // the drag where it is: the bar stays docked.
    if (m_bCaptured && pWnd != this) {
        CancelOutlineDrag();
        ReleaseTracking();
    }
    CSPBaseControlBar::OnCaptureChanged(pWnd);
}

void CSPControlBar::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_ESCAPE && m_bCaptured) {
        CancelOutlineDrag();
        ReleaseTracking();
    }
    CSPBaseControlBar::OnChar(nChar, nRepCnt, nFlags);
}

void CSPControlBar::OnContextMenu(CWnd* /*pWnd*/, CPoint point) {
    // The menu message goes to the dock site, else the main frame, else the top-level frame. The
    // point is passed on in screen coordinates. In customize mode no menu is asked for.
    if (g_bCustomizeMode) return;
    CWnd* pFrame = GetDockSite();
    if (pFrame == NULL) pFrame = SPGetMainFrame();
    if (pFrame == NULL) pFrame = GetTopLevelFrame();
    if (pFrame != NULL) pFrame->SendMessage(GetPopupMenuMessage(), (WPARAM)m_hWnd, MAKELPARAM(point.x, point.y));
}

// --- recent place and state -------------------------------------------------------------

void CSPControlBar::StoreRecentDockInfo() {
    CSPDockBar* pDockBar = GetParentDockBar();
    m_recentDockInfo.m_pRecentDockBar = pDockBar;
    m_recentDockInfo.m_pRecentDockBarRow = GetDockBarRow();
    // The row index is recorded only for a bar in a dock bar. The docked rectangle is relative to
    // the dock bar, or to the dock site for a bar not in one.
    if (pDockBar != NULL) m_recentDockInfo.m_nRecentRowIndex = pDockBar->GetRowIndex(GetDockBarRow());
    if (GetSafeHwnd() == NULL) return;
    CRect rect;
    GetWindowRect(rect);
    CWnd* pRef = pDockBar != NULL ? (CWnd*)pDockBar : (CWnd*)GetDockSite();
    if (pRef != NULL) pRef->ScreenToClient(rect);
    m_recentDockInfo.GetRect(TRUE) = rect;
}

static BOOL IsOneSide(DWORD dwAlignment) {
    // Only single sides pass; combined side flags and 0 are rejected.
    return dwAlignment == CBRS_ALIGN_LEFT || dwAlignment == CBRS_ALIGN_TOP || dwAlignment == CBRS_ALIGN_RIGHT ||
           dwAlignment == CBRS_ALIGN_BOTTOM;
}

BOOL CSPControlBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    CString strKey = BuildStateKey(SPGetRegPath(m_lpszSection, lpszProfileName), _T("SPControlBar"), nIndex, uiID);

    if (IsFloating()) {
        CWnd* pMiniFrame = GetParentMiniFrameWnd();
        // A floating bar saves its frame's current window rectangle. A docked bar saves its dock
        // place and its dock bar's side.
        if (pMiniFrame != NULL) pMiniFrame->GetWindowRect(m_recentDockInfo.m_rectRecentFloatingRect);
    } else {
        StoreRecentDockInfo();
        if (GetParentDockBar() != NULL)
            m_recentDockInfo.m_dwRecentAlignmentToFrame = GetParentDockBar()->GetCurrentAlignment();
    }

    BOOL bOk = FALSE;
    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, FALSE);
        if (pReg != NULL && pReg->CreateKey(strKey)) {
            // Each Write sits to the left of &&, so every value is still written after one fails.
            // bOk ends up TRUE only if all eight writes succeeded.
            bOk = pReg->Write(_T("ID"), (int)m_nID);
            bOk = pReg->Write(_T("RectRecentFloat"), m_recentDockInfo.m_rectRecentFloatingRect) && bOk;
            bOk = pReg->Write(_T("RectRecentDocked"), m_recentDockInfo.GetRect(TRUE)) && bOk;
            bOk = pReg->Write(_T("RecentFrameAlignment"), m_recentDockInfo.m_dwRecentAlignmentToFrame) && bOk;
            bOk = pReg->Write(_T("RecentRowIndex"), m_recentDockInfo.m_nRecentRowIndex) && bOk;
            bOk = pReg->Write(_T("IsFloating"), (int)IsFloating()) && bOk;
            bOk = pReg->Write(_T("MRUWidth"), m_nMRUWidth) && bOk;
            bOk = pReg->Write(_T("PinState"), m_nPinState) && bOk;
        }
    }
    // The visibility is saved even when the placement could not be.
    BOOL bBase = CSPBaseControlBar::SaveState(lpszProfileName, nIndex, uiID);
    return bOk && bBase;
}

BOOL CSPControlBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID) {
    CString strKey = BuildStateKey(SPGetRegPath(m_lpszSection, lpszProfileName), _T("SPControlBar"), nIndex, uiID);
    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, TRUE);
        // A missing key returns FALSE before the base class loads its own state.
        if (pReg == NULL || !pReg->Open(strKey)) return FALSE;

        int nID = 0;
        pReg->Read(_T("ID"), nID);
        CRect rect;
        // Each value is taken only when it reads back and passes its check. Otherwise the current
        // value stays.
        if (pReg->Read(_T("RectRecentFloat"), rect)) m_recentDockInfo.m_rectRecentFloatingRect = rect;
        if (pReg->Read(_T("RectRecentDocked"), rect)) {
            // An inverted rectangle still names a place and a size.
            rect.NormalizeRect();
            m_rectSavedDockedRect = rect;
            m_recentDockInfo.GetRect(TRUE) = rect;
        }
        // A damaged side would send the bar to no dock bar at all: only one
        // of the four sides is taken.
        DWORD dwAlignment = 0;
        if (pReg->Read(_T("RecentFrameAlignment"), dwAlignment) && IsOneSide(dwAlignment))
            m_recentDockInfo.m_dwRecentAlignmentToFrame = dwAlignment;
        int nRow = 0;
        if (pReg->Read(_T("RecentRowIndex"), nRow) && nRow >= 0) m_recentDockInfo.m_nRecentRowIndex = nRow;
        int nValue = 0;
        if (pReg->Read(_T("IsFloating"), nValue)) m_bRecentFloatingState = nValue != 0;
        // The most recent width must lie in 1..32767.
        if (pReg->Read(_T("MRUWidth"), nValue) && nValue > 0 && nValue <= 32767) m_nMRUWidth = nValue;
        if (pReg->Read(_T("PinState"), nValue)) m_nPinState = nValue;
    }
    return CSPBaseControlBar::LoadState(lpszProfileName, nIndex, uiID);
}

// --- docking and floating ----------------------------------------------------------------

BOOL CSPControlBar::IsPointBefore(CPoint pt, BOOL bScreen) const {
    CSPDockBar* pDockBar = GetParentDockBar();
    // A bar outside any dock bar treats every point as before it. Otherwise the comparison runs
    // along the dock bar's direction, and points not in screen coordinates are converted from the
    // dock bar's client coordinates.
    if (pDockBar == NULL || GetSafeHwnd() == NULL) return TRUE;
    CRect rect;
    GetWindowRect(rect);
    if (!bScreen) pDockBar->ClientToScreen(&pt);
    return pDockBar->IsHorizontal() ? pt.x < rect.left : pt.y < rect.top;
}

void CSPControlBar::AttachToDockBar(CSPDockBar* pDockBar, BOOL bDelay) {
    if (pDockBar == NULL) return;
    // The bar is reparented only when needed. It then loses its floating style, gains all border
    // bits and takes the dock bar's side.
    if (GetParent() != pDockBar) ChangeParent(pDockBar, bDelay);
    SetParentDockBar(pDockBar);
    const DWORD dwStyle = (GetControlBarStyle() & ~CBRS_FLOATING) | CBRS_BORDER_ANY;
    SetControlBarStyle(dwStyle);
    SetCurrentAlignment(pDockBar->GetCurrentAlignment());
}

void CSPControlBar::OnBeforeChangeParent(CWnd* pWndNewParent, BOOL /*bDelay*/) {
    CSPDockBar* pDockBar = GetParentDockBar();
    // Leaving a dock bar for any other parent removes the bar from that dock bar's lists first.
    if (pDockBar != NULL && pWndNewParent != pDockBar) {
        pDockBar->RemoveControlBar(this);
        SetParentDockBar(NULL);
    }
}

void CSPControlBar::UnDockControlBar(BOOL bDelay) {
    CSPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar == NULL) return;
    pDockBar->RemoveControlBar(this);
    SetParentDockBar(NULL);
    // With bDelay the frame's layout is left for the caller to adjust.
    if (!bDelay) AdjustDockingLayout(NULL);
}

BOOL CSPControlBar::DockToDockBar(CSPDockBar* pDockBar, LPCRECT lpRect, int nDockMethod) {
    // SP_DM_SHOW ignores the given dock bar and uses the recent one. When the dock manager no
    // longer knows it, the dock bar on the recent side is used.
    if (nDockMethod == SP_DM_SHOW) {
        pDockBar = m_recentDockInfo.m_pRecentDockBar;
        CSPDockManager* pManager = CSPDockingUtils::GetDockManager(GetDockSite());
        if (pDockBar == NULL || pManager == NULL || !pManager->IsBarKnown(pDockBar)) {
            // The recent dock bar is gone: the side it stood on takes the bar.
            pDockBar = pManager != NULL ? pManager->FindDockBar(m_recentDockInfo.m_dwRecentAlignmentToFrame, TRUE) : NULL;
        }
        if (pDockBar == NULL) return FALSE;
    }
    if (pDockBar == NULL || !CanBeDocked(pDockBar) || !pDockBar->CanAcceptBar(this)) return FALSE;

    CRect rectPlace(0, 0, 0, 0);
    // Mouse docking places the bar at its current window rectangle. An empty place lets the dock
    // bar choose where the bar goes.
    if (nDockMethod == SP_DM_MOUSE)
        GetWindowRect(rectPlace);
    else if (lpRect != NULL)
        rectPlace = *lpRect;
    CSPMiniFrameWnd* pOldMiniFrame = GetParentMiniFrame();
    const BOOL bOldFrameVisible = pOldMiniFrame == NULL || pOldMiniFrame->IsWindowVisible();
    AttachToDockBar(pDockBar, FALSE);
    pDockBar->DockControlBar(this, rectPlace.IsRectEmpty() ? NULL : (LPCRECT)rectPlace, nDockMethod);
    // Docked by the mouse out of a floating frame: the drag goes on inside
    // the dock bar.
    // (In the outline mode the drag ended with the release that docked it.)
    if (nDockMethod == SP_DM_MOUSE && pOldMiniFrame != NULL && bOldFrameVisible && GetDockMode() == SP_DT_IMMEDIATE)
        StartTracking(FALSE);
    return TRUE;
}

BOOL CSPControlBar::DockControlBar(CSPBaseControlBar* pDockBar, LPCRECT lpRect, int nDockMethod) {
    // Only CSPDockBar targets, or NULL, are accepted. NULL still docks with SP_DM_SHOW, which
    // looks up the recent dock bar.
    if (pDockBar != NULL && !pDockBar->IsKindOf(RUNTIME_CLASS(CSPDockBar))) return FALSE;
    CSPBaseControlBar* pTarget = pDockBar;
    if (!OnBeforeDock(&pTarget, lpRect, nDockMethod)) return FALSE;
    if (!DockToDockBar((CSPDockBar*)pTarget, lpRect, nDockMethod)) return FALSE;
    OnAfterDock(pTarget, lpRect, nDockMethod);
    return TRUE;
}

BOOL CSPControlBar::DockByMouse(CSPBaseControlBar* pDockBar) { return DockControlBar(pDockBar, NULL, SP_DM_MOUSE); }

BOOL CSPControlBar::FloatControlBar(CRect rectFloat, int nDockMethod, bool bShow) {
    // Nothing to float, a bar that cannot float, or a refusal all return TRUE. FALSE comes only
    // when no floating frame could be created.
    if (!IsDocked() && !IsTabbed()) return TRUE;
    if (!CanFloat()) return TRUE;
    if (!OnBeforeFloat(rectFloat, nDockMethod)) return TRUE;
    // The place it leaves is where a double click or Escape takes it back.
    if (GetParentDockBar() != NULL) StoreRecentDockInfo();
    CRect rectOld;
    GetWindowRect(rectOld);
    CPoint ptCursor;
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    CSPMiniFrameWnd* pMiniFrame = CreateDefaultMiniFrame(rectFloat);
    if (pMiniFrame == NULL) return FALSE;
    pMiniFrame->SaveRecentFloatingRect();

    OnBeforeChangeParent(pMiniFrame);
    if (nDockMethod == SP_DM_MOUSE) {
        // The 0xFFFF release ends the docked drag but leaves the old floating frame's handle in
        // m_hwndOutline.
        SendMessage(WM_LBUTTONUP, 0xFFFF, 0);
        // The tab window ends its own tab drag.
        if (IsTabbed() && GetParent() != NULL) GetParent()->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    CSPDockBar* pOldDockBar = GetParentDockBar();
    CWnd* pOldParent = GetParent();
    SetParent(pMiniFrame);
    // Out of a floating frame of several bars: that frame lets go of it and
    // lays out the bars it keeps.
    CSPMiniFrameWnd* pOldMiniFrame = DYNAMIC_DOWNCAST(CSPMiniFrameWnd, pOldParent);
    if (pOldMiniFrame != NULL && pOldMiniFrame != pMiniFrame) pOldMiniFrame->RemoveControlBar(this, FALSE, FALSE);
    // The old dock bar, when there was one, is reported as the former parent.
    OnAfterChangeParent(pOldDockBar != NULL ? (CWnd*)pOldDockBar : pOldParent);
    pMiniFrame->AddControlBar(this);
    CWnd::SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);

    OnAfterFloat();
    SetControlBarStyle(GetControlBarStyle() | CBRS_FLOATING);
    pMiniFrame->RecalcLayout();

    CFrameWnd* pDockSite = GetDockSite();
    if (ISPDockSite* pSite = SPGetDockSite(pDockSite)) pSite->AdjustDockingLayout(NULL);
    if (nDockMethod == SP_DM_MOUSE) {
        // The grip keeps its place under the cursor.
        CRect rectFrame;
        pMiniFrame->GetWindowRect(rectFrame);
        CPoint ptGrip = m_ptClientHotSpot;
        // A hot spot outside the new frame falls back to its middle across and to half the caption
        // height. Example: a frame width of 120 and a hot-spot x of 150 give x = 60.
        if (ptGrip.x < 0 || ptGrip.x >= rectFrame.Width()) ptGrip.x = rectFrame.Width() / 2;
        if (ptGrip.y < 0 || ptGrip.y >= rectFrame.Height()) ptGrip.y = pMiniFrame->GetCaptionHeight() / 2;
        pMiniFrame->SetWindowPos(NULL, ptCursor.x - ptGrip.x, ptCursor.y - ptGrip.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pMiniFrame->SetGripOffset(ptGrip);
        if (GetDockMode() == SP_DT_IMMEDIATE) {
            // Immediate mode hands the drag to the new frame at once.
            pMiniFrame->EnterDragMode(NULL);
            // The frame follows the pointer from where it was placed, even
            // when the system has reported the pointer elsewhere since.
            pMiniFrame->GetDragHelper().m_ptLast = ptCursor;
        }
    }
    if (bShow) {
        pMiniFrame->SizeToContent();
        // A mouse float leaves the frame where the pointer placed it. Other floats move the frame
        // fully onto the nearest screen.
        if (nDockMethod != SP_DM_MOUSE) {
            // Sized to its bar, the frame still stands whole on the screen.
            CRect rectFrame, rectFit;
            pMiniFrame->GetWindowRect(rectFrame);
            rectFit = rectFrame;
            CSPMiniFrameWnd::FitOnNearestScreen(rectFit);
            if (rectFit != rectFrame)
                pMiniFrame->SetWindowPos(NULL, rectFit.left, rectFit.top, 0, 0,
                                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        pMiniFrame->ShowWindow(SW_SHOW);
        if (pDockSite != NULL) {
            // The area the bar left is repainted at once in the dock site.
            pDockSite->ScreenToClient(rectOld);
            pDockSite->RedrawWindow(rectOld, NULL,
                                    RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_ALLCHILDREN |
                                        RDW_UPDATENOW | RDW_FRAME);
        }
    }
    return TRUE;
}

CSPMiniFrameWnd* CSPControlBar::CreateDefaultMiniFrame(CRect rectInitial) {
    // The runtime class must derive from CSPMiniFrameWnd. Any other class gives NULL without
    // creating an object.
    CRuntimeClass* pClass = m_pMiniFrameRTC != NULL ? m_pMiniFrameRTC : RUNTIME_CLASS(CSPMiniFrameWnd);
    CSPMiniFrameWnd* pMiniFrame = pClass->IsDerivedFrom(RUNTIME_CLASS(CSPMiniFrameWnd))
                                      ? DYNAMIC_DOWNCAST(CSPMiniFrameWnd, pClass->CreateObject())
                                      : NULL;
    if (pMiniFrame == NULL) return NULL;
    // The frame checks its parent before its window exists, so a refusal
    // leaves the object to this caller alone.
    if (!pMiniFrame->CreateEx(0, _T(""), WS_POPUP, rectInitial, SPGetParentFrame(this))) {
        delete pMiniFrame;
        return NULL;
    }
    return pMiniFrame;
}

CSPDockBar* CSPControlBar::FindDockBarAtPoint(CPoint pt, int nSensitivity) {
    // The dock bar the point lies in comes first: near the frame's corners
    // the point is also within reach of the side next to it, which must not
    // take a bar that is dragged over another dock bar. (Not a strip of
    // pinned-away panes: the side's own dock bar, found below, takes bars.)
    CSPDockBar* pExact = (CSPDockBar*)FrameControlBarFromPoint(pt, 0, TRUE, RUNTIME_CLASS(CSPDockBar));
    // Auto-hide strips are skipped here. A point in no usable dock bar falls through to the checks
    // below.
    if (pExact != NULL && CanBeDocked(pExact) && !pExact->IsKindOf(RUNTIME_CLASS(CSPAutoHideDockBar))) return pExact;
    // Within reach of its own dock bar, a docked bar stays in it.
    CSPDockBar* pOwn = GetParentDockBar();
    if (pOwn != NULL && pOwn->GetSafeHwnd() != NULL) {
        CRect rectOwn;
        pOwn->GetWindowRect(rectOwn);
        rectOwn.InflateRect(nSensitivity, nSensitivity);
        if (rectOwn.PtInRect(pt)) return pOwn;
    }
    CSPDockBar* pNear = (CSPDockBar*)FrameControlBarFromPoint(pt, nSensitivity, FALSE, RUNTIME_CLASS(CSPDockBar));
    // Without a dock bar within reach, the exact dock bar is returned anyway, even when the bar
    // cannot dock there.
    return pNear != NULL ? pNear : pExact;
}

BOOL CSPControlBar::GetDockTargetAtCursor(int nSensitivity, CSPDockBar*& pTarget) {
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    // pTarget is filled in before the window check, and is NULL for a bar with no window.
    pTarget = GetSafeHwnd() != NULL ? FindDockBarAtPoint(pt, nSensitivity) : NULL;
    if (GetSafeHwnd() == NULL) return FALSE;

    CSPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar != NULL) {
        CRect rectVirtual = m_rectVirtual, rectDockBar, rectOverlap;
        GetParent()->ClientToScreen(rectVirtual);
        pDockBar->GetWindowRect(rectDockBar);
        // For a docked bar: TRUE when its wanted rectangle no longer meets the dock bar at all, or
        // overlaps it by less than a tenth of its length while the cursor is outside the dock bar.
        if (!rectOverlap.IntersectRect(rectVirtual, rectDockBar)) return TRUE;
        const BOOL bHorz = pDockBar->IsHorizontal();
        const int nOverlap = bHorz ? rectOverlap.Width() : rectOverlap.Height();
        const int nExtent = bHorz ? rectVirtual.Width() : rectVirtual.Height();
        return nOverlap < nExtent / 10 && !rectDockBar.PtInRect(pt);
    }

    if (pTarget == NULL || !CanBeDocked(pTarget)) return FALSE;
    CRect rectTarget, rectWnd;
    pTarget->GetWindowRect(rectTarget);
    if (rectTarget.PtInRect(pt)) return TRUE;
    GetWindowRect(rectWnd);
    // For a floating bar: a cursor inside the target gives TRUE. Outside it, the allowed gap
    // shrinks with how little of the window lies past the cursor toward the target. Example:
    // sensitivity 20 and half the window past the cursor allow 10 pixels.
    const double dWidth = max(1, rectWnd.Width());
    const double dHeight = max(1, rectWnd.Height());
    double dGap = 0, dShare = 0;
    if (pt.x < rectTarget.left) {
        dGap = rectTarget.left - pt.x;
        dShare = (rectWnd.right - pt.x) / dWidth;
    } else if (pt.x >= rectTarget.right) {
        dGap = pt.x - rectTarget.right;
        dShare = (pt.x - rectWnd.left) / dWidth;
    } else if (pt.y < rectTarget.top) {
        dGap = rectTarget.top - pt.y;
        dShare = (rectWnd.bottom - pt.y) / dHeight;
    } else {
        dGap = pt.y - rectTarget.bottom;
        dShare = (pt.y - rectWnd.top) / dHeight;
    }
    return dGap <= nSensitivity * dShare;
}

void CSPControlBar::ApplyLoadedDockState(CSPDockManager* pDockManager) {
    // A bar saved as floating only gets its saved visibility back.
    if (m_bRecentFloatingState) {
        ShowControlBar(GetRecentVisibleState(), FALSE, FALSE);
        return;
    }
    if (pDockManager == NULL) return;
    CSPDockBar* pDockBar = pDockManager->FindDockBar(m_recentDockInfo.m_dwRecentAlignmentToFrame, TRUE);
    if (pDockBar == NULL) return;
    m_recentDockInfo.m_pRecentDockBar = pDockBar;
    m_recentDockInfo.m_pRecentDockBarRow = NULL;
    // The saved docked rectangle and the side's dock bar are reapplied. The bar then docks as if
    // shown again there, and finally takes its saved visibility.
    m_recentDockInfo.GetRect(TRUE) = m_rectSavedDockedRect;
    UnDockControlBar(TRUE);
    if (!DockControlBar(pDockBar, NULL, SP_DM_SHOW)) return;
    pDockBar->ShowControlBar(this, GetRecentVisibleState(), FALSE, FALSE);
}

CSize CSPControlBar::CalcSizeForPoint(CPoint ptScreen, CSize sizeMin, CSize sizeOffsets) {
    CRect rectWnd;
    GetWindowRect(rectWnd);
    // Example: window left 100, cursor x 180, offset 5 and minimum 50 give a width of 85.
    return CSize(max(sizeMin.cx, ptScreen.x - rectWnd.left + sizeOffsets.cx),
                 max(sizeMin.cy, ptScreen.y - rectWnd.top + sizeOffsets.cy));
}

void CSPControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bCaptured) {
        CSPBaseControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // Standard mode moves only the outline. The bar stays where it is until the release.
    if (GetDockMode() != SP_DT_IMMEDIATE) {
        m_dragHelper.MoveDrag(FALSE);
        return;
    }
    CPoint ptCursor;
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    // The move is measured from the real cursor position, not from the message point. A zero move
    // is ignored.
    const CSize sizeOffset = ptCursor - m_ptLastCursor;
    m_ptLastCursor = ptCursor;
    if (sizeOffset == CSize(0, 0)) return;
    m_rectDragStart.OffsetRect(sizeOffset);
    CSPDockBar* pDockBar = GetParentDockBar();
    if (pDockBar != NULL) pDockBar->MoveControlBar(this, nFlags, sizeOffset.cx, sizeOffset.cy);
}

LRESULT CSPControlBar::OnNcHitTest(CPoint /*point*/) {
    // The borders and the gripper are the bar's too: a press there goes to
    // the bar's own mouse handling, which drags it.
    return HTCLIENT;
}

void CSPControlBar::OnDestroy() {
    // A drag in progress leaves nothing on the screen.
    if (m_bCaptured) {
        CancelOutlineDrag();
        ReleaseTracking();
    }
    // A tab leaves its tabbed bar.
    CWnd* pParent = GetParent();
    CSPBaseTabbedBar* pTabbed =
        pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd))
            ? DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pParent->GetParent())
            : NULL;
    // (Not while the tabbed bar itself goes: its tabs go with it. A hidden
    // tabbed bar still drops the tab of a bar that goes alone.)
    if (pTabbed != NULL && !pTabbed->IsBeingDestroyed()) {
        const HWND hwnd = m_hWnd;
        pTabbed->RemoveTab(this);
        // Removing the tab can destroy this window, and then nothing more is done.
        if (!::IsWindow(hwnd)) return;
    }
    // The bar leaves the lists that name it before its window goes.
    CSPDockBar* pDockBar = GetParentDockBar();
    // The bar is taken out of its dock bar, then out of the frame's list, and then out of its
    // floating frame.
    if (pDockBar != NULL) {
        pDockBar->RemoveControlBar(this);
        SetParentDockBar(NULL);
    }
    FrameRemoveControlBar(this, FALSE, FALSE, FALSE);
    // A floating frame left without its bar goes at its posted check.
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    if (pMiniFrame != NULL) pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
    CSPBaseControlBar::OnDestroy();
}

void CSPControlBar::OnNcDestroy() {
    // The row pointer is cleared last, once the window has been fully destroyed.
    SetDockBarRow(NULL);
    CSPBaseControlBar::OnNcDestroy();
}

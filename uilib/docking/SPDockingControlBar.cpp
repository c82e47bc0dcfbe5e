// SPDockingControlBar.cpp - the resizable docking pane.
#include "SPDockingControlBar.h"
#include "SPAutoHideButton.h"
#include "SPAutoHideDockBar.h"
#include "SPAutoHideToolBar.h"
#include "SPTabbedControlBar.h"
#include "afxsyscalls.h"

#include <algorithm>

#include "SPBarContainer.h"
#include "SPBarContainerManager.h"
#include "SPDockBar.h"
#include "SPDockManager.h"
#include "SPDockingUtils.h"
#include "SPGlobalData.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPOutlookBar.h"
#include "SPSlider.h"
#include "SPVisualManager.h"

using std::max;
using std::min;

// Implements a resizable docking pane that draws its own caption with close and pin buttons. The
// pane can dock to a frame side through a slider, beside another pane, into a multi-pane floating
// frame, or as a tab. It can also be pinned to an auto-hide strip and slide in and out on timers.
// Docking rests on two pieces of state: m_hDefaultSlider, the slider region now holding the pane,
// and m_recentDockInfo, where the pane last was. StoreRecentDockInfo and UnDockControlBar fill
// these before each move, so DockControlBar and the double-click handler can put the pane back.
// Caption mouse input arrives as client messages, and PreTranslateMessage feeds it to a tooltip.
IMPLEMENT_DYNCREATE(CSPDockingControlBar, CSPControlBar)

BOOL CSPDockingControlBar::m_bHideDisabledButtons = TRUE;
// Margin in pixels used when looking for a dock target under the pointer. GetDockingStatus shrinks
// a target's body by this much on each side, and the margin left over is where a pane docks beside
// it.
int CSPDockingControlBar::m_nDockSensitivity = 15;
// Read from system metrics during static initialization; OnMouseMove inflates the reference
// rectangle by this before a pane tears off.
CSize CSPDockingControlBar::m_sizeDragThreshold(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
// Milliseconds between checks, while a pane is slid out, of whether it should slide back in.
int CSPDockingControlBar::m_nTimeOutBeforeAutoHide = 700;
// Interval in milliseconds of the slide timers; each tick moves the pane one step.
int CSPDockingControlBar::m_nSlideDefaultTimeOut = 1;
// Number of ticks a full slide is divided into; Slide treats values below 1 as 1.
int CSPDockingControlBar::m_nSlideSteps = 12;
BOOL CSPDockingControlBar::m_bDisableAnimation = FALSE;
// Copied into m_nSlideMode at construction. Value 2 grows and shrinks the pane from the edge; any
// other value moves the whole pane, with value 1 also taking its distance from the pane's current
// size.
int CSPDockingControlBar::m_nSlideModeDefault = 1;
BOOL CSPDockingControlBar::m_bHideInAutoHideModeDefault = FALSE;

namespace {

// String resource IDs for the close and pin tooltip texts. A resource that cannot be loaded gives
// an empty text.
const UINT nIdsClose = 16032;
const UINT nIdsAutoHide = 16033;

CString LoadLibraryString(UINT nID) {
    CString str;
    if (!str.LoadString(nID)) str.Empty();
    return str;
}

BOOL IsSide(DWORD dwAlignment) {
    // True only for exactly one side. Combined or zero alignments fail, which callers use to fall
    // back to another side.
    return dwAlignment == CBRS_ALIGN_LEFT || dwAlignment == CBRS_ALIGN_RIGHT || dwAlignment == CBRS_ALIGN_TOP ||
           dwAlignment == CBRS_ALIGN_BOTTOM;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSPDockingControlBar, CSPControlBar)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCMOUSEMOVE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSPDockingControlBar::CSPDockingControlBar()
    : m_bPrepareToFloat(FALSE),
      m_bReadyToFloat(FALSE),
      m_nCaptionHeight(0),
      m_bHasGripper(FALSE),
      m_bActive(FALSE),
      m_rectRedraw(0, 0, 0, 0),
      m_nPlacementWeight(100),
      m_bAutoHideMode(FALSE),
      m_bHideInAutoHideMode(m_bHideInAutoHideModeDefault),
      m_nAutoHideTimer(0),
      m_nSlideTimer(0),
      m_nSlideStepCount(0),
      m_nSlideStep(0),
      m_rectRestored(0, 0, 0, 0),
      m_bIsSliding(FALSE),
      m_bKeepShown(FALSE),
      m_bIsHiding(FALSE),
      m_nSlideMode(m_nSlideModeDefault),
      m_pAutoHideButton(NULL),
      m_pAutoHideBar(NULL),
      m_pTabbedControlBarRTC(RUNTIME_CLASS(CSPTabbedControlBar)),
      m_hRestoredDefaultSlider(NULL),
      m_btnClose(nHitClose),
      m_btnPin(nHitPin),
      m_hDefaultSlider(NULL),
      m_nHotButton(0),
      m_nPressedButton(0) {}

CSPDockingControlBar::~CSPDockingControlBar() {}

// --- creation ----------------------------------------------------------------------------------

BOOL CSPDockingControlBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const CSize& size, BOOL bHasGripper,
                                  UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwSPBarStyle) {
    // The size-only form places the pane at its parent's origin.
    return CreateEx(0, lpszCaption, pParentWnd, CRect(0, 0, size.cx, size.cy), bHasGripper, nID, dwStyle,
                    dwTabbedStyle, dwSPBarStyle, NULL);
}

BOOL CSPDockingControlBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper,
                                  UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwSPBarStyle,
                                  CCreateContext* pContext) {
    return CreateEx(0, lpszCaption, pParentWnd, rect, bHasGripper, nID, dwStyle, dwTabbedStyle, dwSPBarStyle,
                    pContext);
}

BOOL CSPDockingControlBar::CreateEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                                    BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                                    DWORD dwSPBarStyle, CCreateContext* pContext) {
    // With SP_CBRS_FLOAT_MULTI, floating puts the pane in a frame that can hold several panes,
    // which DockBeside, DockOnDrag and the double-click handler rely on.
    if ((dwStyle & SP_CBRS_FLOAT_MULTI) != 0) m_pMiniFrameRTC = RUNTIME_CLASS(CSPMultiMiniFrameWnd);
    // Tabbed style 0x40: panes dropped on this one become pages of an
    // outlook bar; 0x20 gives the plain tabbed bar.
    if ((dwTabbedStyle & 0x40) != 0)
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CSPOutlookBar);
    else if ((dwTabbedStyle & 0x20) != 0)
        m_pTabbedControlBarRTC = RUNTIME_CLASS(CSPTabbedControlBar);
    // The caption is drawn by the pane itself, never by the system.
    if ((dwStyle & WS_CAPTION) != 0 || bHasGripper) {
        // ShowCaption reads m_bHasGripper, so a pane created with neither WS_CAPTION nor a gripper
        // can never show a caption.
        dwStyle &= ~WS_CAPTION;
        bHasGripper = TRUE;
        m_bHasGripper = TRUE;
    }
    if (!CSPControlBar::CreateEx(dwStyleEx, NULL, dwStyle, rect, pParentWnd, nID, dwSPBarStyle, pContext))
        return FALSE;
    // Only the alignment bits of the style become the starting side.
    SetCurrentAlignment(dwStyle & CBRS_ALIGN_ANY);
    ShowCaption(bHasGripper);
    // SetWindowText goes through OnSetText, so the name also reaches a tab, strip or floating
    // frame where one applies.
    if (lpszCaption != NULL) SetWindowText(lpszCaption);
    return TRUE;
}

int CSPDockingControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    // Tool IDs 1 and 2 pair with the close and pin buttons in the order UpdateToolTips walks them;
    // changing either order mismatches texts and rectangles.
    if (m_wndToolTip.Create(this, TTS_ALWAYSTIP)) {
        m_wndToolTip.SendMessage(TTM_ACTIVATE, TRUE);
        m_wndToolTip.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The pane relays its mouse messages itself (PreTranslateMessage): a
        // subclassing tool would take the pane's window procedure away.
        const UINT ids[2] = {nIdsClose, nIdsAutoHide};
        for (UINT_PTR nTool = 1; nTool <= 2; nTool++) {
            CString strText = LoadLibraryString(ids[nTool - 1]);
            TOOLINFO ti;
            memset(&ti, 0, sizeof(ti));
            ti.cbSize = sizeof(ti);
            ti.hwnd = m_hWnd;
            ti.uId = nTool;
            ti.lpszText = (LPSTR)(LPCTSTR)strText;
            m_wndToolTip.SendMessage(TTM_ADDTOOL, 0, (LPARAM)&ti);
        }
    }
    return 0;
}

// --- queries -----------------------------------------------------------------------------------

BOOL CSPDockingControlBar::IsDocked() const {
    // A pane counts as docked unless it is alone in a floating frame. A pane sharing a multi-pane
    // frame still counts as docked, so OnNcLButtonDown passes non-client presses on only for a
    // lone floating pane.
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    return pMiniFrame == NULL || pMiniFrame->GetControlBarCount() != 1;
}

BOOL CSPDockingControlBar::IsInMultiMiniFrame() const {
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    return pMiniFrame != NULL && pMiniFrame->IsKindOf(RUNTIME_CLASS(CSPMultiMiniFrameWnd));
}

// A floating pane reserves no caption (OnNcCalcSize adds none), so it reports zero height.
int CSPDockingControlBar::GetCaptionHeight() const { return IsFloating() ? 0 : m_nCaptionHeight; }

BOOL CSPDockingControlBar::CanAcceptBar(const CSPBaseControlBar* pBar) const {
    // Accepts any docking pane, or a bar whose parent is a docking pane, such as a window wrapped
    // in a pane.
    if (pBar == NULL) return FALSE;
    if (pBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar))) return TRUE;
    CWnd* pParent = pBar->GetSafeHwnd() != NULL ? pBar->GetParent() : NULL;
    return pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar));
}

BOOL CSPDockingControlBar::CanAcceptMiniFrame(CSPMiniFrameWnd* pMiniFrame) const {
    if (pMiniFrame == NULL) return FALSE;
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
    // A multi-pane frame decides for itself; a single frame is judged by the bar it holds.
    if (pMulti != NULL) return pMulti->CanBeDockedToBar(this);
    CWnd* pBar = pMiniFrame->GetControlBar();
    return pBar != NULL && pBar->IsKindOf(RUNTIME_CLASS(CSPBaseControlBar)) &&
           CanAcceptBar((CSPBaseControlBar*)pBar);
}

CSize CSPDockingControlBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
    // The layout gets the pane's current window size back; both flags are ignored.
    CRect rect;
    GetWindowRect(rect);
    return rect.Size();
}

void CSPDockingControlBar::GetVisualInfo(SPBarInfo& info) {
    CSPControlBar::GetVisualInfo(info);
    info.bDockingPane = TRUE;
}

CSPSlider* CSPDockingControlBar::GetDefaultSlider() const {
    // Kept as a handle rather than a pointer: once the slider window is destroyed,
    // FromHandlePermanent no longer finds it and NULL comes back.
    return DYNAMIC_DOWNCAST(CSPSlider, CWnd::FromHandlePermanent(m_hDefaultSlider));
}

void CSPDockingControlBar::SetDefaultSlider(HWND hSlider) {
    // Setting the same slider does nothing. Otherwise the old slider is looked up before the
    // handle is replaced, and the pane is removed from it afterwards.
    if (hSlider == m_hDefaultSlider) return;
    CSPSlider* pOld = GetDefaultSlider();
    m_hDefaultSlider = hSlider;
    if (pOld != NULL) pOld->RemoveControlBar(this);
}

int CSPDockingControlBar::GetDockingStatus(CPoint ptScreen, int nSensitivity) {
    CRect rectTop, rectBottom;
    GetTabArea(rectTop, rectBottom);
    // Returns 3 when the point is on the caption or either tab strip, and 0 when it lies in the
    // body shrunk by nSensitivity. Anything else gives 2, including the margin and points outside
    // the pane. DockOnDrag tabs the pane on 3 and docks beside on 2. Example: a pane at y 100..400
    // with a 20-pixel caption, no tabs and sensitivity 15 has its body at y 135..385, so y 390
    // gives 2 and y 200 gives 0.
    if (HitTest(ptScreen, TRUE) == HTCAPTION || rectTop.PtInRect(ptScreen) || rectBottom.PtInRect(ptScreen))
        return 3;
    CRect rect;
    GetWindowRect(rect);
    rect.top += GetCaptionHeight() + rectTop.Height();
    rect.bottom -= rectBottom.Height();
    rect.DeflateRect(nSensitivity, nSensitivity);
    return rect.PtInRect(ptScreen) ? 0 : 2;
}

// --- the caption ---------------------------------------------------------------------------------

void CSPDockingControlBar::ShowCaption(BOOL bShow) {
    // Caption height is the horizontal text height plus a border on each side, or 0 without a
    // gripper. SWP_FRAMECHANGED makes the system call OnNcCalcSize again, so the client area
    // follows.
    m_nCaptionHeight = bShow && m_bHasGripper ? spGlobalData.nTextHeightHorz + 2 * m_nCaptionBorder : 0;
    if (GetSafeHwnd() != NULL)
        CWnd::SetWindowPos(NULL, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL CSPDockingControlBar::IsPinAllowed() const {
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
    CSPSlider* pSlider = GetDefaultSlider();
    // Pinning needs a dock manager, a slider region whose side allows auto-hide, and CanAutoHide.
    // A floating pane or a tab has no slider and never allows it.
    return pDockManager != NULL && pSlider != NULL &&
           (pDockManager->GetEnabledAutoHideSides() & pSlider->GetCurrentAlignment()) != 0 && CanAutoHide();
}

void CSPDockingControlBar::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS FAR* lpncsp) {
    // A floating pane keeps the whole window as client area.
    if (IsFloating()) return;
    RECT& rc = lpncsp->rgrc[0];
    rc.top += m_nCaptionHeight;
    const BOOL bPinAllowed = IsPinAllowed();
    // The non-client area is only the caption strip on top. Buttons are placed from the right in
    // window coordinates, close first and then pin, 2 pixels apart and vertically centred.
    // Example: width 200, caption 20 and 14x14 buttons put close at x 186 and pin at x 170, both
    // at y 3.
    if (m_nCaptionHeight > 0) {
        // Window coordinates: the buttons line up from the caption's right.
        int x = rc.right - rc.left;
        for (CSPCaptionButton* pButton : {&m_btnClose, &m_btnPin}) {
            pButton->m_bPushed = FALSE;
            pButton->m_bFocused = FALSE;
            // Pushed and focused flags are cleared on every recalculation, so a frame change
            // during a press drops the pressed look.
            const BOOL bDisabled = pButton == &m_btnPin ? !bPinAllowed : !CanBeClosed();
            pButton->m_bHidden = m_bHideDisabledButtons && bDisabled;
            // A hidden button takes no space, so the other one moves to the right edge.
            if (pButton->m_bHidden) continue;
            const CSize size = pButton->GetSize();
            x -= size.cx;
            pButton->Move(CPoint(x, (m_nCaptionHeight - size.cy) / 2));
            x -= 2;
        }
    }
    // Keeps the client rectangle from inverting when the caption is taller than the window.
    rc.right = max(rc.right, rc.left);
    rc.bottom = max(rc.bottom, rc.top);
    // Tooltip rectangles depend on the button positions just set.
    UpdateToolTips();
}

CRect CSPDockingControlBar::ButtonRect(const CSPCaptionButton& button) const {
    // Button rectangles are stored in window coordinates. Adding the window's screen origin gives
    // the screen coordinates that HitTest and the tooltips use.
    CRect rect = button.GetRect();
    CRect rectWnd;
    GetWindowRect(rectWnd);
    rect.OffsetRect(rectWnd.TopLeft());
    return rect;
}

void CSPDockingControlBar::UpdateToolTips() {
    if (m_wndToolTip.GetSafeHwnd() == NULL) return;
    UINT nTool = 1;
    for (CSPCaptionButton* pButton : {&m_btnClose, &m_btnPin}) {
        // An empty rectangle switches off the tool of a hidden button, or of both buttons when
        // there is no caption.
        CRect rect = pButton->m_bHidden || m_nCaptionHeight == 0 ? CRect(0, 0, 0, 0) : ButtonRect(*pButton);
        if (!rect.IsRectEmpty()) ScreenToClient(rect);
        m_wndToolTip.SetToolRect(this, nTool++, rect);
    }
}

void CSPDockingControlBar::OnNcPaint() {
    // Paints only the non-client area, in window coordinates with the origin at 0,0. The client
    // rectangle is clipped out. When RedrawButton has set m_rectRedraw, painting is further
    // limited to that button.
    CWindowDC dc(this);
    CRect rectWnd, rectClient;
    GetWindowRect(rectWnd);
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    rectClient.OffsetRect(-rectWnd.TopLeft());
    dc.ExcludeClipRect(rectClient);
    rectWnd.OffsetRect(-rectWnd.TopLeft());
    if (!m_rectRedraw.IsRectEmpty()) {
        CRect rectClip = m_rectRedraw;
        CRect rectScreen;
        GetWindowRect(rectScreen);
        rectClip.OffsetRect(-rectScreen.TopLeft());
        dc.IntersectClipRect(rectClip);
    }
    dc.IntersectClipRect(rectWnd);
    CSPVisualManager* pVM = CSPVisualManager::GetInstance();
    pVM->OnFillBarBackground(&dc, this, rectWnd, rectWnd, TRUE);
    // A floating pane or one without a caption gets only the background.
    if (m_nCaptionHeight == 0 || IsFloating()) return;
    // The caption band starts one pixel down and is 2 pixels shorter than m_nCaptionHeight.
    CRect rectCaption(rectWnd.left, rectWnd.top + 1, rectWnd.right, rectWnd.top + m_nCaptionHeight - 2 + 1);
    DrawCaption(&dc, rectCaption);
    for (CSPCaptionButton* pButton : {&m_btnClose, &m_btnPin}) {
        if (pButton->m_bHidden) continue;
        // While in auto-hide mode, the pin is drawn in its pinned-away state.
        pVM->OnDrawCaptionButton(&dc, pButton, m_bActive, IsHorizontal(), pButton == &m_btnPin && m_bAutoHideMode,
                                 FALSE);
    }
}

void CSPDockingControlBar::DrawCaption(CDC* pDC, CRect rectCaption) {
    // The text ends one gap before the leftmost visible button and is cut with an ellipsis.
    // Example: caption 0..200, close at 186, pin at 170 and gap 2 give text at x 4..168.
    CRect rectButtons(rectCaption.right, rectCaption.top, rectCaption.right, rectCaption.bottom);
    if (!m_btnClose.m_bHidden) rectButtons.left = min(rectButtons.left, m_btnClose.GetRect().left);
    if (!m_btnPin.m_bHidden) rectButtons.left = min(rectButtons.left, m_btnPin.GetRect().left);
    const COLORREF clrText =
        CSPVisualManager::GetInstance()->OnDrawControlBarCaption(pDC, this, m_bActive, rectCaption, rectButtons);
    CString strText;
    GetWindowText(strText);
    CSelectObject selectFont(pDC, &spGlobalData.fontRegular);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rectText = rectCaption;
    rectText.DeflateRect(2 * m_nCaptionGap, 0);
    // The outer max keeps the rectangle from inverting when the buttons leave no room.
    rectText.right = max(rectText.left, min(rectText.right, rectButtons.left - m_nCaptionGap));
    pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(clrOld);
}

// Only validates the update region; nothing is drawn in the client area here.
void CSPDockingControlBar::OnPaint() { CPaintDC dc(this); }

int CSPDockingControlBar::HitTest(CPoint ptScreen, BOOL bDetectCaption) {
    // Returns 0 outside the window, nHitClose or nHitPin over a visible button, and HTCLIENT in
    // the client area. On the caption it returns HTCAPTION, or HTCLIENT when bDetectCaption is
    // FALSE. Anything else gives -2, which OnNcHitTest hands to the base class.
    CRect rectWnd;
    GetWindowRect(rectWnd);
    if (!rectWnd.PtInRect(ptScreen)) return 0;
    if (m_nCaptionHeight > 0 && !IsFloating()) {
        for (CSPCaptionButton* pButton : {&m_btnClose, &m_btnPin}) {
            if (!pButton->m_bHidden && ButtonRect(*pButton).PtInRect(ptScreen)) return (int)pButton->m_nHit;
        }
    }
    CRect rectClient;
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    if (rectClient.PtInRect(ptScreen)) return HTCLIENT;
    // A floating pane or one without a gripper has no caption to hit.
    if (!m_bHasGripper || IsFloating()) return -2;
    CRect rectCaption(rectWnd.left, rectWnd.top + 1, rectWnd.right, rectWnd.top + 1 + m_nCaptionHeight);
    if (rectCaption.PtInRect(ptScreen)) return bDetectCaption ? HTCAPTION : HTCLIENT;
    return -2;
}

LRESULT CSPDockingControlBar::OnNcHitTest(CPoint point) {
    const int nHit = HitTest(point, FALSE);
    if (nHit == -2) return CSPControlBar::OnNcHitTest(point);
    // The buttons are tracked through the client messages of the caption.
    return nHit == (int)nHitClose || nHit == (int)nHitPin ? HTCLIENT : nHit;
}

// --- caption buttons ---------------------------------------------------------------------------

CSPCaptionButton* CSPDockingControlBar::FindButton(UINT nHit) {
    if (nHit == nHitClose) return &m_btnClose;
    if (nHit == nHitPin) return &m_btnPin;
    return NULL;
}

void CSPDockingControlBar::RedrawButton(CSPCaptionButton* pButton) {
    if (pButton == NULL || GetSafeHwnd() == NULL) return;
    // Limits the next WM_NCPAINT to this button through m_rectRedraw. SendMessage paints before
    // the rectangle is cleared, so later paints cover the whole frame again.
    m_rectRedraw = ButtonRect(*pButton);
    SendMessage(WM_NCPAINT);
    m_rectRedraw.SetRectEmpty();
    UpdateWindow();
}

void CSPDockingControlBar::UpdateHotButton(CPoint ptScreen) {
    // Hot tracking. While no button is pressed, the mouse is captured over a button, so the move
    // that leaves it still arrives, and released once the pointer leaves. During a press, capture
    // stays, so OnLButtonUp arrives wherever the pointer is.
    const int nHit = HitTest(ptScreen, FALSE);
    const UINT nHot = nHit == (int)nHitClose || nHit == (int)nHitPin ? (UINT)nHit : 0;
    if (nHot == m_nHotButton) return;
    CSPCaptionButton* pOld = FindButton(m_nHotButton);
    CSPCaptionButton* pNew = FindButton(nHot);
    m_nHotButton = nHot;
    if (pOld != NULL) {
        pOld->m_bFocused = FALSE;
        RedrawButton(pOld);
    }
    if (pNew != NULL) {
        // A hot button looks focused only if nothing is pressed or it is the pressed one.
        pNew->m_bFocused = m_nPressedButton == 0 || m_nPressedButton == nHot;
        RedrawButton(pNew);
    }
    if (m_nPressedButton == 0) {
        if (nHot != 0 && ::GetCapture() != m_hWnd)
            SetCapture();
        else if (nHot == 0 && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CSPDockingControlBar::ReleaseButtons() {
    // Capture is released only if this pane holds it and m_bCaptured is not set.
    if (::GetCapture() == m_hWnd && !m_bCaptured) ::ReleaseCapture();
    m_nPressedButton = 0;
    m_nHotButton = 0;
    for (CSPCaptionButton* pButton : {&m_btnClose, &m_btnPin}) {
        // Only buttons whose look changes are repainted.
        const BOOL bChanged = pButton->m_bPushed || pButton->m_bFocused;
        pButton->m_bPushed = pButton->m_bFocused = FALSE;
        if (bChanged) RedrawButton(pButton);
    }
}

void CSPDockingControlBar::OnNcMouseMove(UINT nHitTest, CPoint point) {
    // Hot tracking is off while a press may tear the pane away.
    if (!m_bPrepareToFloat) UpdateHotButton(point);
    CSPControlBar::OnNcMouseMove(nHitTest, point);
}

void CSPDockingControlBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    // Non-client presses are ignored unless the pane is alone in a floating frame.
    if (IsDocked()) return;
    CSPControlBar::OnNcLButtonDown(nHitTest, point);
}

void CSPDockingControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on a hot button only marks it pressed; the action waits until OnLButtonUp comes over
    // the same button.
    CSPCaptionButton* pHot = FindButton(m_nHotButton);
    if (pHot != NULL) {
        m_nPressedButton = m_nHotButton;
        pHot->m_bPushed = TRUE;
        RedrawButton(pHot);
        return;
    }
    CWnd* pChild = GetWindow(GW_CHILD);
    // Focus goes to the only child window, if there is exactly one.
    if (pChild != NULL && pChild->GetWindow(GW_HWNDNEXT) == NULL && pChild != &m_wndToolTip) pChild->SetFocus();
    // A docked pane that is neither tabbed nor auto-hidden may start a drag that can tear it off.
    if (!m_bAutoHideMode && !IsTabbed()) {
        if (CanFloat()) m_bPrepareToFloat = TRUE;
        CSPControlBar::OnLButtonDown(nFlags, point);
    }
    // The pane takes focus itself only when neither it nor a descendant has it; OnUpdateCmdUI
    // turns that into the active caption.
    if (GetSafeHwnd() != NULL && ::GetFocus() != m_hWnd && !IsChild(GetFocus())) SetFocus();
}

void CSPDockingControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    // Without a pending tear-off, a move only updates the hot button.
    if (!m_bPrepareToFloat) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        UpdateHotButton(ptScreen);
        CSPControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // In any other dock mode, dragging is left to the base class.
    if (GetDockMode() != SP_DT_IMMEDIATE) {
        CSPControlBar::OnMouseMove(nFlags, point);
        return;
    }
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    // The pane follows the pointer once the pointer, having been over it,
    // leaves it (a tab: leaves its tabbed bar) by more than the drag
    // threshold.
    CSPBaseTabbedBar* pTabbed = GetParentTabbedBar();
    CRect rectRef;
    if (pTabbed != NULL)
        pTabbed->GetWindowRect(rectRef);
    else
        GetWindowRect(rectRef);
    // The tear-off arms only once the pointer has been inside the reference rectangle. Example: a
    // rectangle at x 100..300 with threshold 4 inflates to 96..304, so the pane floats at x 304 or
    // beyond, or at x 95 or less.
    if (rectRef.PtInRect(ptScreen)) m_bReadyToFloat = TRUE;
    rectRef.InflateRect(m_sizeDragThreshold);
    if (rectRef.PtInRect(ptScreen) || !m_bReadyToFloat) return;
    // Flags are cleared and tracking stopped first, so later moves do not float the pane again.
    m_bPrepareToFloat = m_bReadyToFloat = FALSE;
    StopTracking();
    if (pTabbed != NULL)
        pTabbed->FloatTab(this, SP_DM_MOUSE);
    else
        FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, SP_DM_MOUSE, true);
}

void CSPDockingControlBar::StartTracking(BOOL bFromCurrentPosition) {
    // A drag started for the pane (its caption pressed, or a drag that
    // docked it and goes on) may take it out of its place.
    if (CanFloat()) m_bPrepareToFloat = TRUE;
    CSPControlBar::StartTracking(bFromCurrentPosition);
}

void CSPDockingControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
    m_bPrepareToFloat = m_bReadyToFloat = FALSE;
    if (m_nPressedButton == 0) {
        CSPControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    // ReleaseButtons clears both values, so they are copied first. Releasing over a different
    // button, or over none, does nothing.
    const UINT nPressed = m_nPressedButton, nHot = m_nHotButton;
    ReleaseButtons();
    if (nPressed != nHot) return;
    if (nPressed == nHitPin) {
        CSPSlider* pSlider = GetDefaultSlider();
        CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
        // The pin acts only while the slider's side still allows auto-hide; it toggles the mode on
        // that side, using the timer.
        if (pSlider != NULL && pDockManager != NULL &&
            (pDockManager->GetEnabledAutoHideSides() & pSlider->GetCurrentAlignment()) != 0)
            SetAutoHideMode(!m_bAutoHideMode, pSlider->GetCurrentAlignment(), NULL, TRUE);
        return;
    }
    if (nPressed == nHitClose) OnPressCloseButton();
}

void CSPDockingControlBar::OnCancelMode() {
    ReleaseButtons();
    m_bPrepareToFloat = m_bReadyToFloat = FALSE;
    CSPControlBar::OnCancelMode();
}

void CSPDockingControlBar::OnRButtonDown(UINT nFlags, CPoint point) {
    // What the pane shows may have changed under an open menu's shadow.
    SPPopupMenuClient::UpdateAllShadows();
    SetFocus();
    CSPControlBar::OnRButtonDown(nFlags, point);
}

void CSPDockingControlBar::OnPressCloseButton() {
    // An auto-hidden pane is first taken out of auto-hide mode and docked. Then it is hidden
    // without delay and the layout is redone.
    if (m_bAutoHideMode) SetAutoHideMode(FALSE, GetCurrentAlignment(), NULL, TRUE);
    ShowControlBar(FALSE, FALSE, FALSE);
    AdjustDockingLayout(NULL);
}

BOOL CSPDockingControlBar::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // Only relays the message; it goes on to the base class either way.
        if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.RelayEvent(pMsg);
        break;
    default:
        break;
    }
    return CSPControlBar::PreTranslateMessage(pMsg);
}

void CSPDockingControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // Runs on each command-UI update. m_bActive follows whether the focus is in the pane or a
    // descendant, and a change repaints the caption. CheckAutoHideCondition reads the same flag to
    // keep an active slid-out pane shown.
    CSPControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
    HWND hFocus = ::GetFocus();
    const BOOL bActive = hFocus != NULL && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    if (bActive != m_bActive) {
        m_bActive = bActive;
        SendMessage(WM_NCPAINT);
    }
}

LRESULT CSPDockingControlBar::OnSetText(WPARAM /*wParam*/, LPARAM lParam) {
    // Default stores the text first, so painting sees the new name. Then the single place holding
    // the name is updated: a tab label, the auto-hide strip (laid out again), or a floating
    // frame's title. A docked pane only recomputes its frame.
    const LRESULT lResult = Default();
    CSPBaseTabbedBar* pTabbedBar = GetParentTabbedBar();
    if (pTabbedBar != NULL) {
        CSPBaseTabWnd* pTabWnd = pTabbedBar->GetTabWnd();
        const int iTab = pTabWnd->GetTabFromHwnd(m_hWnd);
        CString strLabel;
        // The tab takes the new name, and the caption with it.
        if (iTab >= 0 && pTabWnd->GetTabLabel(iTab, strLabel) && strLabel != (LPCTSTR)lParam)
            pTabWnd->SetTabLabel(iTab, (LPCTSTR)lParam);
        return lResult;
    }
    if (m_bAutoHideMode) {
        if (m_pAutoHideBar->GetSafeHwnd() != NULL) {
            m_pAutoHideBar->CalcDynamicLayout(0, 0);
            m_pAutoHideBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        AdjustDockingLayout(NULL);
        return lResult;
    }
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (IsFloating() && pMiniFrame != NULL) {
        pMiniFrame->SetWindowText((LPCTSTR)lParam);
        pMiniFrame->SetWindowPos(NULL, 0, 0, 0, 0,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else {
        CWnd::SetWindowPos(NULL, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return lResult;
}

// Closing destroys the pane outright rather than hiding it.
void CSPDockingControlBar::OnClose() { DestroyWindow(); }

void CSPDockingControlBar::OnDestroy() {
    // In auto-hide mode, the mode fields are cleared before the strip and slider are told, as
    // UnSetAutoHideMode also does.
    if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.DestroyWindow();
    if (m_bAutoHideMode) {
        // A pinned-away pane takes its button and its slider along.
        KillTimer(nTimerCheck);
        KillTimer(nTimerSlideIn);
        KillTimer(nTimerSlideOut);
        m_bAutoHideMode = FALSE;
        CSPAutoHideToolBar* pToolBar = m_pAutoHideBar;
        m_pAutoHideBar = NULL;
        m_pAutoHideButton = NULL;
        if (pToolBar->GetSafeHwnd() != NULL) pToolBar->RemoveAutoHideButton(this);
        CSPSlider* pSlider = GetDefaultSlider();
        m_hDefaultSlider = NULL;
        if (pSlider != NULL) {
            CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
            if (pDockManager != NULL) pDockManager->RemoveControlBar(pSlider, FALSE, FALSE, TRUE);
            if (pSlider->GetContainerManager() != NULL) pSlider->GetContainerManager()->RemoveControlBar(this);
            pSlider->DestroyWindow();
        }
    }
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame == NULL) {
        // A docked pane leaves its slider with the layout pass deferred. The pass runs just after,
        // and only when the dock site still has a visible window.
        UnDockControlBar(TRUE);
        // The panes left on the side take the space, unless the frame goes too.
        CFrameWnd* pDockSite = GetDockSite();
        if (pDockSite->GetSafeHwnd() != NULL && pDockSite->IsWindowVisible()) AdjustDockingLayout(NULL);
    }
    // A floating pane leaves its frame below (the control bar's handling):
    // moving it into the dock site here would keep its window alive while
    // its frame, or the dock site itself, is being destroyed.
    CSPControlBar::OnDestroy();
}

// --- docking -------------------------------------------------------------------------------------

CSPSlider* CSPDockingControlBar::CreateDefaultSlider(DWORD dwAlignment, CWnd* pFrame, CRuntimeClass* pSliderRTC) {
    CSPSlider* pSlider = NULL;
    // pSliderRTC is used only when it derives from CSPSlider; otherwise a plain CSPSlider is made.
    // A left or right side gets a vertical slider, and NULL comes back when creation fails.
    if (pSliderRTC != NULL && pSliderRTC->IsDerivedFrom(RUNTIME_CLASS(CSPSlider)))
        pSlider = (CSPSlider*)pSliderRTC->CreateObject();
    if (pSlider == NULL) pSlider = new CSPSlider(TRUE, pFrame);
    const DWORD dwSliderStyle = (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? SP_SS_VERT : SP_SS_HORZ;
    const int w = CSPSlider::m_nDefaultWidth;
    // A slider deletes itself with its window; a refused one has deleted
    // itself already (PostNcDestroy).
    if (!pSlider->Create(dwSliderStyle | WS_VISIBLE, CRect(0, 0, w, w), pFrame, (UINT)-1)) return NULL;
    pSlider->SetCurrentAlignment(dwAlignment & CBRS_ALIGN_ANY);
    return pSlider;
}

BOOL CSPDockingControlBar::DockToFrameSide() {
    DWORD dwAlignment = GetCurrentAlignment();
    // Side preference: the current alignment if it is one side, otherwise the recorded frame side,
    // otherwise left.
    if (!IsSide(dwAlignment)) dwAlignment = m_recentDockInfo.m_dwRecentAlignmentToFrame;
    if (!IsSide(dwAlignment)) dwAlignment = CBRS_ALIGN_LEFT;
    return DockToFrameSide(dwAlignment, FALSE);
}

BOOL CSPDockingControlBar::DockToFrameSide(DWORD dwAlignment, BOOL bOuterEdge) {
    dwAlignment &= CBRS_ALIGN_ANY;
    CFrameWnd* pDockSite = GetDockSite();
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(pDockSite);
    // Fails without a dock manager, for anything but a single side, or when that side is not
    // enabled. The slider is made before undocking, so a failure leaves the pane where it was.
    if (pDockManager == NULL || !IsSide(dwAlignment) || (GetEnabledAlignment() & dwAlignment) == 0) return FALSE;
    CSPSlider* pSlider = CreateDefaultSlider(dwAlignment, pDockSite, NULL);
    if (pSlider == NULL) return FALSE;
    UnDockControlBar(TRUE);
    if (GetParent() != pDockSite) ChangeParent(pDockSite, FALSE);
    // The pane keeps its extent across the side; the region spans the rest.
    CRect rect;
    GetWindowRect(rect);
    CSize sizeMin;
    GetMinSize(sizeMin);
    const CRect rectClient = pDockManager->GetClientAreaBounds();
    const BOOL bVertSide = (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
    int nExtent = bVertSide ? max(rect.Width(), (int)sizeMin.cx) : max(rect.Height(), (int)sizeMin.cy);
    // The extent is capped at half the client area and is at least 1. Example: a pane 300 wide
    // with a minimum of 100 on the left of a 500-wide client area is made 250 wide and as tall as
    // the client area.
    nExtent = max(1, min(nExtent, (bVertSide ? rectClient.Width() : rectClient.Height()) / 2));
    CWnd::SetWindowPos(NULL, 0, 0, bVertSide ? nExtent : max(rectClient.Width(), 1),
                       bVertSide ? max(rectClient.Height(), 1) : nExtent, SWP_NOZORDER | SWP_NOACTIVATE);
    pDockManager->AddControlBar(pSlider, !bOuterEdge, FALSE, bOuterEdge);
    pSlider->AddControlBar(this);
    // The handle is set only after the slider holds the pane; GetDefaultSlider relies on it from
    // here on.
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    SetCurrentAlignment(dwAlignment);
    // The dock manager learns the pane only once, however often it docks.
    if (!pDockManager->IsBarKnown(this)) pDockManager->AddControlBar(this, TRUE, FALSE, FALSE);
    m_recentDockInfo.m_dwRecentAlignmentToFrame = dwAlignment;
    ShowWindow(SW_SHOW);
    ShowCaption(TRUE);
    AdjustDockingLayout(NULL);
    return TRUE;
}

BOOL CSPDockingControlBar::DockBeside(CSPDockingControlBar* pTarget, DWORD dwAlignment) {
    // In a multi-pane floating frame, the frame does the insertion. Otherwise the target's slider
    // inserts the pane on the given side of the target, and the pane takes that slider's side.
    if (pTarget == NULL || pTarget == this) return FALSE;
    dwAlignment &= CBRS_ALIGN_ANY;
    if (!IsSide(dwAlignment)) return FALSE;
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pTarget->GetParentMiniFrame(TRUE));
    if (pMulti != NULL) return pMulti->InsertBar(this, pTarget, dwAlignment);
    CSPSlider* pSlider = pTarget->GetDefaultSlider();
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
    if (pSlider == NULL || pDockManager == NULL) return FALSE;
    UnDockControlBar(TRUE);
    CFrameWnd* pDockSite = GetDockSite();
    if (GetParent() != pDockSite) ChangeParent(pDockSite, FALSE);
    if (!pSlider->InsertControlBar(this, pTarget, dwAlignment)) return FALSE;
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    SetCurrentAlignment(pSlider->GetCurrentAlignment());
    if (!pDockManager->IsBarKnown(this)) pDockManager->AddControlBar(this, TRUE, FALSE, FALSE);
    ShowWindow(SW_SHOW);
    ShowCaption(TRUE);
    AdjustDockingLayout(NULL);
    return TRUE;
}

BOOL CSPDockingControlBar::DockControlBar(CSPBaseControlBar* pDockBar, LPCRECT lpRect, int nDockMethod) {
    CSPBaseControlBar* pTarget = pDockBar;
    // OnBeforeDock may refuse or change the target. Showing with no target goes back to the recent
    // slider, or else to the recorded frame side. A pane target is docked beside on the side under
    // the cursor, and a dock bar sends the pane to that frame side. Any other target fails.
    // OnAfterDock receives the target that OnBeforeDock chose.
    if (!OnBeforeDock(&pTarget, lpRect, nDockMethod)) return FALSE;
    BOOL bDocked = FALSE;
    if (nDockMethod == SP_DM_SHOW && pDockBar == NULL) {
        bDocked = DockToRecentSlider();
        if (!bDocked) bDocked = DockToFrameSide(m_recentDockInfo.m_dwRecentAlignmentToFrame, FALSE);
    } else if (pDockBar != NULL && pDockBar->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar))) {
        // Beside a pane: on the side of it the pointer is nearest to.
        CSPDockingControlBar* pPane = (CSPDockingControlBar*)pDockBar;
        CPoint pt;
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        CRect rect;
        pPane->GetWindowRect(rect);
        DWORD dwSide = 0;
        if (!CSPDockingUtils::CheckDockSide(pt.x, pt.y, NULL, m_nDockSensitivity, FALSE, dwSide, CBRS_ALIGN_ANY,
                                            rect)) {
            // When the cursor is on no side of the target, the pane goes to the right of a
            // horizontal target and below any other.
            dwSide = pPane->IsHorizontal() ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_BOTTOM;
        }
        bDocked = DockBeside(pPane, dwSide);
    } else if (pDockBar != NULL && pDockBar->IsKindOf(RUNTIME_CLASS(CSPDockBar))) {
        bDocked = DockToFrameSide(pDockBar->GetCurrentAlignment(), FALSE);
    }
    if (bDocked) OnAfterDock(pTarget, lpRect, nDockMethod);
    return bDocked;
}

void CSPDockingControlBar::OnAfterDock(CSPBaseControlBar* /*pDockBar*/, LPCRECT /*lpRect*/, int /*nDockMethod*/) {
    // A pane put back by a saved layout leaves the focus where it was.
    if (CSPDockManager::m_bRestoringDockState) return;
    if (GetSafeHwnd() != NULL && IsWindowVisible()) SetFocus();
}

BOOL CSPDockingControlBar::DockToRecentSlider() {
    // If the pane already sits in that slider's region, it is only shown. Otherwise it undocks,
    // moves under the dock site and is re-added by the slider at its recorded place.
    CSPSlider* pSlider = m_recentDockInfo.GetSlider();
    if (pSlider == NULL || pSlider->GetContainerManager() == NULL) return FALSE;
    if (GetDefaultSlider() == pSlider && pSlider->GetContainerManager()->GetBars().Find(this) != NULL) {
        ShowWindow(SW_SHOW);
        return TRUE;
    }
    UnDockControlBar(TRUE);
    CFrameWnd* pDockSite = GetDockSite();
    if (GetParent() != pDockSite) ChangeParent(pDockSite, FALSE);
    if (!pSlider->AddRecentControlBar(this)) return FALSE;
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    SetCurrentAlignment(pSlider->GetCurrentAlignment());
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(pDockSite);
    if (pDockManager != NULL && !pDockManager->IsBarKnown(this)) pDockManager->AddControlBar(this, TRUE, FALSE, FALSE);
    ShowWindow(SW_SHOW);
    ShowCaption(TRUE);
    CWnd::SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    AdjustDockingLayout(NULL);
    return TRUE;
}

BOOL CSPDockingControlBar::DockContainer(CSPBarContainerManager& manager, DWORD dwAlignment, int /*nDockMethod*/) {
    // Merges manager into this pane's slider region on the given side of this pane. It fails when
    // the pane has no slider region or the merge is refused.
    CSPSlider* pSlider = GetDefaultSlider();
    if (pSlider == NULL || pSlider->GetContainerManager() == NULL) return FALSE;
    if (!pSlider->GetContainerManager()->AddContainerManager(this, dwAlignment, manager, TRUE)) return FALSE;
    AdjustDockingLayout(NULL);
    return TRUE;
}

CSPBaseControlBar* CSPDockingControlBar::DockOnDrag(BOOL& bHandled) {
    // Called during a drag. Returns NULL when no docking was tried, otherwise this, with bHandled
    // telling whether it worked. The target is the dock manager's pane at the point, ignoring
    // panes in the dragged pane's own frame. Failing that, it is a pane inside a multi-pane frame
    // under the point.
    bHandled = FALSE;
    // Ctrl held keeps a dragged pane floating wherever it is dropped.
    if (::GetKeyState(VK_CONTROL) < 0) return NULL;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
    if (pDockManager == NULL) return NULL;
    DWORD dwAlignment = 0;
    CSPBaseControlBar* pTarget = pDockManager->ControlBarFromPointWithSide(pt, m_nDockSensitivity, dwAlignment, NULL);
    CSPDockingControlBar* pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pTarget);
    // The frame the pane is dragged out of takes nothing back.
    CSPMiniFrameWnd* pOwnFrame = GetParentMiniFrame(TRUE);
    if (pPane != NULL && pOwnFrame != NULL && pPane->GetParentMiniFrame(TRUE) == pOwnFrame) pPane = NULL;
    if (pPane == NULL) {
        CWnd* pFrame = pDockManager->FrameFromPoint(pt, pOwnFrame, TRUE);
        CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pFrame);
        if (pMulti != NULL) pPane = DYNAMIC_DOWNCAST(CSPDockingControlBar, pMulti->ControlBarFromPoint(pt, m_nDockSensitivity, TRUE));
    }
    if (pPane == NULL || pPane == this) return NULL;
    const int nStatus = pPane->GetDockingStatus(pt, m_nDockSensitivity);
    if (nStatus == 3) {
        // On a caption or a tab strip: the pane joins the target as a tab.
        if (!pPane->CanAcceptBar(this)) return NULL;
        // The pane leaves its slider with the layout redone at once, before joining as a tab.
        UnDockControlBar(FALSE);
        bHandled = AttachToTabWnd(pPane, SP_DM_OUTLINE, TRUE) != NULL;
        return this;
    }
    if (nStatus != 2) return NULL;
    if (pPane->IsInMultiMiniFrame()) {
        // A pane inside a multi-pane frame takes only panes created with SP_CBRS_FLOAT_MULTI.
        if ((GetControlBarStyle() & SP_CBRS_FLOAT_MULTI) == 0) return NULL;
        CSPMultiMiniFrameWnd* pMulti = (CSPMultiMiniFrameWnd*)pPane->GetParentMiniFrame(TRUE);
        bHandled = !pMulti->DockBarAtCursor(this);
        return this;
    }
    bHandled = DockControlBar(pPane, NULL, SP_DM_OUTLINE);
    return this;
}

void CSPDockingControlBar::OnAfterFloat() {
    // A pane alone in its frame is sized to fill the frame's client area; an empty client
    // rectangle leaves the size as it is.
    CSPControlBar::OnAfterFloat();
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame();
    if (pMiniFrame == NULL || pMiniFrame->GetControlBarCount() != 1) return;
    CRect rectClient;
    pMiniFrame->GetClientRect(rectClient);
    if (!rectClient.IsRectEmpty())
        SetWindowPos(NULL, 0, 0, rectClient.Width(), rectClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSPDockingControlBar::OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay) {
    // Leaving for a floating frame or a tab takes the pane out of its
    // slider's region.
    if (pWndNewParent != NULL && (pWndNewParent->IsKindOf(RUNTIME_CLASS(CSPMiniFrameWnd)) ||
                                  pWndNewParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd)))) {
        CSPSlider* pSlider = GetDefaultSlider();
        if (pSlider != NULL) {
            // The place is recorded before leaving the slider, so the pane can be put back there
            // later.
            StoreRecentDockInfo();
            m_hDefaultSlider = NULL;
            pSlider->RemoveControlBar(this);
        }
    }
    CSPControlBar::OnBeforeChangeParent(pWndNewParent, bDelay);
}

void CSPDockingControlBar::OnAfterChangeParent(CWnd* pWndOldParent) {
    CSPControlBar::OnAfterChangeParent(pWndOldParent);
    // A pane that ends up in a floating frame is registered in the frame's global map.
    if (GetParentMiniFrame(TRUE) != NULL) CSPMiniFrameWnd::RegisterBarInGlobalMap(this, TRUE);
}

void CSPDockingControlBar::UnDockControlBar(BOOL bDelay) {
    CSPSlider* pSlider = GetDefaultSlider();
    if (pSlider != NULL) {
        // The place it leaves is where it goes back to.
        StoreRecentDockInfo();
        m_hDefaultSlider = NULL;
        pSlider->RemoveControlBar(this);
        // With bDelay TRUE the caller owns the layout pass; DockToFrameSide and the other docking
        // methods run it after placing the pane.
        if (!bDelay) AdjustDockingLayout(NULL);
        return;
    }
    // A pane outside any slider region is undocked by the base class.
    CSPControlBar::UnDockControlBar(bDelay);
}

BOOL CSPDockingControlBar::ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate) {
    // In auto-hide mode the call returns TRUE without docking changes. Without hide-in-auto-hide,
    // the strip button shows the pane. With it, the strip button is shown or hidden with bShow.
    if (m_bAutoHideMode) {
        if (!IsHideInAutoHideMode()) {
            if (m_pAutoHideButton != NULL) m_pAutoHideButton->ShowAttachedWindow(TRUE);
            if (bShow && bActivate) {
                SetFocus();
                m_bActive = TRUE;
            }
        } else {
            if (!bShow && IsWindowVisible() && m_pAutoHideButton != NULL) m_pAutoHideButton->ShowAttachedWindow(FALSE);
            if (m_pAutoHideBar->GetSafeHwnd() != NULL) m_pAutoHideBar->ShowAutoHideButton(this, bShow);
        }
        return TRUE;
    }
    CSPBaseTabbedBar* pTabbedBar = GetParentTabbedBar();
    // A tab is shown or hidden by its tabbed bar, and activation also selects its tab.
    if (pTabbedBar != NULL) {
        pTabbedBar->ShowTab(this, bShow, bDelay, bActivate);
        if (bShow && bActivate) {
            const int iTab = pTabbedBar->GetTabWnd()->GetTabFromHwnd(m_hWnd);
            if (iTab >= 0) pTabbedBar->ActivateTab(iTab);
        }
        return TRUE;
    }
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (!IsFloating() && !IsTabbed()) {
        ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        CSPSlider* pSlider = GetDefaultSlider();
        if (pMiniFrame == NULL && pSlider != NULL) {
            // Each show raises the placement weight by 1, up to 50; any weight above 50 becomes
            // 50. StoreRecentDockInfo saves it as the recent percent. Example: 100 becomes 50, 48
            // becomes 49.
            if (bShow) m_nPlacementWeight = m_nPlacementWeight < 50 ? m_nPlacementWeight + 1 : 50;
            pSlider->OnShowControlBar(this, bShow);
            if (!bDelay) AdjustDockingLayout(NULL);
        }
    } else {
        CSPControlBar::ShowControlBar(bShow, bDelay, bActivate);
    }
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
    // A multi-pane frame hears of the change whichever of the last two paths ran.
    if (pMulti != NULL) pMulti->OnShowControlBar(this, bShow);
    if (bShow && bActivate && IsWindowVisible()) SetFocus();
    return TRUE;
}

// --- recent places -------------------------------------------------------------------------------

void CSPDockingControlBar::StoreRecentDockInfo() {
    // What is recorded depends on where the pane is. A multi-pane frame records the pane itself,
    // and a single floating frame stores empty container info. A pane in a slider region records
    // the slider, side, placement weight and its place in the container tree. Anything else goes
    // to the base class.
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pMiniFrame);
    if (pMulti != NULL) {
        pMulti->StoreBarDockInfo(this);
        return;
    }
    if (pMiniFrame != NULL) {
        m_recentDockInfo.StoreDockInfo(NULL, NULL);
        return;
    }
    CSPSlider* pSlider = GetDefaultSlider();
    if (pSlider == NULL || pSlider->GetContainerManager() == NULL) {
        CSPControlBar::StoreRecentDockInfo();
        return;
    }
    m_recentDockInfo.m_hRecentDefaultSlider = pSlider->GetSafeHwnd();
    m_recentDockInfo.m_dwRecentAlignmentToFrame = pSlider->GetCurrentAlignment();
    m_recentDockInfo.m_recentSliderInfo.m_nRecentPercent = m_nPlacementWeight;
    pSlider->GetContainerManager()->StoreBarDockInfo(this);
}

void CSPDockingControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double click in auto-hide mode skips the float and dock handling below.
    if (m_bAutoHideMode) {
        CSPBaseControlBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    m_bPrepareToFloat = m_bReadyToFloat = FALSE;
    // In a multi-pane frame, the frame docks the pane again. Without a slider, only the drag ends.
    // A docked pane goes back to its recent multi-pane frame if there is one; otherwise the base
    // class handles the click.
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, GetParentMiniFrame(TRUE));
    if (pMulti != NULL) {
        StopTracking();
        pMulti->RedockControlBar(this);
        return;
    }
    if (GetDefaultSlider() == NULL) {
        StopTracking();
        return;
    }
    if (ReturnToMultiMiniFrame()) return;
    CSPControlBar::OnLButtonDblClk(nFlags, point);
}

BOOL CSPDockingControlBar::ReturnToMultiMiniFrame() {
    CSPMultiMiniFrameWnd* pMulti =
        DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, CWnd::FromHandlePermanent(m_recentDockInfo.m_hRecentMiniFrame));
    // FALSE only when the recorded frame is gone. Once the pane has been undocked, TRUE comes back
    // even if the frame refused it and it floats alone.
    if (pMulti == NULL || !::IsWindow(pMulti->GetSafeHwnd())) return FALSE;
    StoreRecentDockInfo();
    StopTracking();
    UnDockControlBar(FALSE);
    if (pMulti->AddRecentControlBar(this)) return TRUE;
    // The frame could not take it back: the pane floats on its own.
    CSPControlBar::FloatControlBar(m_recentDockInfo.m_rectRecentFloatingRect, SP_DM_SHOW, true);
    return TRUE;
}

void CSPDockingControlBar::Serialize(CArchive& ar) {
    CSPControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
        // A floating pane first refreshes its floating rectangle from its frame.
        if (pMiniFrame != NULL && IsFloating())
            pMiniFrame->GetWindowRect(m_recentDockInfo.m_rectRecentFloatingRect);
        const CRect& rectFloat = m_recentDockInfo.m_rectRecentFloatingRect;
        const CRect& rectDocked = m_recentDockInfo.GetRect(TRUE);
        // Nine ints in this order: the floating rectangle, the docked rectangle, then the floating
        // flag. The load branch must read the same order, so a new field means changing both
        // branches.
        ar << (int)rectFloat.left << (int)rectFloat.top << (int)rectFloat.right << (int)rectFloat.bottom;
        ar << (int)rectDocked.left << (int)rectDocked.top << (int)rectDocked.right << (int)rectDocked.bottom;
        ar << (int)(IsFloating() ? 1 : 0);
        return;
    }
    int v[9];
    for (int& n : v) ar >> n;
    m_recentDockInfo.m_rectRecentFloatingRect.SetRect(v[0], v[1], v[2], v[3]);
    // The loaded docked rectangle goes both to m_rectSavedDockedRect and to the recent info. The
    // floating flag is only recorded; nothing is moved here.
    m_rectSavedDockedRect.SetRect(v[4], v[5], v[6], v[7]);
    m_recentDockInfo.GetRect(TRUE) = m_rectSavedDockedRect;
    m_bRecentFloatingState = v[8] != 0;
}

// --- tabs ----------------------------------------------------------------------------------------

CSPBaseTabbedBar* CSPDockingControlBar::GetParentTabbedBar() const {
    // A tab's parent is the tab window, whose parent is the tabbed bar; any other arrangement
    // gives NULL.
    if (GetSafeHwnd() == NULL) return NULL;
    CWnd* pParent = GetParent();
    if (pParent == NULL || !pParent->IsKindOf(RUNTIME_CLASS(CSPBaseTabWnd))) return NULL;
    return DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pParent->GetParent());
}

CSPBaseTabbedBar* CSPDockingControlBar::CreateTabbedControlBar() {
    CRuntimeClass* pRTC = m_pTabbedControlBarRTC;
    // Falls back to CSPTabbedControlBar when the class chosen at creation is not a tabbed bar.
    if (pRTC == NULL || !pRTC->IsDerivedFrom(RUNTIME_CLASS(CSPBaseTabbedBar))) pRTC = RUNTIME_CLASS(CSPTabbedControlBar);
    CSPBaseTabbedBar* pTabbedBar = (CSPBaseTabbedBar*)pRTC->CreateObject();
    if (pTabbedBar == NULL) return NULL;
    pTabbedBar->SetAutoDestroy(TRUE);
    CWnd* pParent = GetParent();
    CRect rect;
    GetWindowRect(rect);
    if (pParent != NULL) pParent->ScreenToClient(rect);
    // Auto-destroying: a refused bar has deleted itself (PostNcDestroy).
    if (!pTabbedBar->Create(_T(""), pParent, rect, TRUE, (UINT)-1, GetStyle() | SP_CBRS_FLOAT_MULTI, 0x20,
                            SPCBRS_FLOAT | SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE))
        return NULL;
    // The new bar copies the pane's recent docked and floating rectangles, so it goes back where
    // the pane would have gone.
    pTabbedBar->m_recentDockInfo.GetRect(TRUE) = m_recentDockInfo.GetRect(TRUE);
    pTabbedBar->m_recentDockInfo.m_rectRecentFloatingRect = m_recentDockInfo.m_rectRecentFloatingRect;
    pTabbedBar->m_recentDockInfo.GetRect(FALSE) = m_recentDockInfo.GetRect(FALSE);
    return pTabbedBar;
}

BOOL CSPDockingControlBar::ReplaceInRegion(CSPDockingControlBar* pNewBar) {
    // Puts pNewBar in this pane's place at the same rectangle, inside the floating frame or in the
    // slider region. The new bar takes the slider handle. Fails when the pane is in neither.
    if (pNewBar == NULL) return FALSE;
    CRect rect;
    GetWindowRect(rect);
    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame != NULL) {
        if (pNewBar->GetParent() != pMiniFrame) pNewBar->SetParent(pMiniFrame);
        pMiniFrame->ScreenToClient(rect);
        pNewBar->CWnd::SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        pMiniFrame->ReplaceControlBar(this, pNewBar);
        CSPMiniFrameWnd::RegisterBarInGlobalMap(pNewBar, TRUE);
        return TRUE;
    }
    CSPSlider* pSlider = GetDefaultSlider();
    if (pSlider == NULL) return FALSE;
    CWnd* pParent = GetParent();
    if (pParent != NULL) pParent->ScreenToClient(rect);
    pNewBar->CWnd::SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (!pSlider->ReplaceControlBar(this, pNewBar)) return FALSE;
    pNewBar->m_hDefaultSlider = pSlider->GetSafeHwnd();
    return TRUE;
}

CSPBaseTabbedBar* CSPDockingControlBar::AttachToTabWnd(CSPDockingControlBar* pTarget, int nDockMethod,
                                                       BOOL bSetActive, CSPBaseTabbedBar** ppTabbedControlBar) {
    if (ppTabbedControlBar != NULL) *ppTabbedControlBar = NULL;
    // Both panes must allow tabs. A tabbed-bar target, or a target that is already a tab, reuses
    // that bar. Otherwise a new bar replaces the target in its region and holds it as the first
    // tab. Then this pane leaves its slider and any floating frame and is added. The bar is
    // returned, and also through ppTabbedControlBar.
    if (pTarget == NULL || pTarget == this || !CanBeTabbed() || !pTarget->CanBeTabbed()) return NULL;
    CSPBaseTabbedBar* pTabbedBar = DYNAMIC_DOWNCAST(CSPBaseTabbedBar, pTarget);
    if (pTabbedBar == NULL) pTabbedBar = pTarget->GetParentTabbedBar();
    if (pTabbedBar == NULL) {
        // The target makes a tabbed bar that takes its place and holds it
        // as the first tab.
        pTarget->StoreRecentDockInfo();
        pTabbedBar = pTarget->CreateTabbedControlBar();
        if (pTabbedBar == NULL) return NULL;
        const BOOL bInMiniFrame = pTarget->GetParentMiniFrame(TRUE) != NULL;
        // A docked target's new bar joins the frame's bar list before it replaces the target; on
        // failure, that is undone and the bar is destroyed.
        if (!bInMiniFrame) FrameInsertControlBar(pTabbedBar, pTarget, TRUE);
        if (!pTarget->ReplaceInRegion(pTabbedBar)) {
            if (!bInMiniFrame) FrameRemoveControlBar(pTabbedBar, FALSE, FALSE, FALSE);
            pTabbedBar->DestroyWindow();
            return NULL;
        }
        pTabbedBar->EnableDocking(pTarget->GetEnabledAlignment());
        pTabbedBar->SetCurrentAlignment(pTarget->GetCurrentAlignment());
        // The target is no longer in the region: leaving it takes nothing
        // else along.
        pTarget->m_hDefaultSlider = NULL;
        pTarget->UnDockControlBar(TRUE);
        if (bInMiniFrame) pTarget->GetParentMiniFrame(TRUE)->RemoveControlBar(pTarget, FALSE, FALSE);
        pTabbedBar->AddTab(pTarget, TRUE, TRUE, TRUE);
        pTarget->ShowCaption(FALSE);
        pTabbedBar->ShowWindow(SW_SHOW);
    }
    ShowCaption(FALSE);
    CSPBaseControlBar* pDockBar = pTabbedBar;
    OnBeforeDock(&pDockBar, NULL, nDockMethod);
    OnBeforeChangeParent(pTabbedBar->GetTabWnd(), FALSE);
    // A floating pane's frame goes when it is left empty.
    CSPMiniFrameWnd* pOldFrame = GetParentMiniFrame(TRUE);
    if (pOldFrame != NULL) pOldFrame->RemoveControlBar(this, FALSE, FALSE);
    pTabbedBar->AddTab(this, TRUE, bSetActive, TRUE);
    ShowWindow(SW_SHOW);
    pTabbedBar->RecalcLayout();
    pTabbedBar->AdjustDockingLayout(NULL);
    if (ppTabbedControlBar != NULL) *ppTabbedControlBar = pTabbedBar;
    return pTabbedBar;
}

void CSPDockingControlBar::StoreRecentTabRelatedInfo() {
    CSPBaseTabbedBar* pTabbedBar = GetParentTabbedBar();
    // Records where the tabbed bar holding this pane sits, so the pane can come back there. In a
    // multi-pane frame, that is the frame handle, container node and frame rectangle; otherwise
    // the slider, side and container node.
    if (pTabbedBar == NULL) return;
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, pTabbedBar->GetParentMiniFrame(TRUE));
    if (pMulti != NULL) {
        BOOL bLeft = FALSE;
        CSPBarContainer* pNode = pMulti->GetContainerManager().FindContainer(pTabbedBar, bLeft);
        m_recentDockInfo.m_hRecentMiniFrame = pMulti->GetSafeHwnd();
        m_recentDockInfo.m_recentMiniFrameInfo.StoreDockInfo(pNode, this, pTabbedBar);
        pMulti->GetWindowRect(m_recentDockInfo.m_rectRecentFloatingRect);
        return;
    }
    CSPSlider* pSlider = pTabbedBar->GetDefaultSlider();
    if (pSlider == NULL || pSlider->GetContainerManager() == NULL) return;
    BOOL bLeft = FALSE;
    CSPBarContainer* pNode = pSlider->GetContainerManager()->FindContainer(pTabbedBar, bLeft);
    m_recentDockInfo.m_hRecentDefaultSlider = pSlider->GetSafeHwnd();
    m_recentDockInfo.m_dwRecentAlignmentToFrame = pSlider->GetCurrentAlignment();
    m_recentDockInfo.m_recentSliderInfo.StoreDockInfo(pNode, this, pTabbedBar);
}

// --- auto-hide -----------------------------------------------------------------------------------

BOOL CSPDockingControlBar::IsVisible() const {
    // In auto-hide mode, the pane counts as visible only with hide-in-auto-hide set and a visible
    // strip.
    if (m_bAutoHideMode) {
        if (!IsHideInAutoHideMode()) return FALSE;
        return m_pAutoHideBar->GetSafeHwnd() != NULL && m_pAutoHideBar->IsVisible();
    }
    return CSPControlBar::IsVisible();
}

CSPAutoHideToolBar* CSPDockingControlBar::SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                          CSPAutoHideToolBar* pCurrAutoHideBar, BOOL bUseTimer) {
    // bMode FALSE undoes auto-hide for the pane's whole strip row, or its strip, and returns NULL.
    if (!bMode) {
        if (!m_bAutoHideMode) return NULL;
        // The whole group on the side goes back: the first pane docks,
        // the rest join it as tabs.
        CSPAutoHideDockBar* pDockBar =
            m_pAutoHideBar != NULL ? DYNAMIC_DOWNCAST(CSPAutoHideDockBar, m_pAutoHideBar->GetParentDockBar()) : NULL;
        if (pDockBar != NULL)
            pDockBar->SyncToolbarsInRow(m_pAutoHideBar);
        else if (m_pAutoHideBar != NULL)
            m_pAutoHideBar->UnSetAutoHideModeAll(NULL);
        else
            UnSetAutoHideMode(NULL);
        return NULL;
    }
    // An auto-hidden pane just returns its strip. Only single sides are accepted.
    if (m_bAutoHideMode) return m_pAutoHideBar;
    dwAlignment &= CBRS_ALIGN_ANY;
    CFrameWnd* pDockSite = GetDockSite();
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(pDockSite);
    if (pDockManager == NULL || (dwAlignment != CBRS_ALIGN_LEFT && dwAlignment != CBRS_ALIGN_RIGHT &&
                                 dwAlignment != CBRS_ALIGN_TOP && dwAlignment != CBRS_ALIGN_BOTTOM))
        return NULL;
    // The flag is set before the pane undocks and gets its own slider, and cleared again on each
    // failure, after which DockControlBar puts the pane back.
    m_bAutoHideMode = TRUE;
    CRect rectOld;
    GetWindowRect(rectOld);
    pDockSite->ScreenToClient(rectOld);
    StoreRecentDockInfo();
    UnDockControlBar(FALSE);

    CSPSlider* pSlider = CreateDefaultSlider(dwAlignment, pDockSite, NULL);
    if (pSlider == NULL) {
        m_bAutoHideMode = FALSE;
        DockControlBar(NULL, NULL, SP_DM_SHOW);
        return NULL;
    }
    m_hDefaultSlider = pSlider->GetSafeHwnd();
    pSlider->SetAutoHideMode(TRUE);
    pSlider->AddControlBar(this);
    SetCurrentAlignment(dwAlignment);
    pSlider->SetCurrentAlignment(dwAlignment);

    CSPAutoHideToolBar* pToolBar = pDockManager->AutoHideBar(this, pCurrAutoHideBar);
    if (pToolBar == NULL) {
        // The side has no strip for the button: the pane stays docked.
        m_bAutoHideMode = FALSE;
        m_hDefaultSlider = NULL;
        pSlider->GetContainerManager()->RemoveControlBar(this);
        pSlider->DestroyWindow();
        DockControlBar(NULL, NULL, SP_DM_SHOW);
        return NULL;
    }
    // A visible pane is repainted where it now stands and the dock site where it was; a hidden one
    // is shown so it can slide.
    if ((GetStyle() & WS_VISIBLE) != 0) {
        pSlider->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        pDockSite->RedrawWindow(rectOld, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        ShowWindow(SW_SHOW);
    }
    // With the timer, the pane stays out until the check timer slides it in; without it, the pane
    // slides in at once.
    if (bUseTimer)
        m_nAutoHideTimer = (UINT)SetTimer(nTimerCheck, m_nTimeOutBeforeAutoHide, NULL);
    else
        Slide(FALSE, FALSE);
    return pToolBar;
}

void CSPDockingControlBar::UnSetAutoHideMode(CSPDockingControlBar* pFirstBarInGroup) {
    // Stops timers and slides, drops the strip button and the pane's own slider, then docks back.
    if (!m_bAutoHideMode) return;
    m_bAutoHideMode = FALSE;
    KillTimer(nTimerCheck);
    m_nAutoHideTimer = 0;
    if (m_nSlideTimer != 0) KillTimer(m_nSlideTimer);
    m_nSlideTimer = 0;
    m_bIsSliding = FALSE;
    CSPAutoHideToolBar* pToolBar = m_pAutoHideBar;
    // bActive is TRUE when the strip is gone or its recent row index is not 0.
    const BOOL bActive = pToolBar->GetSafeHwnd() != NULL ? pToolBar->GetRecentRowIndex() != 0 : TRUE;
    m_pAutoHideBar = NULL;
    m_pAutoHideButton = NULL;
    // The toolbar may destroy itself with its last button.
    if (pToolBar->GetSafeHwnd() != NULL) pToolBar->RemoveAutoHideButton(this);

    CSPSlider* pSlider = GetDefaultSlider();
    m_hDefaultSlider = NULL;
    if (pSlider != NULL) {
        CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
        if (pDockManager != NULL) pDockManager->RemoveControlBar(pSlider, FALSE, FALSE, TRUE);
        if (pSlider->GetContainerManager() != NULL) pSlider->GetContainerManager()->RemoveControlBar(this);
        pSlider->DestroyWindow();
    }
    // Back as it was before it was pinned away.
    CWnd::SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The pane goes back to its recent place, unless a different live pane leads the group, in
    // which case it joins that pane as a tab.
    if (pFirstBarInGroup == NULL || pFirstBarInGroup == this || !::IsWindow(pFirstBarInGroup->GetSafeHwnd())) {
        // If docking fails, nothing more is done.
        if (!DockControlBar(NULL, NULL, SP_DM_SHOW)) return;
    } else {
        AttachToTabWnd(pFirstBarInGroup, SP_DM_SHOW, bActive);
    }
    ShowControlBar(TRUE, FALSE, bActive);
    AdjustDockingLayout(NULL);
    // The pane and what it holds were last painted slid in, or not at all:
    // all of it is painted again where it now stands.
    if (GetSafeHwnd() != NULL && IsWindowVisible())
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSPDockingControlBar::GetSlideRects(CRect& rectPane, CRect& rectSlider) const {
    // Both rectangles are in dock-site client coordinates; the slider rectangle stays empty when
    // there is no slider.
    CFrameWnd* pDockSite = GetDockSite();
    GetWindowRect(rectPane);
    pDockSite->ScreenToClient(rectPane);
    rectSlider.SetRectEmpty();
    CSPSlider* pSlider = GetDefaultSlider();
    if (pSlider != NULL) {
        pSlider->GetWindowRect(rectSlider);
        pDockSite->ScreenToClient(rectSlider);
    }
}

CRect CSPDockingControlBar::GetAutoHideDockBarRect() const {
    // The rectangle of the dock bar holding the strip, or empty when there is none. OnSlide and
    // CheckStopSlideCondition measure against it.
    CRect rect(0, 0, 0, 0);
    CSPDockBar* pDockBar = m_pAutoHideBar != NULL ? m_pAutoHideBar->GetParentDockBar() : NULL;
    if (pDockBar->GetSafeHwnd() == NULL) return rect;
    pDockBar->GetWindowRect(rect);
    GetDockSite()->ScreenToClient(rect);
    return rect;
}

void CSPDockingControlBar::Slide(BOOL bSlideOut, BOOL bUseTimer) {
    // Any running slide and the check timer are stopped first, so only the new slide drives the
    // pane.
    if (!m_bAutoHideMode) return;
    if (m_nSlideTimer != 0) KillTimer(m_nSlideTimer);
    m_nSlideTimer = 0;
    KillTimer(nTimerCheck);
    m_nAutoHideTimer = 0;
    CSPSlider* pSlider = GetDefaultSlider();
    CRect rectWnd;
    GetWindowRect(rectWnd);
    const BOOL bHorz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
    // Without animation, or for an immediate slide, one step covers the whole width or height.
    if (!bUseTimer || m_bDisableAnimation) m_nSlideStep = bHorz ? rectWnd.Height() : rectWnd.Width();
    // An immediate slide-in records the rectangle in m_rectRestored, makes one full step and hides
    // the pane and slider at once.
    if (!bUseTimer) {
        GetDockSite()->ScreenToClient(rectWnd);
        m_rectRestored = rectWnd;
        OnSlide(FALSE);
        ShowWindow(SW_HIDE);
        if (pSlider != NULL) pSlider->ShowWindow(SW_HIDE);
        m_bIsSliding = FALSE;
        return;
    }
    CSPDockManager* pDockManager = CSPDockingUtils::GetDockManager(GetDockSite());
    // Sliding out first hides other auto-hidden panes and lines the slider up with the strip, then
    // shows both without activating them.
    if (bSlideOut) {
        if (pDockManager != NULL) {
            pDockManager->HideAutoHideBars(this, FALSE);
            if (pSlider != NULL) pDockManager->AlignAutoHideBar(pSlider, FALSE);
        }
        ShowWindow(SW_SHOWNOACTIVATE);
        if (pSlider != NULL) pSlider->ShowWindow(SW_SHOWNOACTIVATE);
    }
    BringWindowToTop();
    if (pSlider != NULL) pSlider->BringWindowToTop();
    m_bIsHiding = !bSlideOut;
    m_nSlideTimer = (UINT)SetTimer(bSlideOut ? nTimerSlideOut : nTimerSlideIn, m_nSlideDefaultTimeOut, NULL);
    if (!m_bDisableAnimation) {
        int nDistance = 0;
        if (m_nSlideMode == 1) {
            CRect rectPane, rectSlider;
            GetSlideRects(rectPane, rectSlider);
            nDistance = bHorz ? rectPane.Height() : rectPane.Width();
        } else if (m_nSlideMode == 2) {
            if (!bSlideOut && m_nSlideStepCount == 0) {
                CRect rectPane, rectSlider;
                GetSlideRects(rectPane, rectSlider);
                // Mode 2 records the full size when a slide-in starts from rest; OnSlide and
                // CheckStopSlideCondition use it as the maximum.
                m_rectRestored = rectPane;
            }
            nDistance = bHorz ? m_rectRestored.Height() : m_rectRestored.Width();
        }
        const int nSteps = max(1, m_nSlideSteps);
        // The step is the distance divided by the step count, at least 1. Example: a 240-wide left
        // pane with 12 steps moves 20 pixels per tick.
        m_nSlideStep = nDistance / nSteps >= 1 ? nDistance / nSteps : 1;
    }
    m_bIsSliding = TRUE;
    m_nSlideStepCount = 0;
}

void CSPDockingControlBar::OnSlide(BOOL bSlideOut) {
    CSPSlider* pSlider = GetDefaultSlider();
    // The pane moves only while it is in auto-hide mode or still has a slider.
    if (!m_bAutoHideMode && pSlider == NULL) return;
    m_nSlideStepCount++;
    CRect rectPane, rectSlider;
    GetSlideRects(rectPane, rectSlider);
    const DWORD dwAlignment = GetCurrentAlignment();
    const int d = m_nSlideStep;
    if (m_nSlideMode == 2) {
        // The pane grows out of the edge or shrinks into it, the slider at
        // its inner edge.
        const int nSign = bSlideOut ? 1 : -1;
        // The size is kept between 0 and the recorded full size. Example: left side, full width
        // 240, step 20: sliding out takes a 100-wide pane to 120, and a 230-wide one stops at 240.
        const int nMax = (dwAlignment & CBRS_ORIENT_HORZ) != 0 ? m_rectRestored.Height() : m_rectRestored.Width();
        switch (dwAlignment) {
        case CBRS_ALIGN_LEFT:
            rectPane.right = rectPane.left + max(0, min(nMax, rectPane.Width() + nSign * d));
            rectSlider.OffsetRect(rectPane.right - rectSlider.left, 0);
            break;
        case CBRS_ALIGN_RIGHT:
            rectPane.left = rectPane.right - max(0, min(nMax, rectPane.Width() + nSign * d));
            rectSlider.OffsetRect(rectPane.left - rectSlider.right, 0);
            break;
        case CBRS_ALIGN_TOP:
            rectPane.bottom = rectPane.top + max(0, min(nMax, rectPane.Height() + nSign * d));
            rectSlider.OffsetRect(0, rectPane.bottom - rectSlider.top);
            break;
        case CBRS_ALIGN_BOTTOM:
            rectPane.top = rectPane.bottom - max(0, min(nMax, rectPane.Height() + nSign * d));
            rectSlider.OffsetRect(0, rectPane.top - rectSlider.bottom);
            break;
        default: break;
        }
    } else {
        // In the other mode, the pane and slider move one step together, towards the inside of the
        // frame when sliding out.
        CSize sizeOffset(0, 0);
        switch (dwAlignment) {
        case CBRS_ALIGN_LEFT: sizeOffset.cx = bSlideOut ? d : -d; break;
        case CBRS_ALIGN_RIGHT: sizeOffset.cx = bSlideOut ? -d : d; break;
        case CBRS_ALIGN_TOP: sizeOffset.cy = bSlideOut ? d : -d; break;
        case CBRS_ALIGN_BOTTOM: sizeOffset.cy = bSlideOut ? -d : d; break;
        default: break;
        }
        rectPane.OffsetRect(sizeOffset);
        rectSlider.OffsetRect(sizeOffset);
        if (bSlideOut) {
            // A slide out ends flush with the strip of buttons.
            const CRect rectBar = GetAutoHideDockBarRect();
            CSize sizeBack(0, 0);
            switch (dwAlignment) {
            case CBRS_ALIGN_LEFT: sizeBack.cx = -max(0, (int)(rectPane.left - rectBar.right)); break;
            case CBRS_ALIGN_RIGHT: sizeBack.cx = max(0, (int)(rectBar.left - rectPane.right)); break;
            case CBRS_ALIGN_TOP: sizeBack.cy = -max(0, (int)(rectPane.top - rectBar.bottom)); break;
            case CBRS_ALIGN_BOTTOM: sizeBack.cy = max(0, (int)(rectBar.top - rectPane.bottom)); break;
            default: break;
            }
            // Example, left side: with the strip's right edge at 24 and the pane's left edge at 30
            // after the step, both move back 6, to 24.
            if (!rectBar.IsRectEmpty()) {
                rectPane.OffsetRect(sizeBack);
                rectSlider.OffsetRect(sizeBack);
            }
        }
    }
    CWnd::SetWindowPos(NULL, rectPane.left, rectPane.top, rectPane.Width(), rectPane.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    if (pSlider != NULL)
        pSlider->CWnd::SetWindowPos(NULL, rectSlider.left, rectSlider.top, rectSlider.Width(), rectSlider.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CSPDockingControlBar::CheckStopSlideCondition(BOOL bDirection) {
    // bDirection TRUE means sliding out. Mode 2 stops at full size, or below 1 pixel when sliding
    // in. The other mode stops when the pane's edge reaches the strip's edge going out, or passes
    // behind it going in. Example, left side with the strip's right edge at 24: sliding in stops
    // once the pane's right edge is at 24 or less.
    if (!m_bAutoHideMode) return TRUE;
    CRect rectPane, rectSlider;
    GetSlideRects(rectPane, rectSlider);
    const CRect rectBar = GetAutoHideDockBarRect();
    if (m_nSlideMode == 2) {
        const BOOL bHorz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
        const int nExtent = bHorz ? rectPane.Height() : rectPane.Width();
        const int nFull = bHorz ? m_rectRestored.Height() : m_rectRestored.Width();
        return bDirection ? nExtent >= nFull : nExtent < 1;
    }
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_BOTTOM: return bDirection ? rectPane.bottom <= rectBar.top : rectPane.top >= rectBar.top;
    case CBRS_ALIGN_TOP: return bDirection ? rectPane.top >= rectBar.bottom : rectPane.bottom <= rectBar.bottom;
    case CBRS_ALIGN_LEFT: return bDirection ? rectPane.left >= rectBar.right : rectPane.right <= rectBar.right;
    case CBRS_ALIGN_RIGHT: return bDirection ? rectPane.right <= rectBar.left : rectPane.left >= rectBar.left;
    default: return TRUE;
    }
}

BOOL CSPDockingControlBar::CheckAutoHideCondition() {
    // The pane stays out while it is active, kept shown or showing a tooltip. It also stays out
    // while the pointer is on the pane, its slider, a descendant of either, or its strip button.
    // Otherwise it starts sliding in and returns TRUE, which stops the check timer.
    if (m_bActive || m_bKeepShown || !m_bAutoHideMode) return FALSE;
    if (m_wndToolTip.GetSafeHwnd() != NULL && m_wndToolTip.IsWindowVisible()) return FALSE;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    CSPSlider* pSlider = GetDefaultSlider();
    CWnd* pUnder = CWnd::WindowFromPoint(pt);
    CRect rectPane, rectSlider;
    GetWindowRect(rectPane);
    if (pSlider != NULL) pSlider->GetWindowRect(rectSlider);
    CRect rectUnion;
    rectUnion.UnionRect(rectPane, rectSlider);
    if (pUnder != NULL &&
        (pUnder == this || IsChild(pUnder) || (pSlider != NULL && (pUnder == pSlider || pSlider->IsChild(pUnder)))) &&
        rectUnion.PtInRect(pt))
        return FALSE;
    if (m_pAutoHideButton != NULL && m_pAutoHideBar->GetSafeHwnd() != NULL) {
        CRect rectButton = m_pAutoHideButton->GetRect();
        m_pAutoHideBar->ClientToScreen(rectButton);
        if (rectButton.PtInRect(pt)) return FALSE;
    }
    Slide(FALSE, TRUE);
    return TRUE;
}

void CSPDockingControlBar::OnTimer(UINT_PTR nIDEvent) {
    // Each slide tick moves one step. When the stop condition holds, the timer ends. A pane that
    // slid out is repainted and starts the check timer; one that slid in is hidden with its
    // slider. Other timer IDs go to the base class.
    switch (nIDEvent) {
    case nTimerSlideIn:
    case nTimerSlideOut: {
        const BOOL bOut = nIDEvent != nTimerSlideIn;
        m_bIsHiding = !bOut;
        OnSlide(bOut);
        if (CheckStopSlideCondition(bOut)) {
            KillTimer(nIDEvent);
            m_bIsSliding = FALSE;
            m_nSlideTimer = 0;
            m_nSlideStepCount = 0;
            CSPSlider* pSlider = GetDefaultSlider();
            if (bOut) {
                RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
                if (pSlider != NULL) pSlider->RedrawWindow(NULL, NULL, RDW_INVALIDATE);
                m_nAutoHideTimer = (UINT)SetTimer(nTimerCheck, m_nTimeOutBeforeAutoHide, NULL);
            } else {
                ShowWindow(SW_HIDE);
                if (pSlider != NULL) pSlider->ShowWindow(SW_HIDE);
            }
        }
        return;
    }
    case nTimerCheck:
        if (CheckAutoHideCondition()) {
            KillTimer(nTimerCheck);
            m_nAutoHideTimer = 0;
        }
        return;
    default:
        CSPControlBar::OnTimer(nIDEvent);
    }
}

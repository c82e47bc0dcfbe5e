/*
 * Shows a set of page windows as a vertical stack of buttons, with the active page's area between
 * them. The buttons up to and including the active one stand at the top and the rest stand at the
 * bottom. RecalcLayout computes each tab's m_rect and the shared m_rectWndArea, which OnPaint,
 * DrawTabButton, hit-testing and SetActiveTab then read; every setter here reruns it. SetActiveTab
 * hides the old page, may run SlideTo to move the buttons in between, then lays out again and
 * shows the new page. Detachable pages can be inserted inside a docking wrapper made by
 * CreateWrapper, and GetTabWndNoWrapper sees through it. The up and down buttons forward to the
 * owner bar's OnScroll, and a detachable page button released over another outlook bar docks its
 * page there.
 */
#include "SPOutlookWnd.h"
#include "afxsyscalls.h"

#include <algorithm>
#include <cstdlib>

#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPOutlookBar.h"
#include "SPOutlookBarPane.h"
#include "SPVisualManager.h"

IMPLEMENT_DYNCREATE(CSPOutlookWnd, CSPBaseTabWnd)

BOOL CSPOutlookWnd::s_bEnableAnimation = FALSE;

// OnCommand is a virtual override of CWnd and needs no entry here; the scroll buttons' clicks
// reach it through WM_COMMAND.
BEGIN_MESSAGE_MAP(CSPOutlookWnd, CSPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSPOutlookWnd::CSPOutlookWnd()
    : m_rectWndArea(0, 0, 0, 0),
      m_nBorderSize(0),
      m_bScrollButtons(FALSE),
      m_nLastSlideStep(0),
      m_pWrapperRTC(NULL),
      m_bWrapWindows(FALSE) {}

CSPOutlookWnd::~CSPOutlookWnd() {}

BOOL CSPOutlookWnd::Create(const CRect& rect, CWnd* pParentWnd, UINT nID) {
    // WS_CLIPCHILDREN keeps the button painting in OnPaint off the page windows; SlideTo drops it
    // for the length of a slide so that it can draw over the shrinking old page.
    if (!CWnd::Create(NULL, _T(""), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd, nID))
        return FALSE;
    // Computes the button height that RecalcLayout and OnPaint read through GetTabsHeight.
    RecalcTabHeight();
    // A page opens when the mouse is released over its button.
    m_bActivateOnBtnUp = TRUE;
    // Tab swapping is turned off; a page button dragged out of the window is handled by
    // OnLButtonUp instead.
    m_bEnableTabSwap = FALSE;
    return TRUE;
}

int CSPOutlookWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPBaseTabWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The arrow glyphs used by SetStdImage below come from this image set, so it is set up first.
    CSPMenuImages::Initialize();
    // Both scroll buttons get the same setup from this small table and differ only in their glyph.
    struct {
        CSPButton& btn;
        int nGlyph;
    } buttons[] = {{m_btnUp, CSPMenuImages::IdArowUpLarge}, {m_btnDown, CSPMenuImages::IdArowDownLarge}};
    for (auto& b : buttons) {
        // Both buttons share nButtonId and are created without WS_VISIBLE; OnCommand tells them
        // apart by window handle, and EnableScrollButtons shows them. If either creation fails,
        // the whole window creation fails with -1.
        if (!b.btn.Create(_T(""), WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, nButtonId)) return -1;
        b.btn.SetStdImage(b.nGlyph);
        // Holding a button down repeats its command, so the owner bar keeps scrolling while it is
        // pressed.
        b.btn.SetAutoRepeatMode(100);
    }
    // Outside a frame there is no docking, so nothing to wrap pages for.
    if (SPGetParentFrame(this) == NULL) m_bWrapWindows = FALSE;
    return 0;
}

void CSPOutlookWnd::SetBorderSize(int nBorderSize) {
    // Negative sizes clamp to 0: SetBorderSize(-3) stores 0, and RecalcLayout then insets the page
    // area by only the one-pixel frame.
    m_nBorderSize = std::max<int>(0, nBorderSize);
    // Before the window exists the value is only stored; the next layout applies it.
    if (GetSafeHwnd() != NULL) RecalcLayout();
}

void CSPOutlookWnd::SetLocation(Location location) {
    // RecalcLayout shows a button for a single visible page only when the location is
    // LOCATION_BOTTOM.
    m_location = location;
    if (GetSafeHwnd() != NULL) RecalcLayout();
}

void CSPOutlookWnd::EnableScrollButtons(BOOL bEnable, BOOL bIsUp, BOOL bIsDown) {
    // Compared before the store so that layout reruns only when the buttons turn on or off;
    // enabling or disabling one of them changes no geometry.
    const BOOL bChanged = bEnable != m_bScrollButtons;
    m_bScrollButtons = bEnable;
    struct {
        CSPButton& btn;
        BOOL bEnabled;
        int nGlyph;
    } buttons[] = {{m_btnUp, bIsUp, CSPMenuImages::IdArowUpLarge}, {m_btnDown, bIsDown, CSPMenuImages::IdArowDownLarge}};
    for (auto& b : buttons) {
        // Before OnCreate has made the buttons there is nothing to update.
        if (b.btn.GetSafeHwnd() == NULL) continue;
        if (bEnable) {
            b.btn.ShowWindow(SW_SHOWNOACTIVATE);
            b.btn.EnableWindow(b.bEnabled);
            // The disabled look is the grey glyph.
            b.btn.SetStdImage(b.nGlyph, b.bEnabled ? 0 : b.nGlyph);
        } else {
            b.btn.ShowWindow(SW_HIDE);
        }
        // Repainted at once, so the new enabled or disabled look shows without waiting for a
        // layout.
        b.btn.RedrawWindow();
    }
    // Only layout positions the buttons, and only while m_bScrollButtons is set.
    if (bChanged && GetSafeHwnd() != NULL) RecalcLayout();
}

// NULL when there is no parent or it is not an outlook bar; every caller here checks for it.
CSPOutlookBar* CSPOutlookWnd::GetOwnerBar() const { return DYNAMIC_DOWNCAST(CSPOutlookBar, GetParent()); }

// --- pages and their wrappers -------------------------------------------------------------

CWnd* CSPOutlookWnd::GetTabWndNoWrapper(int iTab) const {
    CWnd* pWnd = GetTabWnd(iTab);
    CSPDockingCBWrapper* pWrapper = DYNAMIC_DOWNCAST(CSPDockingCBWrapper, pWnd);
    // A wrapper made by CreateWrapper is looked through to the page it holds; a wrapper holding
    // nothing, and any other window, is returned as it is.
    return pWrapper != NULL && pWrapper->GetWrappedWnd() != NULL ? pWrapper->GetWrappedWnd() : pWnd;
}

CSPOutlookBarPane* CSPOutlookWnd::GetTabPage(int iTab) const {
    // NULL for pages that are not outlook bar panes, including wrapped windows of other kinds.
    return DYNAMIC_DOWNCAST(CSPOutlookBarPane, GetTabWndNoWrapper(iTab));
}

void CSPOutlookWnd::InsertTab(CWnd* pNewWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId, BOOL bDetachable) {
    // A NULL window, one not yet created, or one whose control ID is -1 is not inserted, and
    // nothing is reported.
    if (pNewWnd == NULL || pNewWnd->GetSafeHwnd() == NULL || pNewWnd->GetDlgCtrlID() == -1) return;
    CWnd* pTabWnd = pNewWnd;
    // Wrapping applies only to detachable pages while m_bWrapWindows is on, and never to windows
    // that already are docking control bars.
    if (bDetachable && m_bWrapWindows && !pNewWnd->IsKindOf(RUNTIME_CLASS(CSPDockingControlBar)))
        pTabWnd = CreateWrapper(pNewWnd, lpszTabLabel);
    // The base stores the wrapper, if any, as the tab's window, so layout and show/hide act on the
    // wrapper while GetTabWndNoWrapper still reaches the page.
    CSPBaseTabWnd::InsertTab(pTabWnd, lpszTabLabel, nInsertAt, uiImageId, bDetachable);
}

CWnd* CSPOutlookWnd::CreateWrapper(CWnd* pWnd, LPCTSTR lpszLabel) {
    CRuntimeClass* pRTC = m_pWrapperRTC;
    // A wrapper class set in m_pWrapperRTC is used only if it derives from CSPDockingCBWrapper;
    // when it is unset or does not, CSPDockingCBWrapper itself is made.
    if (pRTC == NULL || !pRTC->IsDerivedFrom(RUNTIME_CLASS(CSPDockingCBWrapper))) pRTC = RUNTIME_CLASS(CSPDockingCBWrapper);
    CSPDockingCBWrapper* pWrapper = (CSPDockingCBWrapper*)pRTC->CreateObject();
    // When the class cannot be created the page is inserted unwrapped, the same outcome as a
    // failed wrapper window below.
    if (pWrapper == NULL) return pWnd;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, pWnd);
    // A wrapped control bar passes on its alignment bits, so the wrapper can dock on the sides the
    // bar allows.
    if (pBar != NULL) dwStyle |= pBar->GetControlBarStyle() & CBRS_ALIGN_ANY;
    CRect rect;
    // Only the page's size is used: the wrapper is created at the origin and RecalcLayout moves it
    // into the page area.
    pWnd->GetWindowRect(rect);
    // The wrapper lives as long as its window, from before its creation:
    // a refused one has deleted itself (PostNcDestroy).
    pWrapper->SetAutoDelete(TRUE);
    // Never floated on its own: the wrapper goes where its tab goes.
    if (!pWrapper->Create(lpszLabel != NULL ? lpszLabel : _T(""), this, CRect(CPoint(0, 0), rect.Size()), FALSE,
                          pWnd->GetDlgCtrlID(), dwStyle, 0, 0))
        return pWnd;
    // From here on GetTabWndNoWrapper returns pWnd for this tab.
    pWrapper->SetWrappedWnd(pWnd);
    CSPControlBar* pControlBar = DYNAMIC_DOWNCAST(CSPControlBar, pWnd);
    // The wrapper takes over the page's recent docking positions, so a later docking starts from
    // the page's own history.
    if (pControlBar != NULL) pWrapper->m_recentDockInfo.CopyFrom(FALSE, pControlBar->m_recentDockInfo);
    return pWrapper;
}

// --- layout -----------------------------------------------------------------------------

int CSPOutlookWnd::VisibleTabsAfter(int iTab) const {
    // Counts visible tabs strictly after iTab. With five tabs, tab 3 hidden and iTab 1, tabs 2 and
    // 4 count, giving 2; the last index gives 0.
    int n = 0;
    for (int i = iTab + 1; i < m_iTabsNum; i++)
        if (Tab(i)->m_bVisible) n++;
    return n;
}

void CSPOutlookWnd::RecalcLayout() {
    // Nothing to lay out until the window exists; the setters call in here before creation too.
    if (GetSafeHwnd() == NULL) return;
    // WM_CANCELMODE goes to both scroll buttons so that any press on them ends before they move.
    for (CSPButton* pBtn : {&m_btnUp, &m_btnDown})
        if (pBtn->GetSafeHwnd() != NULL) pBtn->SendMessage(WM_CANCELMODE);

    CRect rectClient;
    GetClientRect(rectClient);
    m_rectWndArea = rectClient;
    // The page area is inset by the border plus one pixel for the frame OnPaint draws: a 200x400
    // client with border 2 gives (3,3)-(197,397).
    m_rectWndArea.DeflateRect(m_nBorderSize + 1, m_nBorderSize + 1);

    const int nVisible = GetVisibleTabsNum();
    // Without buttons a single page fills the whole area; LOCATION_BOTTOM keeps a button even
    // then.
    const BOOL bButtons = nVisible > 1 || m_location == LOCATION_BOTTOM;
    const int nHeight = GetTabsHeight();
    // All rects start empty, so hidden tabs, and every tab when no buttons are shown, keep empty
    // rects that DrawTabButton and GetTabArea skip.
    for (int i = 0; i < m_iTabsNum; i++) Tab(i)->m_rect.SetRectEmpty();

    if (bButtons) {
        m_rectWndArea.DeflateRect(0, 1);
        int y = m_rectWndArea.top;
        // With no valid active tab every visible button stacks at the top and the page area is
        // left at the bottom.
        const int iActive = IsValid(m_iActiveTab) ? m_iActiveTab : m_iTabsNum - 1;
        for (int i = 0; i <= iActive; i++) {
            if (!Tab(i)->m_bVisible) continue;
            // Buttons reach one pixel past the area's right edge, over the frame column OnPaint
            // draws.
            Tab(i)->m_rect = CRect(m_rectWndArea.left, y, m_rectWndArea.right + 1, y + nHeight);
            y += nHeight;
        }
        // The page area starts right under the active button.
        m_rectWndArea.top = y;
        // The lower buttons stack up from the bottom. With area bottom 396, height 20 and two
        // visible tabs after the active one, yBottom is 357, the area ends at 356, and the buttons
        // fill 357-377 and 377-397.
        int yBottom = m_rectWndArea.bottom - VisibleTabsAfter(iActive) * nHeight + 1;
        m_rectWndArea.bottom = yBottom - 1;
        for (int i = iActive + 1; i < m_iTabsNum; i++) {
            if (!Tab(i)->m_bVisible) continue;
            Tab(i)->m_rect = CRect(m_rectWndArea.left, yBottom, m_rectWndArea.right + 1, yBottom + nHeight);
            yBottom += nHeight;
        }

        // Scroll buttons are placed only when enabled and a page is active; otherwise they are not
        // moved.
        if (m_bScrollButtons && IsValid(m_iActiveTab)) {
            // Up on the active page's button, down on the next visible one's.
            int iNext = m_iActiveTab + 1;
            while (iNext < m_iTabsNum && !Tab(iNext)->m_bVisible) iNext++;
            const CRect& rectActive = Tab(m_iActiveTab)->m_rect;
            // Each scroll button is a square of the button height at the right end of a page
            // button.
            m_btnUp.SetWindowPos(NULL, rectActive.right - nHeight, rectActive.top, nHeight, nHeight,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
            // The next visible tab, if any, has its button below the page area, and that button
            // carries the down arrow.
            if (iNext < m_iTabsNum) {
                const CRect& rectNext = Tab(iNext)->m_rect;
                m_btnDown.SetWindowPos(NULL, rectNext.right - nHeight, rectNext.top, nHeight, nHeight,
                                       SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                // The last page is active: the down button takes the area's
                // bottom-right corner.
                m_rectWndArea.bottom -= nHeight;
                m_btnDown.SetWindowPos(NULL, m_rectWndArea.right + 1 - nHeight, m_rectWndArea.bottom, nHeight,
                                       nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    // With more buttons than room the area collapses to zero height rather than inverting.
    if (m_rectWndArea.bottom < m_rectWndArea.top) m_rectWndArea.bottom = m_rectWndArea.top;

    // Every page window gets the same rectangle, so whichever one SetActiveTab shows already fits;
    // panes also get the area width through SetAvailableWidth.
    for (int i = 0; i < m_iTabsNum; i++) {
        CWnd* pWnd = Tab(i)->m_pWnd;
        if (pWnd->GetSafeHwnd() == NULL) continue;
        pWnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(), m_rectWndArea.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        if (CSPOutlookBarPane* pPane = GetTabPage(i)) pPane->SetAvailableWidth(m_rectWndArea.Width());
    }

    if (nVisible > 0) {
        // The window shows itself again once a page is visible, but not while its parent is
        // hidden; with no visible page it hides.
        if (!IsWindowVisible() && (GetParent() == NULL || GetParent()->IsWindowVisible())) ShowWindow(SW_SHOWNOACTIVATE);
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else {
        ShowWindow(SW_HIDE);
    }
    for (CSPButton* pBtn : {&m_btnUp, &m_btnDown})
        if (pBtn->GetSafeHwnd() != NULL) pBtn->RedrawWindow();
    // The parent's frame is invalidated too (RDW_FRAME), so its non-client parts repaint with the
    // new layout.
    if (GetParent() != NULL) GetParent()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
}

void CSPOutlookWnd::OnSize(UINT nType, int cx, int cy) {
    CSPBaseTabWnd::OnSize(nType, cx, cy);
    // Every resize recomputes the button rects and the page area.
    RecalcLayout();
}

void CSPOutlookWnd::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const {
    // Both results start empty; a run with no tab rects stays empty.
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    BOOL bTop = TRUE;
    for (int i = 0; i < m_iTabsNum; i++) {
        const CRect& rect = Tab(i)->m_rect;
        if (rect.IsRectEmpty()) continue;
        // The top run is the unbroken chain of rects, each starting where the previous one ended;
        // the first gap closes it, and every later rect goes to the bottom run. Buttons at 3-23
        // and 23-43 are top, and one at 357 is bottom.
        if (bTop && (rectTabAreaTop.IsRectEmpty() || rect.top == rectTabAreaTop.bottom)) {
            rectTabAreaTop.UnionRect(rectTabAreaTop.IsRectEmpty() ? rect : rectTabAreaTop, rect);
            continue;
        }
        bTop = FALSE;
        rectTabAreaBottom.UnionRect(rectTabAreaBottom.IsRectEmpty() ? rect : rectTabAreaBottom, rect);
    }
    // Both rectangles are returned in screen coordinates.
    ClientToScreen(rectTabAreaTop);
    ClientToScreen(rectTabAreaBottom);
}

BOOL CSPOutlookWnd::IsPtInTabArea(CPoint point) const {
    CRect rectTop, rectBottom;
    GetTabArea(rectTop, rectBottom);
    // The point comes in client coordinates and is converted to match GetTabArea's screen rects.
    ClientToScreen(&point);
    return rectTop.PtInRect(point) || rectBottom.PtInRect(point);
}

CWnd* CSPOutlookWnd::FindTargetWnd(const CPoint& pt) {
    for (int i = 0; i < m_iTabsNum; i++)
        if (Tab(i)->m_bVisible && Tab(i)->m_rect.PtInRect(pt)) return NULL;
    return GetParent();
}

// --- activation ----------------------------------------------------------------------------

BOOL CSPOutlookWnd::SetActiveTab(int iTab) {
    // An invalid index fails; the tab already active succeeds without any work.
    if (!IsValid(iTab)) return FALSE;
    if (iTab == m_iActiveTab) return TRUE;
    // Sliding needs the class switch and a click on a button, meaning the hovered and the pressed
    // tab are the same one. Calls made by code, and switches with no old page or a hidden window,
    // happen at once.
    const BOOL bAnimate = s_bEnableAnimation && m_iHighlighted == m_iPressed && m_iHighlighted != -1 &&
                          IsValid(m_iActiveTab) && GetSafeHwnd() != NULL && IsWindowVisible();
    const int iOld = m_iActiveTab;
    CWnd* pWndOld = GetActiveWnd();
    CWnd* pWndNew = Tab(iTab)->m_pWnd;
    // A new page without a window fails before any state changes.
    if (pWndNew->GetSafeHwnd() == NULL) return FALSE;
    // Set before RecalcLayout so that layout stacks the new active button at the top.
    m_iActiveTab = iTab;
    m_nLastSlideStep = 0;

    // SlideTo runs while the tab rects still hold the old layout; RecalcLayout afterwards puts
    // everything in its final place.
    if (bAnimate && pWndOld->GetSafeHwnd() != NULL) {
        SlideTo(iOld, iTab, pWndOld);
        pWndOld->ShowWindow(SW_HIDE);
        RecalcLayout();
        pWndNew->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        pWndNew->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        // The old page is hidden before layout so it does not show under the new one.
        if (pWndOld->GetSafeHwnd() != NULL) pWndOld->ShowWindow(SW_HIDE);
        RecalcLayout();
        // wndTop with SWP_SHOWWINDOW brings the new page to the front and shows it without
        // activating it.
        pWndNew->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        // One pixel wider first, so that the page lays itself out again.
        pWndNew->SetWindowPos(NULL, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pWndNew->SetWindowPos(NULL, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    CSPOutlookBar* pBar = GetOwnerBar();
    // The bar's text follows the active page's label only when the bar asks for tab captions.
    if (pBar != NULL && pBar->GetTabCaptionFlag()) {
        pBar->SetWindowText(Tab(iTab)->m_strText);
        // A floating bar's caption is its frame's.
        CWnd* pFrame = pBar->IsDocked() || pBar->GetParent() == NULL ? (CWnd*)pBar : pBar->GetParent();
        pFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
    }
    // Repaints the buttons with their new active and highlighted states.
    RedrawWindow();

    // Focus moves only when another page was active before, so the first activation does not take
    // it. A view in a frame becomes that frame's active view; any other page gets focus only if it
    // is visible.
    if (iOld >= 0) {
        CView* pView = DYNAMIC_DOWNCAST(CView, pWndNew);
        CFrameWnd* pFrame = pView != NULL ? pView->GetParentFrame() : NULL;
        if (pFrame != NULL)
            pFrame->SetActiveView(pView);
        else if (pWndNew->IsWindowVisible())
            pWndNew->SetFocus();
    }
    return TRUE;
}

// The buttons between the old and the new page slide by 30 pixels a frame
// towards the old page's place while the old page shrinks; a strip behind
// them is filled so that they leave no trail.
void CSPOutlookWnd::SlideTo(int iOld, int iNew, CWnd* pWndOld) {
    // Called before layout, so both rects still hold the old positions.
    const BOOL bNewAbove = Tab(iNew)->m_rect.top < Tab(iOld)->m_rect.top;
    // A new page above the old one sends the buttons in between downwards (positive step); a new
    // page below sends them upwards.
    const int nStep = bNewAbove ? nSlideStep : -nSlideStep;
    // The signed step stays in m_nLastSlideStep; SetActiveTab resets it to 0 for each switch.
    m_nLastSlideStep = nStep;
    CRect rectOld;
    pWndOld->GetWindowRect(rectOld);
    ScreenToClient(rectOld);
    // One frame per step of the old page's height: 300 pixels at 30 a step give 10 frames. The
    // remainder is left to the final layout, and abs covers the negative step.
    const int nFrames = std::abs(rectOld.Height() / nStep);

    // The moving buttons are iNew+1 to iOld when the new page is above, and iOld+1 to iNew when it
    // is below.
    const int iFirst = bNewAbove ? iNew + 1 : iOld + 1;
    const int iLast = bNewAbove ? iOld : iNew;
    // The strip to clear is the nSlideStep-pixel edge the moving buttons leave behind: the top of
    // the first moving button, or the bottom of the new page's button. It follows them each frame.
    CRect rectStrip = Tab(bNewAbove ? iFirst : iNew)->m_rect;
    if (bNewAbove)
        rectStrip.bottom = rectStrip.top + nSlideStep;
    else
        rectStrip.top = rectStrip.bottom - nSlideStep;

    // Children are not clipped during the slide, so the buttons drawn through this DC cover the
    // shrinking old page; the style comes back at the end.
    ModifyStyle(WS_CLIPCHILDREN, 0);
    CClientDC dc(this);
    // Same font and transparent text as OnPaint uses for the buttons.
    CSelectObject selectFont(&dc, &spGlobalData.fontRegular);
    dc.SetBkMode(TRANSPARENT);
    for (int nFrame = 0; nFrame < nFrames; nFrame++) {
        if (bNewAbove)
            rectOld.top += nSlideStep;
        else
            rectOld.bottom -= nSlideStep;
        // The old page loses a step each frame, and its height is kept at 0 or more.
        pWndOld->SetWindowPos(NULL, rectOld.left, rectOld.top, rectOld.Width(), std::max<int>(0, rectOld.Height()),
                              SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = iFirst; i <= iLast; i++) {
            if (!Tab(i)->m_bVisible) continue;
            // Moving the rects is temporary: the RecalcLayout after SlideTo overwrites them.
            Tab(i)->m_rect.OffsetRect(0, nStep);
            // Buttons are drawn unpressed during the slide.
            DrawTabButton(dc, i, FALSE);
        }
        // The strip is filled before it moves, clearing what the buttons left behind in this
        // frame.
        dc.FillRect(rectStrip, &spGlobalData.brBtnFace);
        rectStrip.OffsetRect(0, nStep);
        ::Sleep(nSlideDelay);
    }
    ModifyStyle(0, WS_CLIPCHILDREN);
}

// --- painting and the mouse ----------------------------------------------------------------------

void CSPOutlookWnd::DrawTabButton(CDC& dc, int iTab, BOOL bDrawPressedButton) {
    CSPTabInfo* pTab = Tab(iTab);
    CRect rect = pTab->m_rect;
    // Tabs without a button (hidden, or no buttons shown) draw nothing.
    if (rect.IsRectEmpty()) return;
    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    // Hover always highlights. The pressed look also needs the caller's bDrawPressedButton, which
    // OnPaint passes and SlideTo does not.
    const BOOL bHighlighted = iTab == m_iHighlighted;
    const BOOL bPressed = bDrawPressedButton && iTab == m_iPressed;
    COLORREF clrText = spGlobalData.clrBtnText;
    pVisual->OnFillOutlookPageButton(&dc, rect, bHighlighted, bPressed, clrText);
    pVisual->OnDrawOutlookPageButtonBorder(&dc, rect, bHighlighted, bPressed);

    int nImageWidth = 0;
    HIMAGELIST hImages = GetImageList();
    const CSize sizeImage = GetImageSize();
    // A tab's own icon wins over the image list; a list image needs a list and an index other than
    // -1.
    if (pTab->m_hIcon != NULL || (hImages != NULL && pTab->m_uiIcon != (UINT)-1)) {
        nImageWidth = pTab->m_hIcon != NULL ? ::GetSystemMetrics(SM_CXSMICON) : sizeImage.cx;
        const int nImageHeight = pTab->m_hIcon != NULL ? ::GetSystemMetrics(SM_CYSMICON) : sizeImage.cy;
        // The image is drawn only if it fits with its 4-pixel margin, but its width still shifts
        // the text.
        if (4 + nImageWidth <= rect.Width()) {
            // Centred vertically: a 20-pixel button with a 16-pixel image draws it at top + 2.
            const CPoint pt(rect.left + 4, rect.top + (rect.Height() - nImageHeight) / 2);
            if (pTab->m_hIcon != NULL)
                dc.DrawState(pt, CSize(nImageWidth, nImageHeight), pTab->m_hIcon, DSS_NORMAL, (HBRUSH)NULL);
            else
                ::ImageList_Draw(hImages, (int)pTab->m_uiIcon, dc.GetSafeHdc(), pt.x, pt.y, ILD_TRANSPARENT);
        }
    }

    CRect rectText = rect;
    // Text starts 8 pixels after the image, or 8 pixels in when there is none, and is centred with
    // an ellipsis in what remains.
    rectText.left += nImageWidth + 8;
    // Detachable tabs keep 11 pixels on the right for the gripper drawn below.
    if (pTab->m_bIsDetachable) rectText.right -= 11;
    const COLORREF clrOld = dc.SetTextColor(clrText);
    dc.DrawText(pTab->m_strText, rectText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SetTextColor(clrOld);

    if (pTab->m_bIsDetachable) {
        CRect rectGripper(rect.right - 11, rect.top, rect.right, rect.bottom);
        // The gripper is the 11-pixel strip inset by 4 horizontally and 2 vertically, leaving a
        // 3-pixel-wide mark.
        rectGripper.DeflateRect(4, 2);
        pVisual->OnDrawBarGripper(&dc, rectGripper, FALSE, NULL);
    }
}

void CSPOutlookWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(rectClient);
    // The border is filled with the button face on all four sides; the right strip is one pixel
    // wider than the others.
    if (m_nBorderSize > 0) {
        const int n = m_nBorderSize;
        dc.FillRect(CRect(rectClient.left, rectClient.top, rectClient.left + n, rectClient.bottom), &spGlobalData.brBtnFace);
        dc.FillRect(CRect(rectClient.left, rectClient.top, rectClient.right, rectClient.top + n), &spGlobalData.brBtnFace);
        dc.FillRect(CRect(rectClient.right - n - 1, rectClient.top, rectClient.right, rectClient.bottom),
                    &spGlobalData.brBtnFace);
        dc.FillRect(CRect(rectClient.left, rectClient.bottom - n, rectClient.right, rectClient.bottom),
                    &spGlobalData.brBtnFace);
        rectClient.DeflateRect(n, n);
    }
    // The frame is drawn just inside the border, on the pixel RecalcLayout left between the border
    // and the page area.
    dc.Draw3dRect(rectClient, spGlobalData.clrBtnShadow, spGlobalData.clrBtnShadow);
    CPen pen(PS_SOLID, 1, spGlobalData.clrBtnShadow);
    {
        CSelectObject selectPen(&dc, &pen);
        // A separator runs along the page area's bottom edge, above the lower buttons.
        dc.MoveTo(m_rectWndArea.left - 1, m_rectWndArea.bottom);
        dc.LineTo(m_rectWndArea.right + 1, m_rectWndArea.bottom);
    }
    {
        CSelectObject selectFont(&dc, &spGlobalData.fontRegular);
        dc.SetBkMode(TRANSPARENT);
        // Every tab is passed; DrawTabButton skips those with empty rects.
        for (int i = 0; i < m_iTabsNum; i++) DrawTabButton(dc, i, TRUE);
    }

    // With the last page active, the strip RecalcLayout took under the area for the down button is
    // cleared in button face.
    if (m_bScrollButtons && m_iActiveTab == m_iTabsNum - 1) {
        const int nHeight = GetTabsHeight();
        dc.FillRect(CRect(m_rectWndArea.left, m_rectWndArea.bottom, m_rectWndArea.right + 1,
                          m_rectWndArea.bottom + nHeight),
                    &spGlobalData.brBtnFace);
    }
}

// With pages, the background is reported as erased without being painted; without any, the base
// erases it.
BOOL CSPOutlookWnd::OnEraseBkgnd(CDC* pDC) { return m_iTabsNum > 0 ? TRUE : CSPBaseTabWnd::OnEraseBkgnd(pDC); }

BOOL CSPOutlookWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    CPoint pt;
    // The cursor position comes through the system-call table and is converted to client
    // coordinates for GetTabFromPoint.
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    ScreenToClient(&pt);
    // The library's hand cursor, loaded once for the process.
    static HCURSOR s_hcurHand = ::LoadCursor(::GetModuleHandle(NULL), MAKEINTRESOURCE(16919));
    // The hand shows only in the client area over a page button, and only if it loaded; everything
    // else goes to the base.
    if (nHitTest == HTCLIENT && GetTabFromPoint(pt) >= 0 && s_hcurHand != NULL) {
        ::SetCursor(s_hcurHand);
        return TRUE;
    }
    return CSPBaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CSPOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND hwndFrom = (HWND)lParam;
    // Both buttons share one ID, so the sending window's handle in lParam tells them apart.
    const BOOL bUp = hwndFrom != NULL && hwndFrom == m_btnUp.GetSafeHwnd();
    const BOOL bDown = hwndFrom != NULL && hwndFrom == m_btnDown.GetSafeHwnd();
    // Commands from any other source take the base route.
    if (!bUp && !bDown) return CSPBaseTabWnd::OnCommand(wParam, lParam);
    if (CSPOutlookBar* pOwner = GetOwnerBar()) {
        // The owner bar scrolls; TRUE means down.
        pOwner->OnScroll(bDown);
        CSPButton& btn = bDown ? m_btnDown : m_btnUp;
        // If that scroll left the clicked button disabled, focus moves to this window.
        if (!btn.IsWindowEnabled()) SetFocus();
    }
    // Button commands are consumed even when there is no owner bar.
    return TRUE;
}

DROPEFFECT CSPOutlookWnd::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // Only drags that CSPOutlookButton::IsDraggedIn accepts are taken.
    if (pDataObject == NULL || !CSPOutlookButton::IsDraggedIn(pDataObject->m_lpDataObject)) return DROPEFFECT_NONE;
    const int iTab = GetTabFromPoint(point);
    // Holding a drag over another page's button opens that page, so the drop can land on its
    // contents.
    if (iTab >= 0 && iTab != m_iActiveTab) SetActiveTab(iTab);
    // Ctrl copies; otherwise the drop moves.
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// --- a page dragged to another outlook bar ---------------------------------------------------

CSPOutlookBar* CSPOutlookWnd::OutlookBarFromPoint(CPoint ptScreen) {
    // Walks from the window under the point up through its parents, stopping after the first
    // window that is not a child. Only windows with a permanent MFC object are tested, through
    // FromHandlePermanent.
    for (CWnd* pWnd = CWnd::WindowFromPoint(ptScreen); pWnd != NULL; pWnd = pWnd->GetParent()) {
        if (CSPOutlookBar* pBar = DYNAMIC_DOWNCAST(CSPOutlookBar, CWnd::FromHandlePermanent(pWnd->GetSafeHwnd())))
            return pBar;
        if ((pWnd->GetStyle() & WS_CHILD) == 0) break;
    }
    return NULL;
}

void CSPOutlookWnd::OnMouseMove(UINT nFlags, CPoint point) {
    // While a page button is dragged outside the window, the page's own
    // bar is where the page goes back to.
    CSPOutlookBarPane* pPage = m_bTabDrag && IsValid(m_iPressed) ? GetTabPage(m_iPressed) : NULL;
    // Inside the client area nothing is recorded; RememberDropTarget runs on each move outside it.
    if (pPage != NULL) {
        CRect rectClient;
        GetClientRect(rectClient);
        if (!rectClient.PtInRect(point)) pPage->RememberDropTarget();
    }
    // The base handler always runs afterwards.
    CSPBaseTabWnd::OnMouseMove(nFlags, point);
}

void CSPOutlookWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    CSPOutlookBarPane* pPage = NULL;
    CSPOutlookBar* pTarget = NULL;
    CRect rectClient;
    GetClientRect(rectClient);
    // Only a drag of a detachable page button released outside the client area can move a page.
    // The drag state is read before the base handler takes the release.
    if (m_bTabDrag && IsValid(m_iPressed) && Tab(m_iPressed)->m_bIsDetachable && !rectClient.PtInRect(point)) {
        pPage = GetTabPage(m_iPressed);
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        // The target is the outlook bar under the release point, found in screen coordinates.
        pTarget = pPage != NULL ? OutlookBarFromPoint(ptScreen) : NULL;
        // Dropping on this window's own bar changes nothing beyond the base handling.
        if (pTarget == GetParent()) pTarget = NULL;
    }
    CSPBaseTabWnd::OnLButtonUp(nFlags, point);
    // The page leaves this window: nothing of it is touched afterwards.
    if (pTarget != NULL) pPage->DockControlBar(pTarget, NULL, SP_DM_MOUSE);
}

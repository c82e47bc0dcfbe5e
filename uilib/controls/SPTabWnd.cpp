/*
 * Implements a tab control that keeps a strip of tabs at the top or bottom of its client area and
 * fits the window of each tab into the rest. Create picks one of the styles, which fixes the flat,
 * scroll and shared-scroll flags; OnCreate then builds the buttons, tooltip and shared horizontal
 * scroll bar those flags call for. RecalcLayout divides the client area into strip, button row,
 * splitter, scroll bar and window area, and AdjustTabs measures the tab rectangles, shifted by the
 * offset that ScrollTabs moves. SetActiveTab asks the parent for leave, swaps the shown window and
 * notifies the parent. In the shared-scroll style the strip's scroll bar copies the active
 * window's horizontal scroll state through SyncScrollBar and passes its scrolling back to that
 * window through OnHScroll.
 */
#include "SPTabWnd.h"
#include "afxsyscalls.h"
#include <algorithm>
#include "SPClientHooks.h"
#include "SPGlobalData.h"
#include "afxdocvw.h"
#include "SPMenuImages.h"
#include "SPVisualManager.h"

// Registered message sent to the parent after each scroll that comes from the shared bar; any
// module registering the same string receives the same id.
const UINT SP_WM_ON_HSCROLL = ::RegisterWindowMessageA("SM_ON_HSCROLL");
// Shared by all instances: when TRUE, activating a tab whose window is not a view moves the focus
// to that window.
BOOL CSPTabWnd::s_bSetFocusOnActivate = TRUE;

// Pixel margins added to each tab's text width in AdjustTabs; nScrollStep is the offset change per
// arrow click.
static const int nImageMargin = 4;
static const int nTextMargin = 4;
static const int nScrollStep = 20;
// String resource ids loaded as tooltips for the buttons of the 3D scrolled style.
static const UINT idsClose = 16032;
static const UINT idsScrollLeft = 16034;
static const UINT idsScrollRight = 16035;

// ---------------------------------------------------------------------------
// CSPTabScrollButton

CSPTabWnd* CSPTabScrollButton::GetTabWnd() const {
    // Yields NULL when the button's parent is not a CSPTabWnd, and the visual manager then
    // receives NULL as the owner.
    CWnd* pParent = GetParent();
    return pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CSPTabWnd)) ? (CSPTabWnd*)pParent : NULL;
}

// The background and border are drawn by the visual manager, which is given the owning tab window
// so it can style tab buttons apart from other buttons.
void CSPTabScrollButton::OnFillBackground(CDC* pDC, const CRect& rectClient) {
    CSPVisualManager::GetInstance()->OnFillPushButtonBackground(pDC, rectClient, this, GetTabWnd());
}

void CSPTabScrollButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) {
    CSPVisualManager::GetInstance()->OnDrawPushButtonBorder(pDC, rectClient, this, uiState, GetTabWnd());
}

// ---------------------------------------------------------------------------
// CSPTabWnd

IMPLEMENT_DYNCREATE(CSPTabWnd, CSPBaseTabWnd)

BEGIN_MESSAGE_MAP(CSPTabWnd, CSPBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CSPTabWnd::CSPTabWnd()
    : m_bAutoSizeWindow(TRUE), m_bTransparent(FALSE), m_bFlat(FALSE), m_bSharedScroll(FALSE), m_bScroll(FALSE),
      m_bCloseBtn(FALSE), m_nHorzScrollWidth(0), m_rectTabsArea(0, 0, 0, 0), m_rectWndArea(0, 0, 0, 0),
      m_nTabsHorzOffset(0), m_nTabsHorzOffsetMax(0), m_nTabsTotalWidth(0), m_rectTabSplitter(0, 0, 0, 0),
      m_bTrackSplitter(FALSE), m_bExtraStyle(TRUE), m_bTopEdge(FALSE), m_bFlatFrame(TRUE), m_bHideNoTabs(FALSE),
      m_bIsActiveTabBold(FALSE), m_style(STYLE_3D) {
    // Only the active tab's window stays shown; SetActiveTab hides the previous one.
    m_bIsDockingSite = TRUE;
    m_bHideInactiveWnd = TRUE;
}

CSPTabWnd::~CSPTabWnd() {}

BOOL CSPTabWnd::Create(Style style, const RECT& rect, CWnd* pParentWnd, UINT nID, Location location,
                       BOOL bCloseBtn) {
    m_style = style;
    // For example, STYLE_FLAT_SHARED_HORZ_SCROLL sets flat, shared and scroll all TRUE, while
    // STYLE_3D leaves all three FALSE and so gets no buttons.
    m_bFlat = style == STYLE_FLAT || style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bSharedScroll = style == STYLE_FLAT_SHARED_HORZ_SCROLL;
    m_bScroll = style != STYLE_3D;
    m_bCloseBtn = bCloseBtn;
    // Any location other than top is treated as bottom.
    m_location = location == LOCATION_TOP ? LOCATION_TOP : LOCATION_BOTTOM;
    // CS_DBLCLKS is what lets OnLButtonDblClk receive double clicks.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), NULL);
    return CWnd::Create(lpszClass, _T(""), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                        pParentWnd, nID);
}

int CSPTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPBaseTabWnd::OnCreate(lpCreateStruct) == -1) return -1;
    const CRect rectEmpty(0, 0, 0, 0);
    // Buttons exist only in the scrolling styles.
    if (m_bScroll) {
        struct ButtonSpec {
            CSPTabScrollButton* pButton;
            int nFlatImage;
            int n3dImage;
            BOOL bFlatOnly;
        } specs[] = {{&m_btnScrollFirst, 18, 18, TRUE},
                     {&m_btnScrollLeft, 17, 21, FALSE},
                     {&m_btnScrollRight, 14, 20, FALSE},
                     {&m_btnScrollLast, 19, 19, TRUE},
                     {&m_btnClose, 5, 5, FALSE}};
        for (const ButtonSpec& spec : specs) {
            // First and last buttons are made only in flat style, so the list holds three buttons
            // in the 3D scrolled style and five in the flat ones.
            if (spec.bFlatOnly && !m_bFlat) continue;
            // Every button gets id -1, so OnCommand tells them apart by window handle.
            if (!spec.pButton->Create(_T(""), WS_CHILD | WS_VISIBLE, rectEmpty, this, (UINT)-1)) return -1;
            spec.pButton->SetStdImage(m_bFlat ? spec.nFlatImage : spec.n3dImage);
            // The list order is the left-to-right order PlaceButtons uses; the close button is in
            // the list even when m_bCloseBtn is FALSE, and the layout code subtracts it.
            m_lstButtons.AddTail(spec.pButton->GetSafeHwnd());
        }
        // Holding down an arrow button repeats its click, which keeps scrolling the tabs.
        m_btnScrollLeft.SetAutoRepeatMode(50);
        m_btnScrollRight.SetAutoRepeatMode(50);
        if (m_style == STYLE_3D_SCROLLED) {
            const std::pair<CSPButton*, UINT> tips[] = {
                {&m_btnClose, idsClose}, {&m_btnScrollLeft, idsScrollLeft}, {&m_btnScrollRight, idsScrollRight}};
            for (const auto& tip : tips) {
                CString str;
                str.LoadString(tip.second);
                tip.first->SetTooltip(str);
            }
        }
    }
    // The shared bar starts empty; RecalcLayout gives it its place at the right end of the strip.
    if (m_bSharedScroll) m_wndScrollWnd.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, rectEmpty, this, (UINT)-1);
    if (m_bFlat) {
        // The old brush is deleted first because CreateSolidBrush fails on a CBrush that already
        // holds one.
        m_brActiveTab.DeleteObject();
        m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
    }
    // Only plain 3D tabs get a tooltip; AdjustTabs gives it rectangles for tabs whose text is cut.
    if (m_style == STYLE_3D) {
        m_ToolTip.Create(this, TTS_ALWAYSTIP);
        m_ToolTip.Activate(TRUE);
        // Placed topmost so the tip is not hidden behind other windows.
        m_ToolTip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Sets the strip height and fonts before any layout uses them.
    RecalcTabHeight();
    return 0;
}

void CSPTabWnd::OnDestroy() {
    // The tooltip must be destroyed here while its owner still exists.
    m_brActiveTab.DeleteObject();
    if (m_ToolTip.GetSafeHwnd() != NULL) m_ToolTip.DestroyWindow();
    CSPBaseTabWnd::OnDestroy();
}

BOOL CSPTabWnd::SetImageList(HIMAGELIST hImageList) {
    // Flat tabs draw no images, so both overloads refuse a list and return FALSE.
    return m_bFlat ? FALSE : CSPBaseTabWnd::SetImageList(hImageList);
}

BOOL CSPTabWnd::SetImageList(UINT uiID, int cx, COLORREF clrTransp) {
    return m_bFlat ? FALSE : CSPBaseTabWnd::SetImageList(uiID, cx, clrTransp);
}

void CSPTabWnd::RecalcTabHeight() {
    if (!m_bFlat) {
        CSPBaseTabWnd::RecalcTabHeight();
        return;
    }
    // The strip is as tall as a system scroll bar plus two pixels, which ties it to the system
    // metrics that OnSettingChange reacts to.
    m_nTabsHeight = ::GetSystemMetrics(SM_CYHSCROLL) + nTextMargin / 2;
    // The flat tabs' fonts: "Arial" as large as the strip allows.
    LOGFONT lf = {};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lstrcpy(lf.lfFaceName, _T("Arial"));
    lf.lfHeight = m_nTabsHeight;
    CClientDC dc(this);
    // Shrinks the font height by one step toward zero until its text height leaves two spare
    // pixels; for a strip of 19 the loop stops at the first font whose tmHeight is 17 or less, and
    // a height of zero always ends the loop.
    for (;;) {
        m_fntTabs.DeleteObject();
        m_fntTabs.CreateFontIndirect(&lf);
        CFont* pOld = dc.SelectObject(&m_fntTabs);
        TEXTMETRIC tm = {};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        if (tm.tmHeight + 2 <= m_nTabsHeight || lf.lfHeight == 0) break;
        lf.lfHeight += lf.lfHeight > 0 ? -1 : 1;
    }
    // The bold font reuses the final height, so bold and regular flat text are the same height.
    lf.lfWeight = FW_BOLD;
    m_fntTabsBold.DeleteObject();
    m_fntTabsBold.CreateFontIndirect(&lf);
}

void CSPTabWnd::HideSingleTab(BOOL bHide) {
    m_bHideSingleTab = bHide;
    // Before the window exists only the flag is stored; the first layout picks it up.
    if (GetSafeHwnd() != NULL) {
        RecalcLayout();
        SyncScrollBar();
    }
}

void CSPTabWnd::HideEmptyTabArea(BOOL bHide) {
    m_bHideNoTabs = bHide;
    if (GetSafeHwnd() != NULL) {
        RecalcLayout();
        SyncScrollBar();
    }
}

void CSPTabWnd::SetActiveTabBold(BOOL bIsBold) {
    // Flat style always draws the active tab in its own bold font, so the request is dropped
    // there.
    m_bIsActiveTabBold = m_bFlat ? FALSE : bIsBold;
    if (GetSafeHwnd() != NULL) {
        RecalcLayout();
        SyncScrollBar();
    }
}

void CSPTabWnd::EnableInPlaceEdit(BOOL bEnable) {
    // Renaming in place is only allowed on flat tabs; in other styles the call changes nothing.
    if (m_bFlat) m_bIsInPlaceEdit = bEnable;
}

void CSPTabWnd::AdjustRenameEditRect(CRect& rectEdit) {
    // The slanted ends of a flat tab are no place for text.
    if (m_bFlat) rectEdit.DeflateRect(m_nTabsHeight / 2, 0);
}

BOOL CSPTabWnd::HasHiddenStrip() const {
    const int nVisible = GetVisibleTabsNum();
    // For example, hiding single tabs with one visible tab, or hiding the empty area with none,
    // hides the strip and RecalcLayout gives it zero height.
    return (m_bHideSingleTab && nVisible < 2) || (m_bHideNoTabs && nVisible == 0);
}

BOOL CSPTabWnd::IsPtInTabArea(CPoint point) const {
    return m_rectTabsArea.PtInRect(point);
}

// Results are in screen coordinates, and only the rectangle matching the strip's location is
// filled; the other stays empty.
void CSPTabWnd::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const {
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    CRect rect = m_rectTabsArea;
    ClientToScreen(rect);
    (m_location == LOCATION_TOP ? rectTabAreaTop : rectTabAreaBottom) = rect;
}

CWnd* CSPTabWnd::FindTargetWnd(const CPoint& pt) {
    // Returns a visible child under the client point that is neither this window nor any tab's
    // window, or NULL.
    HWND hwnd = ::ChildWindowFromPointEx(GetSafeHwnd(), pt, CWP_SKIPINVISIBLE);
    if (hwnd == NULL || hwnd == GetSafeHwnd() || GetTabFromHwnd(hwnd) >= 0) return NULL;
    return CWnd::FromHandle(hwnd);
}

// --- layout ----------------------------------------------------------------

void CSPTabWnd::RecalcLayout() {
    if (GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    // A hidden strip takes zero height, so the window area grows to fill the whole client area.
    const int nStripHeight = HasHiddenStrip() ? 0 : m_nTabsHeight;
    m_rectTabsArea = rectClient;
    m_rectTabsArea.DeflateRect(m_nTabBorderSize, 0);
    if (m_location == LOCATION_TOP) {
        m_rectTabsArea.top = rectClient.top;
        m_rectTabsArea.bottom = m_rectTabsArea.top + nStripHeight;
    } else {
        m_rectTabsArea.bottom = rectClient.bottom;
        m_rectTabsArea.top = m_rectTabsArea.bottom - nStripHeight;
    }

    // The button row: to the right of 3D tabs, to the left of flat ones.
    CRect rectButtons(0, 0, 0, 0);
    if (m_bScroll && nStripHeight > 0) {
        // The close button counts toward the row only when it is shown.
        int nButtons = (int)m_lstButtons.GetCount();
        if (!m_bCloseBtn) nButtons--;
        int nButtonWidth = CSPMenuImages::Size().cx + 4;
        // For 3D tabs the button is two pixels wider but never wider than the strip height minus
        // four; with an image width of 9 and a strip of 19, that gives min(15, 15) = 15.
        if (!m_bFlat) nButtonWidth = std::min(nButtonWidth + 2, std::max(nStripHeight - 4, 0));
        // For instance, the 3D scrolled style without close button has 3 - 1 = 2 buttons, so with
        // 15-pixel buttons the row is 30 wide.
        const int nRowWidth = nButtons * nButtonWidth;
        rectButtons = m_rectTabsArea;
        if (m_bFlat) {
            rectButtons.right = rectButtons.left + nRowWidth;
            m_rectTabsArea.left = rectButtons.right;
        } else {
            rectButtons.left = rectButtons.right - nRowWidth;
            m_rectTabsArea.right = rectButtons.left;
        }
    }
    m_rectTabSplitter.SetRectEmpty();
    if (m_bSharedScroll && nStripHeight > 0 && m_wndScrollWnd.GetSafeHwnd() != NULL) {
        CRect rectScroll = m_rectTabsArea;
        // The scroll bar takes m_nHorzScrollWidth from the right end of the strip but never
        // reaches past its left edge.
        rectScroll.left = std::max(m_rectTabsArea.left, m_rectTabsArea.right - m_nHorzScrollWidth);
        m_rectTabSplitter = rectScroll;
        m_rectTabSplitter.right = rectScroll.left;
        // A five-pixel splitter sits just left of the scroll bar, and the tabs end where it
        // begins.
        m_rectTabSplitter.left = rectScroll.left - 5;
        m_rectTabsArea.right = m_rectTabSplitter.left;
        m_wndScrollWnd.SetWindowPos(NULL, rectScroll.left, rectScroll.top, rectScroll.Width(), rectScroll.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (m_wndScrollWnd.GetSafeHwnd() != NULL) {
        // With the strip hidden the bar is sized to nothing rather than destroyed.
        m_wndScrollWnd.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    m_rectWndArea = rectClient;
    if (m_location == LOCATION_TOP) m_rectWndArea.top += nStripHeight;
    else m_rectWndArea.bottom -= nStripHeight;
    // The extra pixel on each side leaves room for the frame that OnPaint draws one pixel outside
    // this rectangle.
    m_rectWndArea.DeflateRect(GetTabBorderSize() + 1, GetTabBorderSize() + 1);
    // Clamped so a very small client area never yields a negative width or height.
    if (m_rectWndArea.right < m_rectWndArea.left) m_rectWndArea.right = m_rectWndArea.left;
    if (m_rectWndArea.bottom < m_rectWndArea.top) m_rectWndArea.bottom = m_rectWndArea.top;

    // Only visible tabs are resized here; a tab's window is also sized when SetActiveTab shows it.
    if (m_bAutoSizeWindow) {
        for (int i = 0; i < m_iTabsNum; i++) {
            CSPTabInfo* pTab = Tab(i);
            if (pTab->m_bVisible && pTab->m_pWnd->GetSafeHwnd() != NULL)
                pTab->m_pWnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Buttons are placed first, tabs are measured against the narrowed strip, and only then is the
    // new maximum offset known for enabling the arrows.
    PlaceButtons(rectButtons);
    AdjustTabs();
    UpdateScrollButtonsState();
    Invalidate();
}

void CSPTabWnd::PlaceButtons(const CRect& rectButtons) {
    int nButtons = (int)m_lstButtons.GetCount();
    if (!m_bCloseBtn) nButtons--;
    // Buttons share the row equally by integer division; any remainder stays unused on the far
    // side.
    const int nWidth = nButtons > 0 ? rectButtons.Width() / nButtons : 0;
    int x = rectButtons.left;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstButtons.GetNext(pos);
        CRect rect(0, 0, 0, 0);
        // A hidden close button, or every button when the row is empty, gets a zero rectangle and
        // so disappears.
        if (!rectButtons.IsRectEmpty() && (hwnd != m_btnClose.GetSafeHwnd() || m_bCloseBtn)) {
            rect.SetRect(x, rectButtons.top, x + nWidth, rectButtons.bottom);
            x += nWidth;
        }
        ::SetWindowPos(hwnd, NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CSPTabWnd::UpdateScrollButtonsState() {
    if (!m_bScroll || m_btnScrollLeft.GetSafeHwnd() == NULL) return;
    // Arrow states follow the offset: at zero nothing scrolls left, at the maximum nothing scrolls
    // right.
    const BOOL bCanLeft = m_nTabsHorzOffset > 0;
    const BOOL bCanRight = m_nTabsHorzOffset < m_nTabsHorzOffsetMax;
    m_btnScrollLeft.EnableWindow(bCanLeft);
    m_btnScrollRight.EnableWindow(bCanRight);
    if (m_btnScrollFirst.GetSafeHwnd() != NULL) m_btnScrollFirst.EnableWindow(bCanLeft);
    if (m_btnScrollLast.GetSafeHwnd() != NULL) m_btnScrollLast.EnableWindow(bCanRight);
}

void CSPTabWnd::AdjustTabs() {
    const int nVisible = GetVisibleTabsNum();
    // A hidden single-tab strip leaves every tab with an empty rectangle, so hit tests find no
    // tab.
    if (m_bHideSingleTab && nVisible < 2) {
        for (int i = 0; i < m_iTabsNum; i++) Tab(i)->m_rect.SetRectEmpty();
        return;
    }
    if (nVisible == 0 || m_rectTabsArea.Height() == 0) return;

    CClientDC dc(this);
    // Flat tabs are measured in bold, so each tab is wide enough to show its text in the active
    // tab's font.
    CFont* pOldFont = dc.SelectObject(m_bFlat ? &m_fntTabsBold : &spGlobalData.fontRegular);
    const int nHalf = m_nTabsHeight / 2;
    // Tabs start left of the strip by the scroll offset; those scrolled past the edge get
    // rectangles outside it.
    int x = m_rectTabsArea.left - m_nTabsHorzOffset;
    m_nTabsTotalWidth = 0;
    for (int i = 0; i < m_iTabsNum; i++) {
        CSPTabInfo* pTab = Tab(i);
        // Every tab's tooltip area is cleared first, and the fitting pass below gives one back
        // only to tabs that are cut.
        if (m_ToolTip.GetSafeHwnd() != NULL) m_ToolTip.SetToolRect(this, pTab->m_uiTabID, CRect(0, 0, 0, 0));
        if (!pTab->m_bVisible) {
            pTab->m_rect.SetRectEmpty();
            pTab->m_nFullWidth = 0;
            continue;
        }
        const BOOL bBold = !m_bFlat && m_bIsActiveTabBold && i == m_iActiveTab;
        CFont* pOld = bBold ? dc.SelectObject(&spGlobalData.fontBold) : NULL;
        const BOOL bHasImage = pTab->m_hIcon != NULL || pTab->m_uiIcon != (UINT)-1;
        const int nImageWidth = bHasImage ? m_sizeImage.cx : 0;
        // For example, text 40 wide with a 16-pixel image gives 40 + 8 + 4 + 16 = 68.
        const int nWidth = dc.GetTextExtent(pTab->m_strText).cx + 2 * nTextMargin + nImageMargin + nImageWidth;
        if (pOld != NULL) dc.SelectObject(pOld);
        pTab->m_nFullWidth = nWidth;
        // Tabs are two pixels shorter than the strip; at the top they shift down by two, so the
        // gap is on the outer edge.
        pTab->m_rect.SetRect(x, m_rectTabsArea.top, x + nWidth, m_rectTabsArea.bottom - 2);
        if (m_location == LOCATION_TOP) pTab->m_rect.OffsetRect(0, 2);
        // A flat tab reaches half the strip height further right for its slanted end, but x
        // advances without it, so neighbouring flat tabs overlap.
        if (m_bFlat) pTab->m_rect.right += nHalf;
        x += nWidth + 1;
        m_nTabsTotalWidth += nWidth + 1;
    }

    const int nStripWidth = m_rectTabsArea.Width();
    if (m_bScroll || m_nTabsTotalWidth <= nStripWidth) {
        // Half a height is added for the last tab's slanted end.
        m_nTabsTotalWidth += nHalf;
    } else {
        // Style 0 with tabs wider than the strip: the narrow tabs lend their
        // spare width to the wide ones, and only cut tabs get a tooltip.
        const int nAverage = nStripWidth / nVisible;
        int nSpare = 0, nWide = 0;
        for (int i = 0; i < m_iTabsNum; i++) {
            if (!Tab(i)->m_bVisible) continue;
            if (Tab(i)->m_nFullWidth < nAverage) nSpare += nAverage - Tab(i)->m_nFullWidth;
            else nWide++;
        }
        const int nShare = nWide > 0 ? nSpare / nWide : 0;
        int xLeft = m_rectTabsArea.left;
        for (int i = 0; i < m_iTabsNum; i++) {
            CSPTabInfo* pTab = Tab(i);
            if (!pTab->m_bVisible) continue;
            int nWidth = std::min(pTab->m_nFullWidth, nAverage + nShare);
            // A tab squeezed below its image width falls back to an even split of the strip.
            if (nWidth < nImageMargin + m_sizeImage.cx) nWidth = (nStripWidth + 2 * m_nTabBorderSize) / nVisible;
            // A tab without text always gets just its image width plus both text margins.
            if (pTab->m_strText.IsEmpty()) nWidth = m_sizeImage.cx + 2 * nTextMargin;
            pTab->m_rect.left = xLeft;
            pTab->m_rect.right = xLeft + nWidth;
            xLeft += nWidth;
            if (nWidth < pTab->m_nFullWidth && m_ToolTip.GetSafeHwnd() != NULL)
                m_ToolTip.SetToolRect(this, pTab->m_uiTabID, pTab->m_rect);
        }
    }
    // Only scrolling styles have a scroll range; for example, 500 pixels of tabs in a 300-pixel
    // strip allow an offset of up to 200.
    m_nTabsHorzOffsetMax = m_bScroll ? std::max(0, m_nTabsTotalWidth - nStripWidth) : 0;
    dc.SelectObject(pOldFont);
}

BOOL CSPTabWnd::ScrollTabs(int nDelta) {
    const int nOld = m_nTabsHorzOffset;
    // Clamps the new offset to the range; it returns FALSE when nothing moved, such as scrolling
    // left at offset zero.
    m_nTabsHorzOffset = std::max(0, std::min(m_nTabsHorzOffsetMax, m_nTabsHorzOffset + nDelta));
    if (m_nTabsHorzOffset == nOld) return FALSE;
    AdjustTabs();
    UpdateScrollButtonsState();
    Invalidate();
    return TRUE;
}

BOOL CSPTabWnd::EnsureVisible(int iTab) {
    if (!m_bScroll || !IsValid(iTab) || !Tab(iTab)->m_bVisible) return FALSE;
    const CRect rect = Tab(iTab)->m_rect;
    // Tab rectangles already include the offset, so the distance past the strip edge is exactly
    // the delta to scroll; a tab starting 30 pixels left of the strip scrolls by -30.
    if (rect.left < m_rectTabsArea.left) return ScrollTabs(rect.left - m_rectTabsArea.left);
    if (rect.right > m_rectTabsArea.right) return ScrollTabs(rect.right - m_rectTabsArea.right);
    // An already visible tab returns TRUE; non-scrolling styles, invalid or hidden tabs return
    // FALSE.
    return TRUE;
}

// --- activation --------------------------------------------------------------

BOOL CSPTabWnd::SetActiveTab(int iTab) {
    if (!IsValid(iTab)) return FALSE;
    // Re-activating the current tab returns TRUE without asking or notifying the parent.
    if (iTab == m_iActiveTab) return TRUE;
    CWnd* pParent = GetParent();
    // A parent that vetoes keeps everything as it was, and the caller hears
    // that nothing changed.
    if (pParent != NULL && pParent->SendMessage(SP_WM_CHANGING_ACTIVE_TAB, (WPARAM)iTab, (LPARAM)this) != 0)
        return FALSE;

    // An MDI frame may ask that its document tabs leave its drawing on.
    const ISPTabSwitchFrame* pSwitchFrame = dynamic_cast<const ISPTabSwitchFrame*>(GetParentFrame());
    // Drawing is frozen only with more than one tab and a visible parent, and a frame implementing
    // ISPTabSwitchFrame can decline it.
    const BOOL bFreeze = m_iTabsNum > 1 && pParent != NULL && pParent->IsWindowVisible() &&
                         (pSwitchFrame == NULL || pSwitchFrame->FreezeOnTabSwitch());
    if (bFreeze) pParent->SendMessage(WM_SETREDRAW, FALSE);
    const int iOld = m_iActiveTab;
    // The old window is hidden before the index moves, while iOld still names it.
    if (m_bHideInactiveWnd && IsValid(iOld) && Tab(iOld)->m_pWnd->GetSafeHwnd() != NULL)
        Tab(iOld)->m_pWnd->ShowWindow(SW_HIDE);
    m_iActiveTab = iTab;
    CWnd* pWnd = Tab(iTab)->m_pWnd;
    // A tab with no window leaves the new index in place; redraw is turned back on before
    // returning FALSE.
    if (pWnd->GetSafeHwnd() == NULL) {
        if (bFreeze) pParent->SendMessage(WM_SETREDRAW, TRUE);
        return FALSE;
    }
    // In the shared style the window's own horizontal bar is hidden; the strip's bar serves
    // instead.
    if (m_bSharedScroll) pWnd->ShowScrollBar(SB_HORZ, FALSE);
    pWnd->ShowWindow(SW_SHOWNOACTIVATE);
    // When inactive windows stay shown, the new one is brought to the top of the z-order.
    if (!m_bHideInactiveWnd) pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_bAutoSizeWindow && !m_rectWndArea.IsRectEmpty()) {
        // One pixel wider first, so that the window lays itself out again.
        pWnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width() + 1,
                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        pWnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                           m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Scrolls the strip so the new tab is in view; flat styles then copy the new window's scroll
    // state into the shared bar.
    EnsureVisible(iTab);
    if (m_bFlat) SyncScrollBar();
    // A bold active tab changes width, so the tabs must be measured again.
    if (m_bIsActiveTabBold) RecalcLayout();
    Invalidate();
    // Focus moves only when a tab was active before, so the first activation does not take the
    // focus.
    if (iOld >= 0) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            CFrameWnd* pFrame = pWnd->GetParentFrame();
            if (pFrame != NULL) pFrame->SetActiveView((CView*)pWnd);
        } else if (s_bSetFocusOnActivate) {
            pWnd->SetFocus();
        }
    }
    // The close button follows the window's SC_CLOSE menu item; a window with no system menu
    // leaves it disabled.
    if (m_bCloseBtn && m_btnClose.GetSafeHwnd() != NULL) {
        CMenu* pMenu = pWnd->GetSystemMenu(FALSE);
        const UINT nState = pMenu != NULL ? pMenu->GetMenuState(SC_CLOSE, MF_BYCOMMAND) : (UINT)-1;
        m_btnClose.EnableWindow(nState != (UINT)-1 && (nState & (MF_GRAYED | MF_DISABLED)) == 0);
    }
    if (bFreeze) {
        pParent->SendMessage(WM_SETREDRAW, TRUE);
        // Once drawing is back on, the whole parent and its children are repainted in one go.
        pParent->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    // The parent hears of the change only after the switch is complete.
    if (pParent != NULL) pParent->SendMessage(SP_WM_CHANGE_ACTIVE_TAB, (WPARAM)iTab, (LPARAM)this);
    return TRUE;
}

void CSPTabWnd::ActivateByKey(int nStep) {
    const int nVisible = GetVisibleTabsNum();
    if (nVisible == 0) return;
    int iTab = m_iActiveTab;
    for (int n = 0; n < m_iTabsNum; n++) {
        // Steps with wrap-around, skipping hidden tabs; with four tabs, stepping +1 from tab 3
        // gives 0 and -1 from tab 0 gives 3. The loop runs at most once per tab.
        iTab = (iTab + nStep + m_iTabsNum) % m_iTabsNum;
        if (Tab(iTab)->m_bVisible) break;
    }
    if (iTab == m_iActiveTab || !Tab(iTab)->m_bVisible) return;
    if (!SetActiveTab(iTab)) return;
    if (Tab(iTab)->m_pWnd->GetSafeHwnd() != NULL) Tab(iTab)->m_pWnd->SetFocus();
    // The base class reports the change made by the keyboard.
    NotifyChange(iTab, 0);
}

BOOL CSPTabWnd::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages, client and non-client, reach the tooltip so it can show and hide itself.
    if (m_ToolTip.GetSafeHwnd() != NULL &&
        ((pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) ||
         (pMsg->message >= WM_NCMOUSEMOVE && pMsg->message <= WM_NCMBUTTONDBLCLK)))
        m_ToolTip.RelayEvent(pMsg);
    // Ctrl+PageDown moves to the next tab and Ctrl+PageUp to the previous one, not while a tab is
    // being renamed, and the key is consumed.
    if (pMsg->message == WM_KEYDOWN && m_pInPlaceEdit == NULL && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (pMsg->wParam == VK_NEXT || pMsg->wParam == VK_PRIOR)) {
        ActivateByKey(pMsg->wParam == VK_NEXT ? 1 : -1);
        return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_KEYDOWN) {
        // A press or a key ends every button's repeating, whichever of the
        // two repeat timers it runs on.
        for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
            const HWND hwndButton = m_lstButtons.GetNext(pos);
            if (!::IsWindow(hwndButton)) continue;
            ::KillTimer(hwndButton, 1);
            ::KillTimer(hwndButton, 2);
        }
    }
    return CSPBaseTabWnd::PreTranslateMessage(pMsg);
}

BOOL CSPTabWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND hwnd = (HWND)lParam;
    if (hwnd != NULL && HIWORD(wParam) == BN_CLICKED) {
        // Each button click returns TRUE through the comma operator, whether or not the tabs
        // actually moved.
        if (hwnd == m_btnScrollLeft.GetSafeHwnd()) return ScrollTabs(-nScrollStep), TRUE;
        if (hwnd == m_btnScrollRight.GetSafeHwnd()) return ScrollTabs(nScrollStep), TRUE;
        // First scrolls back by the whole offset; Last asks for the maximum and ScrollTabs clamps
        // it.
        if (hwnd == m_btnScrollFirst.GetSafeHwnd()) return ScrollTabs(-m_nTabsHorzOffset), TRUE;
        if (hwnd == m_btnScrollLast.GetSafeHwnd()) return ScrollTabs(m_nTabsHorzOffsetMax), TRUE;
        if (hwnd == m_btnClose.GetSafeHwnd()) {
            CWnd* pActive = GetActiveWnd();
            // Close asks the active window to close itself with WM_CLOSE; that window decides what
            // happens.
            if (pActive != NULL) pActive->SendMessage(WM_CLOSE);
            return TRUE;
        }
    }
    return CSPBaseTabWnd::OnCommand(wParam, lParam);
}

// --- the shared scroll bar ---------------------------------------------------

void CSPTabWnd::OnSize(UINT nType, int cx, int cy) {
    CSPBaseTabWnd::OnSize(nType, cx, cy);
    if (m_bSharedScroll) {
        const int nArrow = ::GetSystemMetrics(SM_CXHSCROLL);
        const int nAvailable = cx - 2 * (m_nTabBorderSize + 2 * ::GetSystemMetrics(SM_CXVSCROLL));
        // Example: cx 600, a border of 1 and 17-pixel scroll metrics give 600 - 2 * (1 + 34) = 530
        // available; 265 exceeds 34, so the bar is 265 wide. With cx 100 only 30 are available, so
        // the width becomes 0.
        if (nAvailable > 2 * nArrow) m_nHorzScrollWidth = nAvailable / 2 > 2 * nArrow ? nAvailable / 2 : nAvailable;
        else m_nHorzScrollWidth = 0;
    }
    // Runs in every style so the strip and windows follow the new size.
    RecalcLayout();
    SyncScrollBar();
}

void CSPTabWnd::SyncScrollBar(SCROLLINFO* pScrollInfo) {
    if (!m_bSharedScroll || m_wndScrollWnd.GetSafeHwnd() == NULL) return;
    // Scroll info supplied by the caller is copied to the bar without consulting the window.
    if (pScrollInfo != NULL) {
        m_wndScrollWnd.SetScrollInfo(pScrollInfo);
        return;
    }
    CWnd* pWnd = GetActiveWnd();
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    // The bar is disabled when there is no active window, no scroll info, or a page that covers
    // the range, for example page 100 with range 0 to 100.
    if (pWnd == NULL || !pWnd->GetScrollInfo(SB_HORZ, &si) || (int)si.nPage + si.nMin >= si.nMax) {
        m_wndScrollWnd.EnableScrollBar(ESB_DISABLE_BOTH);
    } else {
        m_wndScrollWnd.EnableScrollBar(ESB_ENABLE_BOTH);
        m_wndScrollWnd.SetScrollInfo(&si);
    }
    // The window's own bar is hidden and its WS_HSCROLL style removed, with a frame change, so
    // only the shared bar shows.
    if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) {
        pWnd->ShowScrollBar(SB_HORZ, FALSE);
        pWnd->ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
    }
}

void CSPTabWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A static guard shared by all instances keeps scrolling this call triggers from being
    // forwarded again.
    static BOOL bInside = FALSE;
    CWnd* pWnd = GetActiveWnd();
    if (pScrollBar == NULL || pScrollBar->GetSafeHwnd() != m_wndScrollWnd.GetSafeHwnd() || pWnd == NULL ||
        bInside) {
        CSPBaseTabWnd::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    bInside = TRUE;
    // List views get thumb moves as a pixel delta through LVM_SCROLL, measured from their current
    // position.
    if (Tab(m_iActiveTab)->m_bIsListView && (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK))
        pWnd->SendMessage(LVM_SCROLL, (WPARAM)((int)nPos - pWnd->GetScrollPos(SB_HORZ)), 0);
    // The scroll message goes to the window as well, with no scroll bar handle, as if from its own
    // bar.
    pWnd->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    // The bar then copies the position the window actually reached.
    m_wndScrollWnd.SetScrollPos(pWnd->GetScrollPos(SB_HORZ));
    CWnd* pParent = GetParent();
    if (pParent != NULL) pParent->SendMessage(SP_WM_ON_HSCROLL, MAKEWPARAM(nSBCode, nPos), 0);
    bInside = FALSE;
}

void CSPTabWnd::OnSetFocus(CWnd* pOldWnd) {
    CSPBaseTabWnd::OnSetFocus(pOldWnd);
    CWnd* pWnd = GetActiveWnd();
    // GetSafeHwnd returns NULL for a NULL pointer, so with no active tab the focus stays here.
    if (pWnd->GetSafeHwnd() != NULL) pWnd->SetFocus();
}

// --- mouse: the splitter of the shared scroll bar, the empty strip ----------

static void ForwardMouse(CWnd* pFrom, CWnd* pTarget, UINT message, UINT nFlags, CPoint point) {
    // Converts the point from pFrom's client coordinates to the target's, then sends the message
    // synchronously.
    pFrom->MapWindowPoints(pTarget, &point, 1);
    pTarget->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void CSPTabWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // A press on the splitter starts tracking with the mouse captured, so moves outside the window
    // still arrive.
    if (!m_rectTabSplitter.IsRectEmpty() && m_rectTabSplitter.PtInRect(point)) {
        m_bTrackSplitter = TRUE;
        SetCapture();
        return;
    }
    CSPBaseTabWnd::OnLButtonDown(nFlags, point);
    if (!m_bTabDrag && m_rectTabsArea.PtInRect(point)) {
        // A press on the empty part of the strip belongs to the window under it.
        if (CWnd* pTarget = FindTargetWnd(point)) ForwardMouse(this, pTarget, WM_LBUTTONDOWN, nFlags, point);
    }
}

void CSPTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double click over a child that is not a tab window goes to that child instead of the tabs.
    if (CWnd* pTarget = FindTargetWnd(point)) {
        ForwardMouse(this, pTarget, WM_LBUTTONDBLCLK, nFlags, point);
        return;
    }
    CSPBaseTabWnd::OnLButtonDblClk(nFlags, point);
}

void CSPTabWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bTrackSplitter) {
        CSPBaseTabWnd::OnMouseMove(nFlags, point);
        return;
    }
    // The scroll bar's right edge stays fixed, and its width is the distance from the cursor to
    // that edge; with the edge at 500 and the cursor at 300 it becomes 200.
    const int nScrollRight = m_rectTabSplitter.right + m_nHorzScrollWidth;
    const int nMaxWidth = nScrollRight - m_rectTabsArea.left - m_rectTabSplitter.Width() - 5;
    const int nMinWidth = 2 * ::GetSystemMetrics(SM_CXHSCROLL);
    // The width never falls below two arrow widths, and never grows so far that the splitter and
    // five pixels no longer fit right of the tabs' left edge.
    m_nHorzScrollWidth = std::max(nMinWidth, std::min(nMaxWidth, nScrollRight - (int)point.x));
    RecalcLayout();
}

void CSPTabWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // Tracking ends on release; capture is released only if this window still holds it.
    if (m_bTrackSplitter) {
        m_bTrackSplitter = FALSE;
        if (GetCapture() == this) ReleaseCapture();
    }
    CSPBaseTabWnd::OnLButtonUp(nFlags, point);
}

// Ends splitter tracking the same way when the system cancels the mouse mode.
void CSPTabWnd::OnCancelMode() {
    CSPBaseTabWnd::OnCancelMode();
    if (m_bTrackSplitter) {
        m_bTrackSplitter = FALSE;
        if (GetCapture() == this) ReleaseCapture();
    }
}

BOOL CSPTabWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (m_bFlat && !m_rectTabSplitter.IsRectEmpty()) {
        CPoint pt;
        // Uses the cursor position at the time of the call, since WM_SETCURSOR carries no point.
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        ScreenToClient(&pt);
        if (m_rectTabSplitter.PtInRect(pt)) {
            // The splitter cursor is loaded once into a static; if the resource is missing the
            // system's west-east size cursor is used.
            static HCURSOR s_hcurSplit = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(30980));
            ::SetCursor(s_hcurSplit != NULL ? s_hcurSplit : ::LoadCursor(NULL, IDC_SIZEWE));
            return TRUE;
        }
    }
    return CSPBaseTabWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSPTabWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CSPBaseTabWnd::OnSettingChange(uFlags, lpszSection);
    // Only flat strips follow the system scroll bar height, so only they are measured again.
    if (!m_bFlat) return;
    RecalcTabHeight();
    RecalcLayout();
    SyncScrollBar();
}

void CSPTabWnd::OnSysColorChange() {
    CSPBaseTabWnd::OnSysColorChange();
    // A text colour of the application's own marks its colours as chosen:
    // the system's change leaves them alone.
    if (!m_bFlat || m_clrActiveTabFg != (COLORREF)-1) return;
    // The brush is recreated from the new colour and the strip repainted.
    m_brActiveTab.DeleteObject();
    m_brActiveTab.CreateSolidBrush(GetActiveTabColor());
    Invalidate();
}

BOOL CSPTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* pHdr = (const NMHDR*)lParam;
    // Each time the tooltip shows it is moved back to the top of the z-order.
    if (pHdr != NULL && pHdr->code == TTN_SHOW && m_ToolTip.GetSafeHwnd() == pHdr->hwndFrom)
        m_ToolTip.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A header change in a child of the active window, such as a resized list column, can change
    // the scroll range, so the shared bar is synced again.
    if (pHdr != NULL && pHdr->code == HDN_ITEMCHANGED) {
        CWnd* pActive = GetActiveWnd();
        if (pActive != NULL && ::GetParent(pHdr->hwndFrom) == pActive->GetSafeHwnd()) SyncScrollBar();
    }
    return CSPBaseTabWnd::OnNotify(wParam, lParam, pResult);
}

// --- drawing -----------------------------------------------------------------

BOOL CSPTabWnd::OnEraseBkgnd(CDC* pDC) {
    // Erasing is skipped when transparent or when any tab exists; only an empty control is filled
    // with the button face colour.
    if (m_bTransparent || m_iTabsNum > 0) return TRUE;
    CRect rect;
    GetClientRect(rect);
    pDC->FillRect(rect, &spGlobalData.brBtnFace);
    return TRUE;
}

void CSPTabWnd::DrawTab(CDC* pDC, CSPTabInfo* pTab, BOOL bActive) {
    if (!pTab->m_bVisible) return;
    // The tab's index is found by a linear search; a tab not in the list is drawn with index -1.
    int iTab = -1;
    for (int i = 0; i < m_iTabsNum && iTab < 0; i++)
        if (Tab(i) == pTab) iTab = i;
    CSPVisualManager::GetInstance()->OnDrawTab(pDC, pTab->m_rect, iTab, bActive, this);
}

void CSPTabWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(rectClient);
    // The strip is painted only when shown, but the splitter is drawn in every case.
    if (!HasHiddenStrip()) {
        CRect rectStrip = m_rectTabsArea;
        CSPVisualManager::GetInstance()->OnEraseTabsArea(&dc, rectStrip, this);
        // The 3D frame lies one pixel outside the window area, in the gap RecalcLayout left for
        // it.
        if (!m_bFlat) {
            CRect rectFrame = m_rectWndArea;
            rectFrame.InflateRect(1, 1);
            dc.Draw3dRect(rectFrame, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
        }
        CFont* pOldFont = dc.SelectObject(m_bFlat ? &m_fntTabs : &spGlobalData.fontRegular);
        CRgn rgn;
        // Clipping to the strip keeps scrolled or overlapping tabs from painting over the buttons
        // or the window area.
        rgn.CreateRectRgnIndirect(rectStrip);
        dc.SelectClipRgn(&rgn);
        // Inactive tabs are drawn first so the active tab is painted over its neighbours where
        // they overlap.
        for (int i = 0; i < m_iTabsNum; i++)
            if (i != m_iActiveTab) DrawTab(&dc, Tab(i), FALSE);
        if (IsValid(m_iActiveTab)) {
            CSPTabInfo* pActive = Tab(m_iActiveTab);
            CBrush* pOldBrush = NULL;
            // The bold font chosen for the active tab is selected before drawing it.
            if (m_bIsActiveTabBold) dc.SelectObject(&spGlobalData.fontBold);
            if (m_bFlat) {
                dc.SelectObject(&m_fntTabsBold);
                pOldBrush = dc.SelectObject(&m_brActiveTab);
                dc.SetTextColor(GetActiveTabTextColor());
            }
            DrawTab(&dc, pActive, TRUE);
            if (m_bFlat) {
                dc.SelectObject(pOldBrush);
                // The active tab joins its window.
                const CRect& r = pActive->m_rect;
                // The line lies on the tab's edge facing the window, in the window's colour, so no
                // border separates them.
                const int y = m_location == LOCATION_TOP ? r.bottom - 1 : r.top;
                dc.FillSolidRect(r.left + 1, y, r.Width() - 1, 1, GetActiveTabColor());
            }
        }
        dc.SelectClipRgn(NULL);
        dc.SelectObject(pOldFont);
    }
    if (!m_rectTabSplitter.IsRectEmpty())
        dc.Draw3dRect(m_rectTabSplitter, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow);
}

// --- toolbar buttons dragged over the strip ------------------------------------

DROPEFFECT CSPTabWnd::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // Entering is handled just like a drag moving over the strip.
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CSPTabWnd::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // The parent is looked up only among windows with a permanent MFC object.
    CWnd* pParent = GetSafeHwnd() != NULL ? CWnd::FromHandlePermanent(::GetParent(GetSafeHwnd())) : NULL;
    ISPTabbedToolbar* pToolbar = SPClientOf<ISPTabbedToolbar>(pParent);
    // Only toolbar button data from a tabbed toolbar parent is accepted; anything else is refused.
    if (pToolbar == NULL || !pToolbar->IsToolbarButtonData(pDataObject)) return DROPEFFECT_NONE;
    const int iTab = GetTabFromPoint(point);
    // Hovering a dragged button over an inactive tab activates that tab.
    if (iTab >= 0 && iTab != GetActiveTab()) SetActiveTab(iTab);
    // Holding Ctrl copies the button; otherwise it is moved.
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

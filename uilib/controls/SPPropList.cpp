// SPPropList.cpp - the property list.
#include "SPPropList.h"
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "afxsyscalls.h"
#include <mbstring.h>

// Registered by name, so every window in the session gets the same message number.
// OnPropertyChanged sends it to the owner with the control id in WPARAM and the changed item's
// pointer in LPARAM.
UINT SP_PROPERTY_CHANGED = ::RegisterWindowMessage(_T("SM_PROPERTYCHANGED"));

// The splitter cursors are shared by every list in the process; the first Init that finds them
// NULL loads them, and later lists reuse them.
HCURSOR CSPPropList::s_hcurVertSplit = NULL;
HCURSOR CSPPropList::s_hcurHorzSplit = NULL;

// The distance test is abs(d) < 3, so with the divider at x = 120, presses at x = 118 through 122
// start a drag.
static const int nSplitterZone = 3;  // a press closer than this grabs a splitter

IMPLEMENT_DYNAMIC(CSPPropList, CWnd)

BEGIN_MESSAGE_MAP(CSPPropList, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_NOTIFY(HDN_ITEMCHANGEDA, CSPPropList::ID_HEADER, OnHeaderItemChanged)
    ON_NOTIFY(HDN_ITEMCHANGEDW, CSPPropList::ID_HEADER, OnHeaderItemChanged)
    ON_NOTIFY(HDN_TRACKA, CSPPropList::ID_HEADER, OnHeaderTrack)
    ON_NOTIFY(HDN_TRACKW, CSPPropList::ID_HEADER, OnHeaderTrack)
    ON_NOTIFY(HDN_ENDTRACKA, CSPPropList::ID_HEADER, OnHeaderEndTrack)
    ON_NOTIFY(HDN_ENDTRACKW, CSPPropList::ID_HEADER, OnHeaderEndTrack)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedTipText)
    ON_NOTIFY_EX_RANGE(TTN_SHOW, 0, 0xFFFF, OnTipShow)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_CTLCOLOR()
    ON_CBN_SELENDOK(CSPProp::AFX_PROPLIST_ID_INPLACE, OnSelectCombo)
    ON_CBN_CLOSEUP(CSPProp::AFX_PROPLIST_ID_INPLACE, OnCloseCombo)
    ON_WM_STYLECHANGED()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSPPropList::CSPPropList()
    : m_bHeaderCtrl(TRUE), m_bDescriptionArea(FALSE), m_nDescrHeight(0), m_bAlphabeticMode(FALSE),
      m_bShadedMargin(FALSE), m_strTrue(_T("True")), m_strFalse(_T("False")), m_hFont(NULL), m_nHeaderHeight(0),
      m_nRowHeight(0), m_nLeftColumnWidth(0), m_lstProps(10), m_lstTerminalProps(10), m_bTracking(FALSE),
      m_bTrackingDescr(FALSE), m_pSel(NULL), m_bFocused(FALSE), m_clrGray(0), m_nVertScrollOffset(0),
      m_nVertScrollPage(0), m_nVertScrollTotal(0), m_nTrackPos(-1), m_nPropertyChangedCount(0) {
    // m_rectList stays empty until AdjustLayout runs on a live window, so HitTest finds no row
    // before then.
    m_rectList.SetRectEmpty();
}

CSPPropList::~CSPPropList() { RemoveAll(); }

// CS_DBLCLKS is required for the window to receive WM_LBUTTONDBLCLK, which OnLButtonDblClk and the
// double-click handling in PreTranslateMessage depend on.
BOOL CSPPropList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), NULL, NULL);
    return CWnd::Create(lpszClass, _T(""), dwStyle, rect, pParentWnd, nID);
}

// Default() creates the window first. Init needs a real client rectangle and a parent for the
// header, scroll bar and tooltip.
int CSPPropList::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1) return -1;
    Init();
    return 0;
}

// A window subclassed after it exists, such as a dialog control, gets no WM_CREATE, so Init runs
// here. During creation OnCreate calls Init instead, so it never runs twice.
void CSPPropList::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    if (!AfxIsWindowCreationUnderWay()) Init();
}

void CSPPropList::Init() {
    if (s_hcurVertSplit == NULL) {
        // The cursor comes from the application's resources when present; otherwise the system's
        // west-east sizing cursor is used.
        s_hcurVertSplit = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(30980));
        if (s_hcurVertSplit == NULL) s_hcurVertSplit = ::LoadCursor(NULL, IDC_SIZEWE);
    }
    if (s_hcurHorzSplit == NULL) {
        s_hcurHorzSplit = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(30981));
        if (s_hcurHorzSplit == NULL) s_hcurHorzSplit = ::LoadCursor(NULL, IDC_SIZENS);
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // The width is only seeded when unset. OnSize later resets it to half the new width on every
    // resize.
    if (m_nLeftColumnWidth == 0) m_nLeftColumnWidth = rectClient.Width() / 2;

    // Both columns start 100 pixels wide; AdjustLayout's SetHeaderWidths then matches them to the
    // divider and the client width.
    CreateHeader();
    HDITEM hdi = {};
    hdi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    hdi.fmt = HDF_LEFT | HDF_STRING;
    hdi.cxy = 100;
    hdi.pszText = const_cast<LPTSTR>(_T("Property"));
    m_wndHeader.InsertItem(0, &hdi);
    hdi.pszText = const_cast<LPTSTR>(_T("Value"));
    m_wndHeader.InsertItem(1, &hdi);

    // The scroll bar is created empty; SetScrollSizes sizes, places and shows or hides it on each
    // layout.
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, ID_SCROLL_VERT);

    // TTS_ALWAYSTIP shows tips even when the list's window is inactive. The topmost z-order keeps
    // them above other windows.
    m_ToolTip.Create(this, TTS_ALWAYSTIP);
    m_ToolTip.Activate(TRUE);
    m_ToolTip.SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The order matters: the bold font is built from the current list font, and AdjustLayout
    // measures that font for the row height.
    ComputeMarginColor();
    RebuildBoldFont();
    AdjustLayout();
}

int CSPPropList::CreateHeader() {
    // Returns 0 when the header already exists or was created, and -1 when creation fails.
    if (m_wndHeader.m_hWnd != NULL) return 0;
    return m_wndHeader.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ, CRect(0, 0, 0, 0), this, ID_HEADER) ? 0 : -1;
}

HFONT CSPPropList::GetListFont() const {
    // With no font set through WM_SETFONT, the stock GUI font is used for measuring, painting and
    // the bold copy.
    return m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

void CSPPropList::ComputeMarginColor() {
    // On displays with more than 8 bits per pixel the margin gets a scaled button-face colour; on
    // palette displays it falls back to the plain button shadow colour.
    m_clrGray = spGlobalData.nBitsPerPixel > 8 ? CSPDrawEffects::ScaleColor(spGlobalData.clrBtnFace, 94)
                                               : spGlobalData.clrBtnShadow;
}

void CSPPropList::RebuildBoldFont() {
    // The old bold font is released before a new one is made from the list font's LOGFONT with
    // only the weight changed.
    m_fontBold.DeleteObject();
    LOGFONT lf = {};
    ::GetObject(GetListFont(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
}

// --- look -------------------------------------------------------------------------

void CSPPropList::EnableHeaderCtrl(BOOL bEnable, LPCTSTR lpszLeftColumn, LPCTSTR lpszRightColumn) {
    m_bHeaderCtrl = bEnable;
    // Texts are only set when turning the header on and the control exists; a NULL text becomes an
    // empty caption. Turning it off only hides it, through AdjustLayout.
    if (bEnable && m_wndHeader.m_hWnd != NULL) {
        HDITEM hdi = {};
        hdi.mask = HDI_TEXT;
        hdi.pszText = const_cast<LPTSTR>(lpszLeftColumn != NULL ? lpszLeftColumn : _T(""));
        m_wndHeader.SetItem(0, &hdi);
        hdi.pszText = const_cast<LPTSTR>(lpszRightColumn != NULL ? lpszRightColumn : _T(""));
        m_wndHeader.SetItem(1, &hdi);
    }
    AdjustLayout();
    if (m_hWnd != NULL) RedrawWindow();
}

void CSPPropList::EnableDescriptionArea(BOOL bEnable) {
    m_bDescriptionArea = bEnable;
    if (m_hWnd != NULL) {
        CRect rectClient;
        GetClientRect(rectClient);
        // The description pane takes a quarter of the client height, for example 100 pixels of a
        // 400-pixel list. Before the window exists the height is left for OnSize to set.
        m_nDescrHeight = bEnable ? rectClient.Height() / 4 : 0;
    }
    AdjustLayout();
    if (m_hWnd != NULL) RedrawWindow();
}

void CSPPropList::SetAlphabeticMode(BOOL bSet) {
    if (m_bAlphabeticMode == bSet) return;
    // An edit is dropped without saving and the selection cleared, because the rows are about to
    // change order and positions.
    EndEditItem(FALSE);
    m_bAlphabeticMode = bSet;
    m_nVertScrollOffset = 0;
    SetCurSel(NULL, FALSE);
    AdjustLayout();  // rebuilds the alphabetic list with the rows
    if (m_hWnd != NULL) RedrawWindow();
}

void CSPPropList::SetShadedMargin(BOOL bSet) {
    m_bShadedMargin = bSet;
    if (m_hWnd != NULL) RedrawWindow();
}

void CSPPropList::SetBoolLabels(LPCTSTR lpszTrue, LPCTSTR lpszFalse) {
    m_strTrue = lpszTrue;
    m_strFalse = lpszFalse;
    // the booleans' drop-downs offer the new labels
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) {
        CSPProp* pProp = m_lstProps.GetNext(pos);
        pProp->SetOwnerList(this);
    }
    if (m_hWnd != NULL) RedrawWindow();
}

// --- items ------------------------------------------------------------------------

int CSPPropList::AddProperty(CSPProp* pProp, BOOL bRedraw) {
    // Rejected are NULL, sub-items of another item, and any item already held at any depth
    // (IsParentOf counts the item itself); each returns -1. Once accepted, the list owns the item
    // and deletes it in RemoveAll.
    if (pProp == NULL || pProp->m_pParent != NULL) return -1;
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;)
        if (m_lstProps.GetNext(pos)->IsParentOf(pProp)) return -1;
    pProp->SetOwnerList(this);
    m_lstProps.AddTail(pProp);
    // The index is among top-level items only, matching GetProperty.
    const int nIndex = m_lstProps.GetCount() - 1;
    AdjustLayout();
    if (bRedraw) RedrawProperty(pProp);
    return nIndex;
}

CSPProp* CSPPropList::GetProperty(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_lstProps.GetCount()) return NULL;
    // FindIndex walks the list, so each lookup is linear in the number of top-level items.
    return m_lstProps.GetAt(m_lstProps.FindIndex(nIndex));
}

// The search is depth-first in list order and returns the first match. A top-level item's own data
// is tested before any of its sub-items.
CSPProp* CSPPropList::FindItemByData(DWORD dwData, BOOL bSearchSubItems) const {
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) {
        CSPProp* pProp = m_lstProps.GetNext(pos);
        if (pProp->m_dwData == dwData) return pProp;
        if (bSearchSubItems) {
            CSPProp* pFound = pProp->FindSubItemByData(dwData);
            if (pFound != NULL) return pFound;
        }
    }
    return NULL;
}

void CSPPropList::RemoveAll() {
    // A running edit is closed through the item without saving its text. This happens before the
    // item is deleted.
    if (m_pSel != NULL && m_pSel->m_bInPlaceEdit) m_pSel->OnEndEdit();
    m_pSel = NULL;
    // The alphabetic list only points into the item tree, so it is emptied, not deleted. Deleting
    // the top-level items releases their sub-items.
    m_lstTerminalProps.RemoveAll();
    while (!m_lstProps.IsEmpty()) delete m_lstProps.RemoveHead();
}

// The walk is pre-order: each item is followed by its sub-items, but only when it is expanded.
void CSPPropList::CollectRows(CSPProp* pProp, CList<CSPProp*, CSPProp*>& lst) const {
    lst.AddTail(pProp);
    if (!pProp->m_bExpanded) return;
    for (POSITION pos = pProp->m_lstSubItems.GetHeadPosition(); pos != NULL;)
        CollectRows(pProp->m_lstSubItems.GetNext(pos), lst);
}

void CSPPropList::GetVisibleRows(CList<CSPProp*, CSPProp*>& lst) const {
    lst.RemoveAll();
    // In alphabetic mode the rows are the flat sorted list built by ReposProperties. It holds
    // every non-group item whatever its parents' expansion.
    if (m_bAlphabeticMode) {
        for (POSITION pos = m_lstTerminalProps.GetHeadPosition(); pos != NULL;) lst.AddTail(m_lstTerminalProps.GetNext(pos));
        return;
    }
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) CollectRows(m_lstProps.GetNext(pos), lst);
}

// Rows are tested in visible order against the rectangles from the last layout. Collapsed
// descendants have empty rectangles and never match.
CSPProp* CSPPropList::HitTest(CPoint pt, ClickArea* pnArea) const {
    if (pnArea != NULL) *pnArea = ClickNone;
    if (!m_rectList.PtInRect(pt)) return NULL;
    CList<CSPProp*, CSPProp*> lst;
    GetVisibleRows(lst);
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;) {
        CSPProp* pProp = lst.GetNext(pos);
        if (!pProp->m_Rect.PtInRect(pt)) continue;
        if (pnArea != NULL) {
            // The expand-box zone is one row height wide at the list's left edge and only counts
            // for items with sub-items. Otherwise that zone belongs to the name.
            if (pt.x < m_rectList.left + m_nRowHeight && !pProp->m_lstSubItems.IsEmpty()) *pnArea = ClickExpandBox;
            else if (pt.x < m_rectList.left + m_nLeftColumnWidth) *pnArea = ClickName;
            else *pnArea = ClickValue;
        }
        return pProp;
    }
    return NULL;
}

void CSPPropList::SetCurSel(CSPProp* pProp, BOOL bRedraw) {
    // Reselecting the current item does nothing, not even the OnChangeSelection call.
    if (pProp == m_pSel) return;
    CSPProp* pOld = m_pSel;
    // Changing the selection always ends the old edit without saving; EndEditItem(FALSE) skips
    // validation.
    if (pOld != NULL && pOld->m_bInPlaceEdit) EndEditItem(FALSE);
    m_pSel = pProp;
    OnChangeSelection(m_pSel, pOld);
    if (pOld != NULL) pOld->m_rectButton.SetRectEmpty();
    if (m_pSel != NULL && m_pSel->HasButton()) {
        // The button is a square one row height minus two wide, inset one pixel. With 20-pixel
        // rows and a row spanning y 40 to 60 with right edge 300, it is (282, 41, 300, 59).
        const int nSize = m_nRowHeight - 2;
        const CRect& r = m_pSel->m_Rect;
        m_pSel->m_rectButton.SetRect(r.right - nSize, r.top + 1, r.right, r.top + 1 + nSize);
    }
    if (bRedraw) {
        RedrawProperty(pOld);
        RedrawProperty(m_pSel);
    }
}

void CSPPropList::EnsureVisible(CSPProp* pProp) {
    if (pProp == NULL || m_nRowHeight <= 0) return;
    CList<CSPProp*, CSPProp*> lst;
    GetVisibleRows(lst);
    int nIndex = 0;
    POSITION pos = lst.GetHeadPosition();
    // On a match the loop breaks before the increment, so nIndex is the row's index. Without a
    // match it ends equal to the count and the next test returns.
    for (; pos != NULL; nIndex++)
        if (lst.GetNext(pos) == pProp) break;
    if (nIndex >= lst.GetCount()) return;
    // Rows that fit come from the full list height. For example, 200 / 20 gives 10; row 15 at
    // offset 0 then needs offset 6. ScrollRows still clamps the offset to total minus page.
    const int nFit = std::max(1, m_rectList.Height() / m_nRowHeight);
    int nOffset = m_nVertScrollOffset;
    if (nIndex < nOffset) nOffset = nIndex;
    else if (nIndex >= nOffset + nFit) nOffset = nIndex - nFit + 1;
    ScrollRows(nOffset);
}

// --- layout -----------------------------------------------------------------------

void CSPPropList::SetHeaderWidths() {
    if (m_wndHeader.m_hWnd == NULL) return;
    CRect rectClient;
    GetClientRect(rectClient);
    HDITEM hdi = {};
    hdi.mask = HDI_WIDTH;
    // The header's left column is two pixels wider than the divider position; OnHeaderItemChanged
    // subtracts the same two to map back.
    hdi.cxy = m_nLeftColumnWidth + 2;
    m_wndHeader.SetItem(0, &hdi);
    // The right column is wider than the client area so the header never shows an empty area past
    // it.
    hdi.cxy = rectClient.Width() + 10;
    m_wndHeader.SetItem(1, &hdi);
}

void CSPPropList::AdjustLayout() {
    if (m_hWnd == NULL) return;
    {
        CClientDC dc(this);
        CSelectObject selFont(dc.GetSafeHdc(), GetListFont());
        TEXTMETRIC tm;
        ::GetTextMetrics(dc.GetSafeHdc(), &tm);
        // Rows are the font's height plus four pixels; a 16-pixel font gives 20-pixel rows and a
        // 24-pixel header.
        m_nRowHeight = tm.tmHeight + 4;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    if (m_bHeaderCtrl && m_wndHeader.m_hWnd != NULL) {
        m_nHeaderHeight = m_nRowHeight + 4;
        SetHeaderWidths();
        m_wndHeader.SetWindowPos(NULL, rectClient.left, rectClient.top, rectClient.Width(), m_nHeaderHeight,
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        m_nHeaderHeight = 0;
        if (m_wndHeader.m_hWnd != NULL) m_wndHeader.ShowWindow(SW_HIDE);
    }
    m_rectList = rectClient;
    m_rectList.top += m_nHeaderHeight;
    m_rectList.bottom -= m_nDescrHeight;
    // On a very small window the header and description could overlap, so the list rectangle is
    // clamped to zero height, not inverted.
    if (m_rectList.bottom < m_rectList.top) m_rectList.bottom = m_rectList.top;

    // SetScrollSizes may narrow m_rectList by the scroll bar's width, so it must run before
    // ReposProperties gives rows their widths.
    SetScrollSizes();
    ReposProperties();

    // The button follows the selected row's new rectangle. A row without a rectangle, such as one
    // inside a collapsed group, keeps the old button rectangle.
    if (m_pSel != NULL && m_pSel->HasButton() && !m_pSel->m_Rect.IsRectEmpty()) {
        const int nSize = m_nRowHeight - 2;
        const CRect& r = m_pSel->m_Rect;
        m_pSel->m_rectButton.SetRect(r.right - nSize, r.top + 1, r.right, r.top + 1 + nSize);
    }
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CSPPropList::SetScrollSizes() {
    CList<CSPProp*, CSPProp*> lst;
    GetVisibleRows(lst);
    if (m_bAlphabeticMode) {
        // the alphabetic list is rebuilt with the rows; count it the same way
        lst.RemoveAll();
        for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) {
            CList<CSPProp*, CSPProp*> all;
            CSPProp* pTop = m_lstProps.GetNext(pos);
            struct Walk {
                static void Add(CSPProp* p, CList<CSPProp*, CSPProp*>& l) {
                    if (!p->IsGroup()) l.AddTail(p);
                    for (int i = 0; i < p->GetSubItemsCount(); i++) Add(p->GetSubItem(i), l);
                }
            };
            Walk::Add(pTop, lst);
        }
    }
    m_nVertScrollTotal = lst.GetCount();
    // One row is held back from the page. With a 200-pixel list and 20-pixel rows, the page is 9.
    // With 25 rows the offset can reach 16.
    m_nVertScrollPage = m_nRowHeight > 0 ? m_rectList.Height() / m_nRowHeight - 1 : 0;
    const int cxScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    // When all rows fit, or not even two rows fit, the scroll bar is hidden and the offset resets
    // to 0.
    if (m_nVertScrollTotal <= m_nVertScrollPage || m_nVertScrollPage <= 0) {
        m_nVertScrollOffset = 0;
        if (m_wndScrollVert.m_hWnd != NULL) m_wndScrollVert.ShowWindow(SW_HIDE);
        return;
    }
    const int nMax = m_nVertScrollTotal - m_nVertScrollPage;
    m_nVertScrollOffset = std::max(0, std::min(m_nVertScrollOffset, nMax));
    // The scroll bar takes its width from the list's right side, so rows laid out afterwards stop
    // at it.
    m_rectList.right -= cxScroll;
    if (m_wndScrollVert.m_hWnd != NULL) {
        SCROLLINFO si = {};
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = m_nVertScrollTotal - 1;
        si.nPage = m_nVertScrollPage;
        si.nPos = m_nVertScrollOffset;
        m_wndScrollVert.SetScrollInfo(&si, TRUE);
        m_wndScrollVert.SetWindowPos(NULL, m_rectList.right, m_rectList.top, cxScroll, m_rectList.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void CSPPropList::AddTerminalProp(CSPProp* pProp) {
    // Groups are left out of the flat list, but their sub-items are still visited below.
    if (!pProp->IsGroup()) {
        POSITION pos = m_lstTerminalProps.GetHeadPosition();
        for (; pos != NULL; m_lstTerminalProps.GetNext(pos)) {
            // ascending by name, compared as multibyte text, case-sensitive
            if (_mbscmp((const unsigned char*)(LPCTSTR)pProp->m_strName,
                        (const unsigned char*)(LPCTSTR)m_lstTerminalProps.GetAt(pos)->m_strName) < 0)
                break;
        }
        // Insertion stops before the first name that compares greater. Equal names keep their
        // insertion order, since the new one goes after the existing ones.
        if (pos != NULL) m_lstTerminalProps.InsertBefore(pos, pProp);
        else m_lstTerminalProps.AddTail(pProp);
    }
    for (POSITION pos = pProp->m_lstSubItems.GetHeadPosition(); pos != NULL;)
        AddTerminalProp(pProp->m_lstSubItems.GetNext(pos));
}

void CSPPropList::ClearRects(CSPProp* pProp) {
    // Every item, including descendants of collapsed items, loses its rectangle first. Only rows
    // laid out again are drawn, hit-tested or given a tip.
    pProp->m_Rect.SetRectEmpty();
    for (int i = 0; i < pProp->GetSubItemsCount(); i++) ClearRects(pProp->GetSubItem(i));
}

void CSPPropList::ReposProperty(CSPProp* pProp, int& y) {
    // Each row takes the list's full width and advances y by one row height. Sub-items follow only
    // when the item is expanded.
    pProp->m_Rect.SetRect(m_rectList.left, y, m_rectList.right, y + m_nRowHeight);
    y += m_nRowHeight;
    if (!pProp->m_bExpanded) return;
    for (POSITION pos = pProp->m_lstSubItems.GetHeadPosition(); pos != NULL;)
        ReposProperty(pProp->m_lstSubItems.GetNext(pos), y);
}

void CSPPropList::ReposProperties() {
    m_lstTerminalProps.RemoveAll();
    if (m_ToolTip.m_hWnd != NULL) {
        // Each pass reads the first tool (index 0) and deletes it, so the loop ends when none are
        // left. It also stops if enumeration fails.
        while (m_ToolTip.GetToolCount() > 0) {
            TOOLINFO ti = {};
            ti.cbSize = sizeof(ti);
            if (!m_ToolTip.SendMessage(TTM_ENUMTOOLS, 0, (LPARAM)&ti)) break;
            m_ToolTip.SendMessage(TTM_DELTOOL, 0, (LPARAM)&ti);
        }
    }
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) ClearRects(m_lstProps.GetNext(pos));

    // Rows start above the list by the scrolled-off rows plus one pixel. With top 24, offset 3 and
    // 20-pixel rows, y = -37, and the fourth row lands at 23 to 43.
    int y = m_rectList.top - m_nVertScrollOffset * m_nRowHeight - 1;
    if (m_bAlphabeticMode) {
        // The flat sorted list is rebuilt from the whole tree on every layout, so it tracks added
        // items and renamed ones.
        for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) AddTerminalProp(m_lstProps.GetNext(pos));
        for (POSITION pos = m_lstTerminalProps.GetHeadPosition(); pos != NULL;) {
            CSPProp* pProp = m_lstTerminalProps.GetNext(pos);
            pProp->m_Rect.SetRect(m_rectList.left, y, m_rectList.right, y + m_nRowHeight);
            y += m_nRowHeight;
        }
    } else {
        for (POSITION pos = m_lstProps.GetHeadPosition(); pos != NULL;) ReposProperty(m_lstProps.GetNext(pos), y);
    }

    // one tip per row in view
    if (m_ToolTip.m_hWnd != NULL) {
        CList<CSPProp*, CSPProp*> lst;
        GetVisibleRows(lst);
        // Tool ids count every visible row, including off-screen ones. OnNeedTipText finds the
        // item by hit-testing the cursor, not by the id.
        UINT_PTR nID = 1;
        for (POSITION pos = lst.GetHeadPosition(); pos != NULL; nID++) {
            CRect rect = lst.GetNext(pos)->m_Rect;
            rect.IntersectRect(rect, m_rectList);
            if (!rect.IsRectEmpty()) m_ToolTip.AddTool(this, LPSTR_TEXTCALLBACK, rect, nID);
        }
    }

    // a running edit follows its row
    if (m_pSel != NULL && m_pSel->m_bInPlaceEdit && m_pSel->m_pWndInPlace != NULL) {
        CRect rectEdit = m_pSel->GetEditRect();
        // The colour item's editor starts one row height plus two pixels further right than other
        // items' editors.
        if (DYNAMIC_DOWNCAST(CSPColorProp, m_pSel) != NULL) rectEdit.left += m_nRowHeight + 2;
        // The editor is hidden while its row is even partly scrolled out of the list area. It
        // reappears when the row is back in view.
        const BOOL bShow = m_pSel->m_Rect.top >= m_rectList.top - 1 && m_pSel->m_Rect.bottom <= m_rectList.bottom;
        m_pSel->m_pWndInPlace->SetWindowPos(NULL, rectEdit.left, rectEdit.top, rectEdit.Width(), rectEdit.Height(),
                                            SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

void CSPPropList::ScrollRows(int nNewOffset) {
    // The offset is clamped to 0 through total minus page. With 25 rows and a page of 9, any
    // request above 16 becomes 16.
    const int nMax = std::max(0, m_nVertScrollTotal - m_nVertScrollPage);
    if (m_nVertScrollTotal <= m_nVertScrollPage) nNewOffset = 0;
    nNewOffset = std::max(0, std::min(nNewOffset, nMax));
    if (nNewOffset == m_nVertScrollOffset) return;
    m_nVertScrollOffset = nNewOffset;
    if (m_wndScrollVert.m_hWnd != NULL) m_wndScrollVert.SetScrollPos(m_nVertScrollOffset);
    // Relayout moves every row rectangle and rebuilds the tooltip regions. The selected item's
    // button is recomputed because it is stored in list coordinates.
    ReposProperties();
    if (m_pSel != NULL && m_pSel->HasButton()) {
        const int nSize = m_nRowHeight - 2;
        const CRect& r = m_pSel->m_Rect;
        m_pSel->m_rectButton.SetRect(r.right - nSize, r.top + 1, r.right, r.top + 1 + nSize);
    }
    InvalidateRect(m_rectList);
}

void CSPPropList::RedrawProperty(CSPProp* pProp) {
    if (pProp == NULL || m_hWnd == NULL) return;
    // The invalidation skips the erase; OnPaint repaints the whole area itself.
    if (!pProp->m_Rect.IsRectEmpty()) InvalidateRect(pProp->m_Rect, FALSE);
    // The description pane shows the selected item's name and text, so it is repainted with that
    // row.
    if (m_bDescriptionArea && pProp == m_pSel) {
        CRect rectClient;
        GetClientRect(rectClient);
        rectClient.top = m_rectList.bottom;
        InvalidateRect(rectClient, FALSE);
    }
}

// --- editing ----------------------------------------------------------------------

BOOL CSPPropList::EditItem(CSPProp* pProp, LPPOINT lptClick) {
    if (pProp == NULL) return FALSE;
    // A running edit must be saved first. If its text is refused, no other edit starts.
    if (!EndEditItem(TRUE)) return FALSE;
    if (pProp->IsGroup()) return FALSE;
    // An item that opens no editor still counts as handled, so callers see TRUE but must check
    // m_bInPlaceEdit.
    if (!pProp->OnEdit(lptClick)) return TRUE;
    RedrawProperty(pProp);
    SetCurSel(pProp, TRUE);
    if (pProp->m_pWndInPlace != NULL) {
        pProp->m_pWndInPlace->SetFocus();
        // All of the editor's text is selected, so typing replaces the old value.
        pProp->m_pWndInPlace->SendMessage(EM_SETSEL, 0, -1);
    }
    // presses outside the editor come to the list (PreTranslateMessage)
    SetCapture();
    return TRUE;
}

BOOL CSPPropList::EndEditItem(BOOL bUpdateData) {
    // With no running edit there is nothing to end, which counts as success.
    if (m_pSel == NULL || !m_pSel->m_bInPlaceEdit) return TRUE;
    // When saving, both ValidateItem and the item's own parse must accept the text. Otherwise the
    // list beeps, the editor stays open and FALSE is returned.
    if (bUpdateData && (!ValidateItem(m_pSel) || !m_pSel->OnUpdateValue())) {
        ::MessageBeep((UINT)-1);
        return FALSE;
    }
    // Focus is taken back only when the editor or its combo holds it, so focus that moved to
    // another window is left alone.
    const BOOL bEditorFocused = IsInPlaceWindow(::GetFocus());
    if (bEditorFocused) SetFocus();
    m_pSel->OnEndEdit();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    RedrawProperty(m_pSel);
    return TRUE;
}

void CSPPropList::ClickItemButton(CSPProp* pProp, CPoint point) {
    if (pProp == NULL) return;
    // The change check compares formatted text before and after the button's work. For a colour,
    // "(0,0,0)" becoming a new text would trigger one notification.
    const CString strOld = pProp->FormatProperty();
    const int nChanges = m_nPropertyChangedCount;
    pProp->OnClickButton(point);
    // the item may have reported the change itself: once is enough
    if (nChanges == m_nPropertyChangedCount && pProp->FormatProperty() != strOld) OnPropertyChanged(pProp);
}

void CSPPropList::OnClickButton(CPoint point) {
    if (m_pSel != NULL && m_pSel->HasButton()) ClickItemButton(m_pSel, point);
}

// The counter rises even for NULL, so ClickItemButton can tell that a notification was already
// sent during the click.
void CSPPropList::OnPropertyChanged(CSPProp* pProp) {
    m_nPropertyChangedCount++;
    if (pProp == NULL) return;
    pProp->Redraw();
    CWnd* pOwner = GetOwner();
    // The message is sent synchronously, so the owner handles the change before this call returns.
    if (pOwner != NULL && pOwner->m_hWnd != NULL)
        pOwner->SendMessage(SP_PROPERTY_CHANGED, (WPARAM)GetDlgCtrlID(), (LPARAM)pProp);
}

BOOL CSPPropList::IsInPlaceWindow(HWND hWnd) const {
    // The check also covers child windows of the editor and the combo, for example the edit part
    // inside a combo box.
    if (hWnd == NULL || m_pSel == NULL) return FALSE;
    return (m_pSel->m_pWndInPlace != NULL && (hWnd == m_pSel->m_pWndInPlace->m_hWnd ||
                                               ::IsChild(m_pSel->m_pWndInPlace->m_hWnd, hWnd))) ||
           (m_pSel->m_pWndCombo != NULL &&
            (hWnd == m_pSel->m_pWndCombo->m_hWnd || ::IsChild(m_pSel->m_pWndCombo->m_hWnd, hWnd)));
}

BOOL CSPPropList::PreTranslateMessage(MSG* pMsg) {
    // Mouse messages are relayed before any other handling so tips track the cursor even while an
    // edit holds the capture.
    if (m_ToolTip.m_hWnd != NULL && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_ToolTip.RelayEvent(pMsg);

    // Only an enabled item with a running editor changes message handling; otherwise default
    // translation applies.
    if (m_pSel == NULL || !m_pSel->m_bInPlaceEdit || !m_pSel->IsEnabled()) return CWnd::PreTranslateMessage(pMsg);
    CSPProp* pSel = m_pSel;
    CComboBox* pCombo = pSel->m_pWndCombo;
    const BOOL bDropped = pCombo != NULL && pCombo->m_hWnd != NULL && pCombo->GetDroppedState();

    switch (pMsg->message) {
    case WM_KEYDOWN:
        if (!IsInPlaceWindow(pMsg->hwnd)) break;
        // Enter with the combo open takes the highlighted option and closes the list but keeps
        // editing. Otherwise Enter saves and ends the edit.
        if (pMsg->wParam == VK_RETURN) {
            if (bDropped) {
                pSel->OnSelectCombo();
                pCombo->ShowDropDown(FALSE);
                return TRUE;
            }
            EndEditItem(TRUE);
            return TRUE;
        }
        // Escape first only closes an open drop-down; a second Escape ends the edit without
        // saving.
        if (pMsg->wParam == VK_ESCAPE) {
            if (bDropped) {
                pCombo->ShowDropDown(FALSE);
                return TRUE;
            }
            EndEditItem(FALSE);
            return TRUE;
        }
        // For an item that disallows typing, every other key aimed at its editor is swallowed.
        // Editable items pass keys on to the editor.
        return pSel->IsAllowEdit() ? FALSE : TRUE;
    case WM_SYSKEYDOWN:
        if (!IsInPlaceWindow(pMsg->hwnd)) break;
        // Alt+Down opens the item's button action. The point (-1, -1) marks a keyboard start
        // rather than a click.
        if (pMsg->wParam == VK_DOWN) {
            ClickItemButton(pSel, CPoint(-1, -1));
            return TRUE;
        }
        break;
    case WM_CHAR:
        // Characters are eaten for read-only items so the editor text cannot change.
        if (IsInPlaceWindow(pMsg->hwnd) && !pSel->IsAllowEdit()) return TRUE;
        break;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        CPoint pt = pMsg->pt;
        ScreenToClient(&pt);
        HWND hWndEditor = pSel->m_pWndInPlace != NULL ? pSel->m_pWndInPlace->m_hWnd : NULL;
        BOOL bOnEditor = IsInPlaceWindow(pMsg->hwnd);
        // While the list holds the capture, presses over the editor arrive addressed to the list.
        // They are matched against the editor's screen rectangle and sent on with the editor's own
        // client coordinates.
        if (!bOnEditor && pMsg->hwnd == m_hWnd && pMsg->message != WM_NCLBUTTONDOWN && hWndEditor != NULL &&
            ::IsWindowVisible(hWndEditor)) {
            // the list holds the capture while editing: a press on the
            // editor is the editor's
            CRect rectEditor;
            ::GetWindowRect(hWndEditor, rectEditor);
            if (rectEditor.PtInRect(pMsg->pt)) {
                // The capture is released before forwarding so the editor receives its own
                // follow-up mouse messages.
                if (::GetCapture() == m_hWnd) ::ReleaseCapture();
                if (pMsg->message == WM_LBUTTONDBLCLK && !pSel->IsAllowEdit()) {
                    // pt is in list client coordinates here, not the editor's.
                    pSel->OnDblClick(pt);
                    return TRUE;
                }
                CPoint ptEditor = pMsg->pt;
                ::ScreenToClient(hWndEditor, &ptEditor);
                ::SendMessage(hWndEditor, pMsg->message, pMsg->wParam, MAKELPARAM(ptEditor.x, ptEditor.y));
                return TRUE;
            }
        }
        if (bOnEditor) {
            if (pMsg->message == WM_LBUTTONDBLCLK && !pSel->IsAllowEdit()) {
                pSel->OnDblClick(pt);
                return TRUE;
            }
            break;
        }
        // A double-click outside the editor is left to OnLButtonDblClk.
        if (pMsg->message == WM_LBUTTONDBLCLK) break;
        // A press on the item's button runs the button action without ending the edit.
        if (pSel->m_rectButton.PtInRect(pt)) {
            ClickItemButton(pSel, pt);
            return TRUE;
        }
        // A press elsewhere tries to save the edit. If the text is refused, the press is swallowed
        // so the editor stays open.
        if (!EndEditItem(TRUE)) return TRUE;
        break;
    }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CSPPropList::OnSelectCombo() {
    // CBN_SELENDOK from the in-place combo, identified by AFX_PROPLIST_ID_INPLACE, is passed to
    // the selected item.
    if (m_pSel != NULL) m_pSel->OnSelectCombo();
}

void CSPPropList::OnCloseCombo() {
    // When the combo's list closes, the selected item's button is released.
    if (m_pSel != NULL) m_pSel->OnReleaseButton();
}

void CSPPropList::OnSelectColor(COLORREF color) {
    // Only a selected colour item reacts; a colour chosen for any other selection is ignored.
    CSPColorProp* pColorProp = DYNAMIC_DOWNCAST(CSPColorProp, m_pSel);
    if (pColorProp == NULL) return;
    const COLORREF colorOld = pColorProp->GetColor();
    pColorProp->SetColor(color);
    // Picking the same colour again sends no change notification, but the popup still closes.
    if (color != colorOld) OnPropertyChanged(pColorProp);
    CloseColorPopup();
}

void CSPPropList::CloseColorPopup() {
    CSPColorProp* pColorProp = DYNAMIC_DOWNCAST(CSPColorProp, m_pSel);
    if (pColorProp == NULL) return;
    // Only the item's popup pointer is cleared here; the popup window is not destroyed. The button
    // is shown raised again and focus returns to the editor when one exists.
    pColorProp->m_pPopup = NULL;
    pColorProp->m_bButtonIsDown = FALSE;
    RedrawProperty(pColorProp);
    if (pColorProp->m_pWndInPlace != NULL && pColorProp->m_pWndInPlace->m_hWnd != NULL)
        pColorProp->m_pWndInPlace->SetFocus();
}

// --- painting ---------------------------------------------------------------------

void CSPPropList::OnPaint() {
    CPaintDC dcPaint(this);
    CRect rectClient;
    GetClientRect(rectClient);
    CRect rectClip;
    dcPaint.GetClipBox(rectClip);

    // Drawn off screen when a memory bitmap can be made, else straight on.
    CDC dcMem;
    CBitmap bmp;
    // The bitmap is only attempted after the memory DC succeeds. If either fails, painting goes
    // straight to the screen.
    const BOOL bBuffered = dcMem.CreateCompatibleDC(&dcPaint) &&
                           bmp.CreateCompatibleBitmap(&dcPaint, rectClient.Width(), rectClient.Height());
    CDC* pDC = bBuffered ? &dcMem : &dcPaint;
    CSelectObject selBitmap(bBuffered ? dcMem.GetSafeHdc() : NULL, bmp.GetSafeHandle());
    // The whole client area is filled with the window colour, which is why OnEraseBkgnd can skip
    // erasing.
    pDC->FillSolidRect(rectClient, ::GetSysColor(COLOR_WINDOW));
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkMode(TRANSPARENT);
    {
        CSelectObject selFont(pDC->GetSafeHdc(), GetListFont());
        OnDrawList(pDC);
        if (m_bDescriptionArea) {
            CRect rectDescr = rectClient;
            rectDescr.top = m_rectList.bottom;
            rectDescr.DeflateRect(1, 1);
            OnDrawDescription(pDC, rectDescr);
        }
    }
    if (bBuffered) {
        // Only the clip box is copied, so a small invalidated row costs a small blit.
        dcPaint.BitBlt(rectClip.left, rectClip.top, rectClip.Width(), rectClip.Height(), &dcMem, rectClip.left,
                       rectClip.top, SRCCOPY);
    }
}

// Returning TRUE skips the background erase; OnPaint fills everything, so erasing would only add
// flicker.
BOOL CSPPropList::OnEraseBkgnd(CDC*) { return TRUE; }

void CSPPropList::OnDrawList(CDC* pDC) {
    // The divider runs from one pixel above the list top to its bottom, at the left column's
    // width.
    const int x = m_rectList.left + m_nLeftColumnWidth;
    pDC->FillSolidRect(x, m_rectList.top - 1, 1, m_rectList.bottom - m_rectList.top + 1,
                       m_bShadedMargin ? m_clrGray : spGlobalData.clrBtnShadow);
    const CList<CSPProp*, CSPProp*>& lst = m_bAlphabeticMode ? m_lstTerminalProps : m_lstProps;
    // Drawing stops at the first row that starts at or below the list's bottom, because rows are
    // laid out in increasing y order.
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL;)
        if (!OnDrawProperty(pDC, lst.GetNext(pos))) break;
}

BOOL CSPPropList::OnDrawProperty(CDC* pDC, CSPProp* pProp) const {
    const CRect rect = pProp->m_Rect;
    if (!rect.IsRectEmpty()) {
        // FALSE tells the caller, and the recursion above it, to stop, since every later row lies
        // lower.
        if (rect.top >= m_rectList.bottom) return FALSE;
        // Rows wholly above the list area are skipped but still walked, because their sub-items
        // may be in view.
        if (rect.bottom > m_rectList.top) {
            CSaveDC savedRow(pDC);
            pDC->IntersectClipRect(m_rectList);
            const int xDivider = m_rectList.left + m_nLeftColumnWidth;
            CRect rectMargin(rect.left, rect.top, rect.left + m_nRowHeight, rect.bottom);
            if (m_bShadedMargin) pDC->FillSolidRect(rectMargin, m_clrGray);
            // The expand box sits in the left margin, one row height wide. It is only drawn for
            // items with sub-items.
            if (!pProp->m_lstSubItems.IsEmpty()) pProp->OnDrawExpandBox(pDC, rectMargin);

            CRect rectName(rectMargin.right, rect.top, xDivider, rect.bottom);
            if (pProp == m_pSel) {
                // The selected name is filled with the highlight colour while the list has focus,
                // and with button face otherwise.
                pDC->FillSolidRect(rectName, m_bFocused ? ::GetSysColor(COLOR_HIGHLIGHT) : spGlobalData.clrBtnFace);
            }
            {
                CSaveDC savedName(pDC);
                pDC->IntersectClipRect(rectName);
                // a group's name in bold (no font, no selection)
                CSelectObject selFont(pDC->GetSafeHdc(), pProp->IsGroup() ? m_fontBold.GetSafeHandle() : NULL);
                COLORREF clrOld = pDC->GetTextColor();
                if (pProp == m_pSel && m_bFocused) pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
                pProp->OnDrawName(pDC, rectName);
                if (pProp == m_pSel && m_bFocused) pDC->SetTextColor(clrOld);
            }
            if (!pProp->IsGroup()) {
                CRect rectValue(xDivider + 1, rect.top, rect.right, rect.bottom);
                // The value stops at the button's left edge, so the text never runs under the
                // button.
                if (!pProp->m_rectButton.IsRectEmpty()) rectValue.right = pProp->m_rectButton.left;
                CSaveDC savedValue(pDC);
                pDC->IntersectClipRect(rectValue);
                pProp->OnDrawValue(pDC, rectValue);
            }
            if (!pProp->m_rectButton.IsRectEmpty()) pProp->OnDrawButton(pDC, pProp->m_rectButton);
            // the row's grid line
            pDC->FillSolidRect(rect.left + m_nRowHeight, rect.bottom - 1, rect.Width() - m_nRowHeight, 1,
                               m_bShadedMargin ? m_clrGray : spGlobalData.clrBtnFace);
        }
    }
    // In alphabetic mode sub-items are rows of the flat list themselves, so they are not walked
    // again. Collapsed items also stop here.
    if (m_bAlphabeticMode || !pProp->m_bExpanded) return TRUE;
    for (POSITION pos = pProp->m_lstSubItems.GetHeadPosition(); pos != NULL;)
        if (!OnDrawProperty(pDC, pProp->m_lstSubItems.GetNext(pos))) return FALSE;
    return TRUE;
}

void CSPPropList::OnDrawDescription(CDC* pDC, CRect rect) {
    pDC->FillRect(rect, &spGlobalData.brBtnFace);
    CRect rectFrame = rect;
    // The frame starts four pixels down, leaving a gap below the splitter.
    rectFrame.top += 4;
    pDC->Draw3dRect(rectFrame, spGlobalData.clrBtnShadow, spGlobalData.clrBtnShadow);
    if (m_pSel == NULL) return;
    rectFrame.DeflateRect(4, 4);
    COLORREF clrOld = pDC->SetTextColor(spGlobalData.clrBtnText);
    int nHeight = 0;
    {
        CSelectObject selFont(pDC->GetSafeHdc(), m_fontBold.GetSafeHandle());
        CRect rectName = rectFrame;
        // The name's drawn height decides where the description starts; the description begins two
        // pixels below it.
        nHeight = pDC->DrawText(m_pSel->m_strName, rectName, DT_SINGLELINE | DT_NOPREFIX);
    }
    CRect rectDescr = rectFrame;
    rectDescr.top += nHeight + 2;
    // The description wraps words and ends with an ellipsis when it does not fit the frame.
    pDC->DrawText(m_pSel->m_strDescr, rectDescr, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SetTextColor(clrOld);
}

// --- messages ---------------------------------------------------------------------

void CSPPropList::OnSize(UINT, int cx, int cy) {
    Default();
    // A resize drops any edit without saving. It also resets the divider to half the width and the
    // description to a quarter of the height, discarding dragged positions.
    EndEditItem(FALSE);
    m_nLeftColumnWidth = cx / 2;
    m_nDescrHeight = m_bDescriptionArea ? cy / 4 : 0;
    AdjustLayout();
}

LRESULT CSPPropList::OnSetFont(WPARAM wParam, LPARAM lParam) {
    // A NULL font handle falls back to the stock GUI font through GetListFont. A nonzero lParam
    // asks for a repaint, as WM_SETFONT defines.
    m_hFont = (HFONT)wParam;
    RebuildBoldFont();
    AdjustLayout();
    if (lParam) Invalidate();
    return 0;
}

LRESULT CSPPropList::OnGetFont(WPARAM, LPARAM) { return (LRESULT)GetListFont(); }

void CSPPropList::OnSettingChange(UINT, LPCTSTR) {
    Default();
    AdjustLayout();
}

void CSPPropList::OnSysColorChange() {
    Default();
    // The margin colour derives from the system colours, so it is recomputed on a colour change.
    ComputeMarginColor();
    Invalidate();
}

void CSPPropList::OnStyleChanged(int, LPSTYLESTRUCT) {
    Default();
    AdjustLayout();
}

void CSPPropList::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }

void CSPPropList::OnNcPaint() {
    const DWORD dwStyle = GetStyle(), dwExStyle = GetExStyle();
    // With neither border style, default non-client painting is used.
    if (!(dwStyle & WS_BORDER) && !(dwExStyle & WS_EX_CLIENTEDGE)) {
        Default();
        return;
    }
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(rect);
    rect.OffsetRect(-rect.left, -rect.top);
    if (dwExStyle & WS_EX_CLIENTEDGE) {
        // A sunken two-pixel edge is drawn for the client-edge style. WS_BORDER then adds a
        // one-pixel shadow frame inside it.
        dc.DrawEdge(rect, EDGE_SUNKEN, BF_RECT);
        rect.DeflateRect(2, 2);
    }
    if (dwStyle & WS_BORDER) dc.Draw3dRect(rect, spGlobalData.clrBtnShadow, spGlobalData.clrBtnShadow);
}

void CSPPropList::OnDestroy() {
    // The items and their running edit are cleaned up while the list window still exists.
    RemoveAll();
    Default();
}

void CSPPropList::OnHeaderItemChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    HDITEM hdi = {};
    hdi.mask = HDI_WIDTH;
    if (!m_wndHeader.GetItem(0, &hdi)) return;
    // This maps back from SetHeaderWidths' two extra pixels: a header column of 122 gives a
    // divider at 120.
    m_nLeftColumnWidth = hdi.cxy - 2;
    ReposProperties();
    InvalidateRect(m_rectList);
}

void CSPPropList::DrawTrackLine(int nPos, BOOL bVert) {
    CClientDC dc(this);
    // DSTINVERT makes the line its own eraser: drawing twice at one spot restores the pixels.
    // Callers therefore redraw the old position before drawing the new one.
    if (bVert) dc.PatBlt(nPos, m_rectList.top, 1, m_rectList.Height(), DSTINVERT);
    else {
        CRect rectClient;
        GetClientRect(rectClient);
        dc.PatBlt(rectClient.left, nPos, rectClient.Width(), 1, DSTINVERT);
    }
}

void CSPPropList::OnHeaderTrack(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    NMHEADER* pHeader = (NMHEADER*)pNMHDR;
    if (pHeader->pitem == NULL || !(pHeader->pitem->mask & HDI_WIDTH)) return;
    // The tracked width is clamped to the list's width so the line stays inside it.
    const int nWidth = std::max(0, std::min(pHeader->pitem->cxy, m_rectList.Width()));
    const int nPos = m_rectList.left + nWidth;
    if (m_nTrackPos >= 0) DrawTrackLine(m_nTrackPos, TRUE);
    DrawTrackLine(nPos, TRUE);
    m_nTrackPos = nPos;
}

void CSPPropList::OnHeaderEndTrack(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // Only the line is erased here. The new width arrives through HDN_ITEMCHANGED in
    // OnHeaderItemChanged.
    if (m_nTrackPos >= 0) DrawTrackLine(m_nTrackPos, TRUE);
    m_nTrackPos = -1;
}

BOOL CSPPropList::OnTipShow(UINT, NMHDR* pNMH, LRESULT* pResult) {
    ::SetWindowPos(pNMH->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    *pResult = 0;
    return FALSE;
}

BOOL CSPPropList::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult) {
    // The text must outlive this handler, because the tooltip reads lpszText after it returns.
    static CString strTipText;
    *pResult = 0;
    CPoint pt;
    AfxGetSystemCalls().pfnGetCursorPos(&pt);
    ScreenToClient(&pt);
    ClickArea nArea = ClickNone;
    CSPProp* pProp = HitTest(pt, &nArea);
    if (pProp == NULL) return FALSE;
    // Presses in the value area give the value's tip; name and expand-box areas give the name's
    // tip. An empty tip shows nothing.
    strTipText = nArea == ClickValue ? pProp->GetValueTooltip() : pProp->GetNameTooltip();
    if (strTipText.IsEmpty()) return FALSE;
    NMTTDISPINFO* pTTT = (NMTTDISPINFO*)pNMH;
    pTTT->lpszText = const_cast<LPTSTR>((LPCTSTR)strTipText);
    ::SendMessage(pNMH->hwndFrom, WM_SETFONT, (WPARAM)GetListFont(), FALSE);
    return TRUE;
}

void CSPPropList::OnLButtonDown(UINT, CPoint point) {
    // The list takes focus first. If an edit was running, PreTranslateMessage has already handled
    // this press.
    SetFocus();
    if (m_bDescriptionArea) {
        // A press within the splitter zone of the description pane's top edge starts a drag. Other
        // presses in the pane are ignored.
        if (abs(point.y - m_rectList.bottom) < nSplitterZone) {
            m_bTrackingDescr = TRUE;
            SetCapture();
            m_nTrackPos = point.y;
            DrawTrackLine(point.y, FALSE);
            return;
        }
        if (point.y >= m_rectList.bottom) return;
    }
    const int xSplitter = m_rectList.left + m_nLeftColumnWidth;
    // The column splitter only grabs below the header; the header handles its own column drag.
    if (abs(point.x - xSplitter) < nSplitterZone && point.y >= m_rectList.top) {
        m_bTracking = TRUE;
        SetCapture();
        m_nTrackPos = point.x;
        DrawTrackLine(point.x, TRUE);
        return;
    }
    ClickArea nArea = ClickNone;
    CSPProp* pHit = HitTest(point, &nArea);
    if (pHit == NULL) return;
    SetCurSel(pHit, TRUE);
    if (m_pSel != pHit) return;  // the old item's edit refused to end
    if (nArea == ClickExpandBox) {
        pHit->Expand(!pHit->IsExpanded());
        return;
    }
    // A press on the button starts an edit if none runs, and then triggers the button only if an
    // edit is now running.
    if (pHit->m_rectButton.PtInRect(point)) {
        if (!pHit->m_bInPlaceEdit && pHit->IsEnabled()) EditItem(pHit, &point);
        if (pHit->m_bInPlaceEdit) OnClickButton(point);
        return;
    }
    if (nArea == ClickValue && pHit->IsEnabled()) EditItem(pHit, &point);
}

void CSPPropList::OnLButtonDblClk(UINT, CPoint point) {
    ClickArea nArea = ClickNone;
    CSPProp* pHit = HitTest(point, &nArea);
    // The first click of a double-click already selected the row, so only the selected row reacts.
    if (pHit == NULL || pHit != m_pSel) return;
    // Groups toggle on a double-click anywhere; other items toggle only on their expand box.
    if (pHit->IsGroup() || (nArea == ClickExpandBox)) {
        pHit->Expand(!pHit->IsExpanded());
        return;
    }
    if (!pHit->IsEnabled()) return;
    if (!pHit->m_bInPlaceEdit && !EditItem(pHit, &point)) return;
    if (!pHit->m_bInPlaceEdit) return;
    // the click goes on into the editor
    if (!pHit->IsAllowEdit()) pHit->OnDblClick(point);
    else if (pHit->m_pWndInPlace != NULL) pHit->m_pWndInPlace->SendMessage(EM_SETSEL, 0, -1);
}

void CSPPropList::OnMouseMove(UINT, CPoint point) {
    if (!m_bTracking && !m_bTrackingDescr) return;
    // The column drag follows x and the description drag follows y; the previous line is inverted
    // away first.
    const int nPos = m_bTracking ? point.x : point.y;
    if (m_nTrackPos >= 0) DrawTrackLine(m_nTrackPos, m_bTracking);
    DrawTrackLine(nPos, m_bTracking);
    m_nTrackPos = nPos;
}

void CSPPropList::EndTracking(CPoint point) {
    if (m_nTrackPos >= 0) DrawTrackLine(m_nTrackPos, m_bTracking);
    m_nTrackPos = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    CRect rectClient;
    GetClientRect(rectClient);
    if (m_bTracking) {
        m_bTracking = FALSE;
        // The divider stays between one row height and the client width less a scroll bar and five
        // pixels. With width 300, a 17-pixel bar and 20-pixel rows, a drop at x = 10 gives 20, and
        // a drop at 290 gives 278.
        const int nMax = rectClient.Width() - ::GetSystemMetrics(SM_CXVSCROLL) - 5;
        m_nLeftColumnWidth = std::max(m_nRowHeight, std::min((int)point.x, nMax));
        SetHeaderWidths();
        AdjustLayout();
    } else if (m_bTrackingDescr) {
        m_bTrackingDescr = FALSE;
        // at least one row of text, and at least two rows left to the list
        const int nMin = m_nRowHeight + 8;
        const int nMax = rectClient.Height() - m_nHeaderHeight - 2 * m_nRowHeight;
        // The height is measured up from the client bottom. With height 400, a 24-pixel header and
        // 20-pixel rows, the limits are 28 to 336, and a drop at y = 380 gives 28. When the
        // maximum falls below the minimum, the minimum wins.
        m_nDescrHeight = std::max(nMin, std::min((int)(rectClient.bottom - point.y), nMax));
        AdjustLayout();
    }
}

void CSPPropList::OnLButtonUp(UINT, CPoint point) {
    if (m_bTracking || m_bTrackingDescr) EndTracking(point);
}

void CSPPropList::OnCancelMode() {
    Default();
    // A cancelled drag erases its line and keeps the old divider and pane sizes.
    if (m_nTrackPos >= 0 && (m_bTracking || m_bTrackingDescr)) DrawTrackLine(m_nTrackPos, m_bTracking);
    m_nTrackPos = -1;
    m_bTracking = m_bTrackingDescr = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CSPPropList::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        CPoint pt;
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        ScreenToClient(&pt);
        // The split cursors use the same zone as OnLButtonDown, so the cursor matches what a press
        // would do.
        if (m_bDescriptionArea && abs(pt.y - m_rectList.bottom) < nSplitterZone) {
            ::SetCursor(s_hcurHorzSplit);
            return TRUE;
        }
        if (abs(pt.x - (m_rectList.left + m_nLeftColumnWidth)) < nSplitterZone && m_rectList.PtInRect(pt)) {
            ::SetCursor(s_hcurVertSplit);
            return TRUE;
        }
        ClickArea nArea = ClickNone;
        CSPProp* pProp = HitTest(pt, &nArea);
        // Over a value the item can set its own cursor; when it declines, the default cursor is
        // used.
        if (pProp != NULL && nArea == ClickValue && pProp->OnSetCursor()) return TRUE;
    }
    (void)pWnd;
    (void)message;
    return (BOOL)Default();
}

void CSPPropList::SelectRow(int nRowDelta, BOOL bAbsolute) {
    CList<CSPProp*, CSPProp*> lst;
    GetVisibleRows(lst);
    const int nCount = lst.GetCount();
    if (nCount == 0) return;
    int nIndex = -1;
    int i = 0;
    for (POSITION pos = lst.GetHeadPosition(); pos != NULL; i++)
        if (lst.GetNext(pos) == m_pSel) nIndex = i;
    // With no current selection a relative move always lands on the first row. The target is then
    // clamped: with 5 rows, row 3 plus a page of 9 gives row 4.
    int nNew = bAbsolute ? nRowDelta : (nIndex < 0 ? 0 : nIndex + nRowDelta);
    nNew = std::max(0, std::min(nNew, nCount - 1));
    CSPProp* pNew = lst.GetAt(lst.FindIndex(nNew));
    SetCurSel(pNew, TRUE);
    EnsureVisible(pNew);
}

void CSPPropList::OnKeyDown(UINT nChar, UINT, UINT) {
    // Page keys move by the scroll page, at least one row even when the list is tiny.
    const int nPage = std::max(1, m_nVertScrollPage);
    switch (nChar) {
    case VK_UP: SelectRow(-1, FALSE); break;
    case VK_DOWN: SelectRow(1, FALSE); break;
    case VK_HOME: SelectRow(0, TRUE); break;
    // End asks for a very large absolute row; SelectRow clamps it to the last row.
    case VK_END: SelectRow(INT_MAX / 2, TRUE); break;
    case VK_PRIOR: SelectRow(-nPage, FALSE); break;
    case VK_NEXT: SelectRow(nPage, FALSE); break;
    case VK_LEFT:
    case VK_SUBTRACT:
        // Left and minus collapse, and right and plus expand, only items that have sub-items.
        if (m_pSel != NULL && !m_pSel->m_lstSubItems.IsEmpty() && m_pSel->IsExpanded()) m_pSel->Expand(FALSE);
        break;
    case VK_RIGHT:
    case VK_ADD:
        if (m_pSel != NULL && !m_pSel->m_lstSubItems.IsEmpty() && !m_pSel->IsExpanded()) m_pSel->Expand(TRUE);
        break;
    default:
        Default();
    }
}

void CSPPropList::OnChar(UINT nChar, UINT, UINT) {
    // Control characters and disabled or group items do not start an edit.
    if (nChar < ' ' || m_pSel == NULL || !m_pSel->IsEnabled() || m_pSel->IsGroup()) return;
    CSPProp* pSel = m_pSel;
    if (!EditItem(pSel, NULL) || !pSel->m_bInPlaceEdit) return;
    // The typed character is handed to the new editor, so the first key press becomes its input.
    pSel->PushChar(nChar);
}

// Arrows and characters stay with the list rather than dialog navigation. Tab and Enter are not
// requested.
UINT CSPPropList::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CSPPropList::OnSetFocus(CWnd*) {
    Default();
    // Focus changes the selected row's colours, so that row is repainted.
    m_bFocused = TRUE;
    RedrawProperty(m_pSel);
}

void CSPPropList::OnKillFocus(CWnd* pNewWnd) {
    Default();
    // Focus moving into a child, such as the editor or its combo, keeps the edit and the focused
    // look.
    if (pNewWnd != NULL && IsChild(pNewWnd)) return;
    // The item can keep its edit open while focus leaves, as the colour item may while its popup
    // is up.
    if (m_pSel != NULL && !m_pSel->OnKillFocus(pNewWnd)) return;
    // Leaving the list discards the editor's text without saving.
    EndEditItem(FALSE);
    m_bFocused = FALSE;
    RedrawProperty(m_pSel);
}

void CSPPropList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    int nOffset = m_nVertScrollOffset;
    switch (nSBCode) {
    case SB_LINEUP: nOffset--; break;
    case SB_LINEDOWN: nOffset++; break;
    case SB_PAGEUP: nOffset -= std::max(1, m_nVertScrollPage); break;
    case SB_PAGEDOWN: nOffset += std::max(1, m_nVertScrollPage); break;
    case SB_TOP: nOffset = 0; break;
    // The bottom request uses the total row count; ScrollRows clamps it to total minus page.
    case SB_BOTTOM: nOffset = m_nVertScrollTotal; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: nOffset = (int)nPos; break;
    default: return;
    }
    ScrollRows(nOffset);
}

BOOL CSPPropList::OnMouseWheel(UINT, short zDelta, CPoint) {
    // A delta of 240 gives two steps and scrolls two rows toward the top. A delta below 120
    // scrolls nothing.
    const int nSteps = zDelta / WHEEL_DELTA;  // whole steps only
    if (nSteps != 0) ScrollRows(m_nVertScrollOffset - nSteps);
    return TRUE;
}

HBRUSH CSPPropList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Only the selected item's editor is coloured by the item. A NULL brush falls back to the
    // window's default colouring.
    if (m_pSel != NULL && pWnd != NULL && m_pSel->m_pWndInPlace != NULL &&
        pWnd->m_hWnd == m_pSel->m_pWndInPlace->m_hWnd) {
        HBRUSH hbr = m_pSel->OnCtlColor(pDC, nCtlColor);
        if (hbr != NULL) return hbr;
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

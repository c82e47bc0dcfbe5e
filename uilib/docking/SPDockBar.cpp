/*
 * Keeps the control bars docked along one side of a frame and stacks them in rows across the dock
 * bar, each row having an offset and a thickness measured from the frame edge inwards. Every
 * method shares two lists: m_lstControlBars records the docked bars, and m_lstDockBarRows holds
 * the rows in stacking order, where each row's offset must equal the sum of the visible rows
 * before it. Every row insertion, removal, show, hide or resize therefore shifts the later rows by
 * the same amount and grows or shrinks the dock bar window through ResizeDockBar. Docking picks or
 * creates a row from a drop place, a remembered row or index, or a rectangle, then hands the bar
 * to that row. Dragging slides the bar along its row, moves it to another row, or floats it, and
 * frame layout goes through the dock site except under a dialog parent or while closing.
 */
#include "SPDockBar.h"
#include "SPAutoHideToolBar.h"
#include "afxsyscalls.h"

#include <algorithm>


#include "SPClientHooks.h"
#include "SPControlBar.h"
#include "SPDockBarRow.h"
#include "SPDockManager.h"
#include "SPDockingUtils.h"
#include "SPDockSite.h"
#include "SPToolbarState.h"
#include "SPVisualManager.h"

using std::max;
using std::min;

IMPLEMENT_DYNCREATE(CSPDockBar, CSPBaseControlBar)

BEGIN_MESSAGE_MAP(CSPDockBar, CSPBaseControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// The most rows a restored layout may ask a dock bar to create.
static const int nMaxRestoredRows = 32;

// Only the side bits are kept, so only a single side maps; a combined value such as top plus left,
// or no side bit at all, answers 0.
UINT SPDockBarIDFromAlignment(DWORD dwAlignment) {
    switch (dwAlignment & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        return AFX_IDW_DOCKBAR_TOP;
    case CBRS_ALIGN_LEFT:
        return AFX_IDW_DOCKBAR_LEFT;
    case CBRS_ALIGN_RIGHT:
        return AFX_IDW_DOCKBAR_RIGHT;
    case CBRS_ALIGN_BOTTOM:
        return AFX_IDW_DOCKBAR_BOTTOM;
    }
    return 0;
}

// Both lists use a block size of 10, and the id stays 0 until CreateEx derives it from the
// alignment.
CSPDockBar::CSPDockBar() : m_lstControlBars(10), m_lstDockBarRows(10), m_nDockBarID(0), m_bClosing(FALSE) {}

// The dock bar owns and deletes its rows but not its bars; any bar still naming this dock bar as
// its parent is reset to NULL so it keeps no pointer to a deleted object.
CSPDockBar::~CSPDockBar() {
    while (!m_lstDockBarRows.IsEmpty()) delete (CSPDockBarRow*)m_lstDockBarRows.RemoveHead();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetParentDockBar() == this) pBar->SetParentDockBar(NULL);
    }
}

// The object deletes itself once its window is gone, so it must be allocated with new.
void CSPDockBar::PostNcDestroy() { delete this; }

// With this class's CanDockToFrame answering FALSE, every non-null bar is accepted; a subclass
// answering a positive value would refuse all bars.
BOOL CSPDockBar::CanAcceptBar(const CSPBaseControlBar* pBar) const {
    return pBar != NULL && CanDockToFrame() <= 0;
}

// --- creation -------------------------------------------------------------------------

BOOL CSPDockBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The control id passed in is not used, because CreateEx takes the id from the alignment
    // instead.
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CSPDockBar::CreateEx(DWORD dwStyleEx, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT /*nID*/) {
    // The side bits are added to the enabled alignments rather than replacing them, and they also
    // become the current side.
    EnableDocking(GetEnabledAlignment() | (dwStyle & CBRS_ALIGN_ANY));
    SetCurrentAlignment(dwStyle & CBRS_ALIGN_ANY);

    const CString strClassName = RegisterBarClass(_T("SDockBar"));
    // The window id follows the side, e.g. CBRS_ALIGN_BOTTOM gives AFX_IDW_DOCKBAR_BOTTOM; a style
    // with several side bits gives 0.
    m_nDockBarID = SPDockBarIDFromAlignment(dwStyle);
    // The side bits are taken out of the window style, and the window is made a child that clips
    // its siblings and children.
    const DWORD dwWndStyle = (dwStyle & ~CBRS_ALIGN_ANY) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CSPBaseControlBar::CreateEx(dwStyleEx, strClassName, NULL, dwWndStyle, rect, pParentWnd, m_nDockBarID,
                                       0, NULL);
}

// --- queries -------------------------------------------------------------------------------

BOOL CSPDockBar::IsAnyBarDragged() const {
    // OnContextMenu relies on this so that no menu opens while any docked bar is being dragged.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->IsDragMode()) return TRUE;
    }
    return FALSE;
}

int CSPDockBar::GetThickness() const {
    // Hidden rows add nothing; e.g. visible rows of 24 and 30 with a hidden row of 28 give 54.
    int nThickness = 0;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        if (pRow->IsVisible()) nThickness += pRow->GetRowHeight();
    }
    return nThickness;
}

CSize CSPDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // Each visible row is refitted first: when its bars now need a different size across, the row
    // is resized to that size and the later rows shift, without a frame layout. A row answering
    // less than 1 keeps its thickness.
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        if (!pRow->IsVisible()) continue;
        CSize size = pRow->CalcFixedLayout(bStretch, bHorz);
        const int nAcross = IsHorizontal() ? size.cy : size.cx;
        if (nAcross >= 1 && nAcross != pRow->GetRowHeight()) ResizeRow(pRow, nAcross, FALSE);
    }
    // The thickness is that of the rows, whatever the window has now.
    CRect rect;
    GetWindowRect(rect);
    // Along the side the dock bar keeps its current window length; across it reports the rows'
    // total as just updated by the loop.
    return IsHorizontal() ? CSize(rect.Width(), GetThickness()) : CSize(GetThickness(), rect.Height());
}

// A bar that is in no row answers NULL, which RemoveControlBar and ShowControlBar use to stop
// early.
CSPDockBarRow* CSPDockBar::FindRowOfBar(const CSPControlBar* pBar) const {
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        if (pRow->HasBar(pBar)) return pRow;
    }
    return NULL;
}

// Hidden rows are counted too; a row that is not in the list answers 0, the same as the first row.
int CSPDockBar::GetRowIndex(const CSPDockBarRow* pRow) const {
    int nIndex = 0;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL; nIndex++) {
        if (m_lstDockBarRows.GetNext(pos) == pRow) return nIndex;
    }
    return 0;
}

BOOL CSPDockBar::IsFirstOrLastRow(const CSPDockBarRow* pRow) const {
    // An empty list answers FALSE, and a single row counts as both first and last.
    return !m_lstDockBarRows.IsEmpty() && (m_lstDockBarRows.GetHead() == pRow || m_lstDockBarRows.GetTail() == pRow);
}

// Works in screen coordinates on each visible row's rectangle. When no row holds the point,
// bBefore is TRUE if the point lies above (horizontal) or left of (vertical) the dock bar window.
CSPDockBarRow* CSPDockBar::RowFromPoint(CPoint ptScreen, BOOL& bBefore) const {
    bBefore = FALSE;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        if (!pRow->IsVisible()) continue;
        CRect rect;
        pRow->GetRowRect(rect);
        if (rect.PtInRect(ptScreen)) return pRow;
    }
    CRect rectWnd;
    GetWindowRect(rectWnd);
    bBefore = IsHorizontal() ? ptScreen.y < rectWnd.top : ptScreen.x < rectWnd.left;
    return NULL;
}

CSPDockBarRow* CSPDockBar::RowFromClientPoint(CPoint ptClient) const {
    // Across only: a point past the row's length still belongs to it.
    const int nAcross = IsHorizontal() ? ptClient.y : ptClient.x;
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        // The range is half-open: a row at offset 20 with height 24 holds 20 through 43, so 44
        // belongs to the next row.
        if (pRow->IsVisible() && nAcross >= pRow->GetRowOffset() &&
            nAcross < pRow->GetRowOffset() + pRow->GetRowHeight())
            return pRow;
    }
    return NULL;
}

// Screen rectangles are compared in list order, so where window rectangles overlap the first
// listed bar wins.
CSPControlBar* CSPDockBar::ControlBarFromPoint(CPoint pt) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        CRect rect;
        pBar->GetWindowRect(rect);
        if (rect.PtInRect(pt)) return pBar;
    }
    return NULL;
}

CWnd* CSPDockBar::FindBarByID(UINT nID) const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // Bars without a window are skipped, so GetDlgCtrlID is only asked of bars that have a
        // window.
        if (pBar->GetSafeHwnd() == NULL) continue;
        if ((UINT)pBar->GetDlgCtrlID() == nID) return pBar;
        // A rebar's bands are child windows, so for a rebar the id is also searched among its
        // children.
        if (SPClientHooks::GetBarInfo(pBar).bReBar) {
            CWnd* pChild = pBar->GetDlgItem((int)nID);
            if (pChild != NULL) return pChild;
        }
    }
    return NULL;
}

// --- rows -------------------------------------------------------------------------------------

CSPDockBarRow* CSPDockBar::CreateRow(int nOffset, int nRowHeight) {
    // The row receives its dock bar, offset and height; when InitRow fails, the row is deleted
    // here and NULL tells AddRow to undo its growth.
    CSPDockBarRow* pRow = new CSPDockBarRow(this, nOffset, nRowHeight);
    if (!pRow->InitRow()) {
        delete pRow;
        return NULL;
    }
    return pRow;
}

int CSPDockBar::OffsetAt(POSITION posBefore) const {
    int nOffset = 0;
    // Sums the visible rows ahead of posBefore; NULL runs to the end and gives the total
    // thickness. E.g. visible 20, hidden 15, visible 30: the offset at the third row is 20.
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL && pos != posBefore;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        if (pRow->IsVisible()) nOffset += pRow->GetRowHeight();
    }
    return nOffset;
}

void CSPDockBar::ResizeDockBar(int nDelta, BOOL bAdjustLayout) {
    // A zero change, or a dock bar with no window, does nothing.
    if (nDelta == 0 || GetSafeHwnd() == NULL) return;
    CRect rect;
    GetWindowRect(rect);
    CWnd* pParent = GetParent();
    // The window rect is converted to parent client coordinates because MoveWindow on a child
    // works in those coordinates.
    if (pParent != NULL) pParent->ScreenToClient(rect);
    // Only the inner edge moves: a left bar widens to the right, a top bar downward, a right bar
    // to the left and a bottom bar upward, so the frame-side edge stays put. E.g. a bottom bar
    // with top 500 and nDelta 24 gets top 476.
    switch (GetCurrentAlignment()) {
    case CBRS_ALIGN_LEFT:
        rect.right += nDelta;
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom += nDelta;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left -= nDelta;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top -= nDelta;
        break;
    }
    MoveWindow(rect, TRUE);
    // Without bAdjustLayout the frame is not asked to lay out; callers that chain several changes
    // pass FALSE and lay out once at the end.
    if (bAdjustLayout) AdjustDockingLayout(NULL);
}

CSPDockBarRow* CSPDockBar::AddRow(POSITION posBefore, int nThickness) {
    // The dock bar grows before the row exists, and shrinks back by the same amount when the row
    // cannot be created.
    ResizeDockBar(nThickness, FALSE);
    CSPDockBarRow* pRow = CreateRow(OffsetAt(posBefore), nThickness);
    if (pRow == NULL) {
        ResizeDockBar(-nThickness, FALSE);
        return NULL;
    }
    if (posBefore != NULL) {
        // Inserting in front of other rows moves each later row back by the new row's thickness;
        // appending moves nothing.
        OnInsertRow(m_lstDockBarRows.InsertBefore(posBefore, pRow));
    } else {
        m_lstDockBarRows.AddTail(pRow);
    }
    return pRow;
}

void CSPDockBar::RemoveRow(CSPDockBarRow* pRow) {
    POSITION pos = m_lstDockBarRows.Find(pRow);
    if (pos == NULL) return;
    // The row is gone before the frame lays the dock bar out again.
    const int nThickness = pRow->IsVisible() ? pRow->GetRowHeight() : 0;
    // Later rows move forward by the row's thickness, but only when the row was visible, since a
    // hidden row held no space.
    OnRemoveRow(pos, FALSE);
    m_lstDockBarRows.RemoveAt(pos);
    delete pRow;
    // A hidden row gives 0 here, so the dock bar keeps its size; while closing, no frame layout is
    // requested.
    ResizeDockBar(-nThickness, !m_bClosing);
}

void CSPDockBar::OnInsertRow(POSITION pos) {
    const int nThickness = ((CSPDockBarRow*)m_lstDockBarRows.GetAt(pos))->GetRowHeight();
    // The comma form advances first and tests after, so the row at pos is skipped and only the
    // rows after it move.
    for (POSITION posNext = pos; (m_lstDockBarRows.GetNext(posNext), posNext != NULL);)
        ((CSPDockBarRow*)m_lstDockBarRows.GetAt(posNext))->Move(nThickness);
}

void CSPDockBar::OnRemoveRow(POSITION pos, BOOL bForce) {
    CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetAt(pos);
    // A hidden row shifts nothing unless bForce is set, which OnShowRow passes when it hides a
    // row.
    if (!pRow->IsVisible() && !bForce) return;
    const int nThickness = pRow->GetRowHeight();
    for (POSITION posNext = pos; (m_lstDockBarRows.GetNext(posNext), posNext != NULL);)
        ((CSPDockBarRow*)m_lstDockBarRows.GetAt(posNext))->Move(-nThickness);
}

// nOffset is a change in thickness, not a new thickness: the row grows by it and every later row
// moves by it, e.g. growing a 24 row by 6 moves each later row 6 further in. A row not in the list
// is still resized but moves no other row.
int CSPDockBar::ResizeRow(CSPDockBarRow* pRow, int nOffset) {
    pRow->Resize(nOffset);
    POSITION pos = m_lstDockBarRows.Find(pRow);
    if (pos == NULL) return nOffset;
    for (m_lstDockBarRows.GetNext(pos); pos != NULL;) ((CSPDockBarRow*)m_lstDockBarRows.GetNext(pos))->Move(nOffset);
    return nOffset;
}

int CSPDockBar::ResizeRow(CSPDockBarRow* pRow, int nNewThickness, BOOL bAdjustLayout) {
    const int nDelta = nNewThickness - pRow->GetRowHeight();
    // An unchanged thickness answers 0 and touches nothing.
    if (nDelta == 0) return 0;
    // Shrinking is refused when the row's bars need more than the new thickness; e.g. a 30 row
    // asked for 20 whose bars need 25 stays at 30 and answers 0. Empty rows and growth are not
    // checked.
    if (nDelta < 0 && !pRow->IsEmpty()) {
        CSize size = pRow->CalcFixedLayout(FALSE, IsHorizontal());
        if ((IsHorizontal() ? size.cy : size.cx) > nNewThickness) return 0;
    }
    ResizeRow(pRow, nDelta);
    // Only a visible row changes the dock bar's size; a hidden row's new thickness counts once
    // OnShowRow shows it.
    if (pRow->IsVisible()) ResizeDockBar(nDelta, bAdjustLayout && !m_bClosing);
    return nDelta;
}

// Showing moves the later rows back by the row's thickness, and hiding moves them forward; the
// dock bar's own size is left to the caller.
void CSPDockBar::OnShowRow(POSITION pos, BOOL bShow) {
    if (bShow) {
        OnInsertRow(pos);
    } else {
        OnRemoveRow(pos, TRUE);
    }
}

void CSPDockBar::OnShowRow(CSPDockBarRow* pRow, BOOL bShow, BOOL bDelay) {
    POSITION pos = m_lstDockBarRows.Find(pRow);
    if (pos == NULL) return;
    OnShowRow(pos, bShow);
    // bDelay holds back the frame layout, as closing does, but the dock bar is still resized.
    ResizeDockBar(bShow ? pRow->GetRowHeight() : -pRow->GetRowHeight(), !bDelay && !m_bClosing);
}

void CSPDockBar::SwapRows(CSPDockBarRow* pFirst, CSPDockBarRow* pSecond) {
    // If either row is not in the list, nothing changes.
    POSITION pos1 = m_lstDockBarRows.Find(pFirst), pos2 = m_lstDockBarRows.Find(pSecond);
    if (pos1 == NULL || pos2 == NULL) return;
    const int nFirst = pFirst->GetRowHeight(), nSecond = pSecond->GetRowHeight();
    const BOOL bFirstAhead = pFirst->GetRowOffset() < pSecond->GetRowOffset();
    m_lstDockBarRows.SetAt(pos1, pSecond);
    m_lstDockBarRows.SetAt(pos2, pFirst);
    // Each row moves by the other's thickness. E.g. A at 0 with 20, ahead of B at 20 with 30: A
    // moves +30 to 30 and B moves -20 to 0. The offsets come out right only when no row stands
    // between the two.
    pFirst->Move(bFirstAhead ? nSecond : -nSecond);
    pSecond->Move(bFirstAhead ? -nFirst : nFirst);
    // The bars' virtual rects are refreshed because their rows have changed place.
    UpdateVirtualRects();
}

// --- docking ------------------------------------------------------------------------------------

BOOL CSPDockBar::CanJoinRow(const CSPControlBar* pBar, const CSPDockBarRow* pRow) const {
    // A bar may always stay in the row it already has, even an exclusive one.
    if (pRow->HasBar(pBar)) return TRUE;
    // Otherwise an exclusive row takes no bar, and a bar that forbids siblings only goes into an
    // empty row.
    return !pRow->IsExclusiveRow() && (pBar->AllowsSiblingBars() || pRow->IsEmpty());
}

CSPDockBarRow* CSPDockBar::FindDropRow(const CSPControlBar* pBar, int nAcross, BOOL bPointer,
                                       CSPDockBarRow** ppBefore) const {
    *ppBefore = NULL;
    // nAcross becomes a client point on the axis across, with 0 along, since RowFromClientPoint
    // only checks the across coordinate.
    CSPDockBarRow* pRow = RowFromClientPoint(IsHorizontal() ? CPoint(0, nAcross) : CPoint(nAcross, 0));
    if (pRow == NULL) {
        // When the place is on no row, a pointer drop above or left of the rows (negative across)
        // asks for a new first row; any other place leaves *ppBefore NULL, meaning a new last row.
        if (bPointer && nAcross < 0 && !m_lstDockBarRows.IsEmpty())
            *ppBefore = (CSPDockBarRow*)m_lstDockBarRows.GetHead();
        return NULL;
    }
    if (CanJoinRow(pBar, pRow)) return pRow;
    // A bar that cannot share the row goes beside it, on the side of the
    // row's half it was dropped in: a bar is dragged back above the row
    // it stood above, or below it.
    POSITION pos = m_lstDockBarRows.Find(pRow);
    // E.g. a refusing row at 24 with thickness 24: a place of 30 is below the midpoint of 36, so
    // the new row goes before it; a place of 40 puts it after, with *ppBefore set to the next row,
    // or NULL when this was the last row.
    if (nAcross >= pRow->GetRowOffset() + pRow->GetRowHeight() / 2) {
        m_lstDockBarRows.GetNext(pos);
        pRow = pos != NULL ? (CSPDockBarRow*)m_lstDockBarRows.GetAt(pos) : NULL;
    }
    *ppBefore = pRow;
    return NULL;
}

// The query uses bPointer TRUE, so the place is treated as a pointer drop.
int CSPDockBar::CalcDropOffset(const CSPControlBar* pBar, int nAcross) const {
    CSPDockBarRow* pBefore = NULL;
    CSPDockBarRow* pRow = FindDropRow(pBar, nAcross, TRUE, &pBefore);
    if (pRow != NULL) return pRow->GetRowOffset();
    // A new row's offset is that of the row it would stand before; a new last row stands at the
    // dock bar's total thickness.
    return pBefore != NULL ? OffsetAt(m_lstDockBarRows.Find(pBefore)) : GetThickness();
}

CSPDockBarRow* CSPDockBar::RowForBar(CSPControlBar* pBar, CSPDockBarRow* pRow, int nThickness, BOOL bBefore) {
    // Without a row, a new last row is made.
    if (pRow == NULL) return AddRow(NULL, nThickness);
    if (!CanJoinRow(pBar, pRow)) {
        POSITION pos = m_lstDockBarRows.Find(pRow);
        // To place the new row after pRow, the position is moved past it; past the last row the
        // position becomes NULL and AddRow appends.
        if (!bBefore) m_lstDockBarRows.GetNext(pos);
        return AddRow(pos, nThickness);
    }
    return pRow;
}

CSPDockBarRow* CSPDockBar::DropRowForBar(CSPControlBar* pBar, int nAcross, BOOL bPointer, int nThickness) {
    CSPDockBarRow* pBefore = NULL;
    CSPDockBarRow* pRow = FindDropRow(pBar, nAcross, bPointer, &pBefore);
    // A joinable row is returned unchanged; otherwise a new row is added where FindDropRow placed
    // it.
    if (pRow != NULL) return pRow;
    return AddRow(pBefore != NULL ? m_lstDockBarRows.Find(pBefore) : NULL, nThickness);
}

void CSPDockBar::DockControlBar(CSPControlBar* pBar, LPCRECT lpRect, int nDockMethod) {
    // A null bar, or one already docked here, is ignored, so a bar is not listed twice.
    if (pBar == NULL || m_lstControlBars.Find(pBar) != NULL) return;
    const CSize sizeBefore = pBar->CalcFixedLayout(FALSE, IsHorizontal());
    // The row thickness is the bar's size across before docking, and at least 1.
    const int nThickness = max(1, (int)(IsHorizontal() ? sizeBefore.cy : sizeBefore.cx));
    CSPDockBarRow* pRow = NULL;

    if (nDockMethod == SP_DM_MOUSE) {
        CPoint pt;
        // The cursor is read through the system-call table and made client-relative; its
        // coordinate across picks the drop row.
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        ScreenToClient(&pt);
        pRow = DropRowForBar(pBar, IsHorizontal() ? pt.y : pt.x, TRUE, nThickness);
    } else if (nDockMethod == SP_DM_SHOW) {
        // The remembered row is used only while it is still one of this dock bar's rows; otherwise
        // the remembered index decides, with a negative index counting as 0.
        CSPDockBarRow* pRecent = pBar->m_recentDockInfo.m_pRecentDockBarRow;
        const int nIndex = max(0, pBar->m_recentDockInfo.m_nRecentRowIndex);
        if (pRecent != NULL && m_lstDockBarRows.Find(pRecent) != NULL) {
            pRow = RowForBar(pBar, pRecent, nThickness, FALSE);
        } else {
            // While a saved layout is applied, the rows it names exist;
            // an index far past any sensible layout gets one new row.
            if (CSPDockManager::m_bRestoringDockState && nIndex < nMaxRestoredRows) {
                // Rows are appended until the index exists; the loop stops early if AddRow fails,
                // and the check below then falls back.
                while (m_lstDockBarRows.GetCount() <= nIndex && AddRow(NULL, nThickness) != NULL) {
                }
            }
            // An index past the rows, outside a restore or past the cap, falls back to the
            // remembered rect instead.
            if (nIndex < m_lstDockBarRows.GetCount()) {
                // The row at the bar's index takes it; a row it cannot share
                // makes way, so that the bar comes back at its index.
                pRow = RowForBar(pBar, (CSPDockBarRow*)m_lstDockBarRows.GetAt(m_lstDockBarRows.FindIndex(nIndex)),
                                 nThickness, TRUE);
            } else {
                // The remembered docked rect places the bar across the dock bar; an empty rect
                // gives a new last row.
                CRect rectDocked = pBar->m_recentDockInfo.GetRect(TRUE);
                pRow = rectDocked.IsRectEmpty()
                           ? AddRow(NULL, nThickness)
                           : DropRowForBar(pBar, IsHorizontal() ? rectDocked.top : rectDocked.left, FALSE, nThickness);
            }
        }
    } else if (lpRect != NULL) {
        // lpRect is in client coordinates; its top edge (horizontal) or left edge (vertical) picks
        // the row.
        pRow = DropRowForBar(pBar, IsHorizontal() ? lpRect->top : lpRect->left, FALSE, nThickness);
    } else {
        pRow = AddRow(NULL, nThickness);
    }
    // When no row is found, e.g. because CreateRow failed, the bar stays undocked and unlisted.
    if (pRow == NULL) return;

    CRect rectPlace(0, 0, 0, 0);
    // Only SHOW and RECT pass a placement, taken from lpRect or else from the remembered rect and
    // converted to screen coordinates; an empty rect passes NULL, and the row chooses the place.
    if (nDockMethod == SP_DM_SHOW || nDockMethod == SP_DM_RECT) {
        rectPlace = nDockMethod == SP_DM_RECT && lpRect != NULL ? CRect(lpRect) : pBar->m_recentDockInfo.GetRect(TRUE);
        ClientToScreen(rectPlace);
    }
    pRow->AddControlBar(pBar, nDockMethod, rectPlace.IsRectEmpty() ? NULL : (LPCRECT)rectPlace);

    // The bar may size differently once it is in the row; if it now needs more than the row's
    // thickness, the row grows with a frame layout. A smaller need does not shrink the row.
    const CSize sizeAfter = pBar->CalcFixedLayout(FALSE, IsHorizontal());
    if (sizeAfter != sizeBefore) {
        const int nAcross = IsHorizontal() ? sizeAfter.cy : sizeAfter.cx;
        if (nAcross > pRow->GetRowHeight()) ResizeRow(pRow, nAcross, TRUE);
    }
    // The bar is listed only after the row holds it; then the frame lays out and the dock bar is
    // shown without activation.
    m_lstControlBars.AddTail(pBar);
    AdjustDockingLayout(NULL);
    ShowWindow(SW_SHOWNOACTIVATE);
}

BOOL CSPDockBar::DockControlBarInRow(CSPControlBar* pBar, CSPControlBar* pNeighbour) {
    // The neighbour must already be in a row of this dock bar, and the new bar joins that row.
    CSPDockBarRow* pRow = FindRowOfBar(pNeighbour);
    if (pRow == NULL || pBar == NULL) return FALSE;
    CRect rectNeighbour;
    pNeighbour->GetWindowRect(rectNeighbour);
    CSize size = pBar->CalcFixedLayout(FALSE, IsHorizontal());
    CRect rect;
    // The placement lies 10 pixels before the neighbour in screen coordinates and is sized to the
    // bar. E.g. horizontal, neighbour left 200, bar width 80: the rect spans 110 to 190 at the
    // neighbour's top.
    if (IsHorizontal())
        rect = CRect(rectNeighbour.left - 10 - size.cx, rectNeighbour.top, rectNeighbour.left - 10,
                     rectNeighbour.top + size.cy);
    else
        rect = CRect(rectNeighbour.left, rectNeighbour.top - 10 - size.cy, rectNeighbour.left + size.cx,
                     rectNeighbour.top - 10);
    // A bar with another parent is attached to this dock bar before the row takes it.
    if (pBar->GetParent() != this) pBar->AttachToDockBar(this, TRUE);
    // Hidden-bar inclusion is switched on only around this AddControlBar and switched back off
    // right after.
    pRow->IncludeHiddenBars(TRUE);
    pRow->AddControlBar(pBar, SP_DM_RECT, rect);
    pRow->IncludeHiddenBars(FALSE);
    POSITION posNeighbour = m_lstControlBars.Find(pNeighbour);
    // In the bar list the bar stands just before its neighbour, or at the end if the neighbour is
    // not listed; a bar that is already listed keeps its place.
    if (m_lstControlBars.Find(pBar) == NULL) {
        if (posNeighbour != NULL)
            m_lstControlBars.InsertBefore(posNeighbour, pBar);
        else
            m_lstControlBars.AddTail(pBar);
    }
    AdjustDockingLayout(NULL);
    UpdateVirtualRects();
    return TRUE;
}

void CSPDockBar::RemoveControlBar(CSPControlBar* pBar) {
    POSITION pos = m_lstControlBars.Find(pBar);
    // The bar leaves the list even when no row holds it.
    if (pos != NULL) m_lstControlBars.RemoveAt(pos);
    CSPDockBarRow* pRow = FindRowOfBar(pBar);
    if (pRow == NULL) return;
    pRow->RemoveControlBar(pBar);
    // An emptied row is removed, so the dock bar shrinks by that row's thickness.
    if (pRow->IsEmpty()) RemoveRow(pRow);
}

BOOL CSPDockBar::MoveControlBar(CSPControlBar* pBar, UINT /*nReserved*/, int dx, int dy) {
    CSPDockBarRow* pRow = FindRowOfBar(pBar);
    // Returns TRUE only when the bar was floated; every other outcome answers FALSE.
    if (pRow == NULL) return FALSE;
    // The wanted place follows the mouse across rows and along the row.
    pBar->OffsetVirtualRect(CSize(dx, dy));
    CRect rectMoved = pBar->GetVirtualRect();

    CSPDockBar* pTarget = NULL;
    // GetDockTargetAtCursor with 15 decides whether the drag has left the dock bar; the target it
    // fills is not used here.
    if (pBar->GetDockTargetAtCursor(15, pTarget)) {
        // The drag has left the dock bar: the bar floats where it is.
        CRect rectScreen = rectMoved;
        ClientToScreen(rectScreen);
        pBar->FloatControlBar(rectScreen, SP_DM_MOUSE, true);
        return TRUE;
    }

    CRect rectRow;
    pRow->ScreenToRow(rectRow);
    // d is the signed distance across, between bar and row, of whichever edge pair is nearer: top
    // or bottom when horizontal, left or right when vertical.
    int d;
    if (IsHorizontal()) {
        const int dTop = rectMoved.top - rectRow.top, dBottom = rectMoved.bottom - rectRow.bottom;
        d = abs(dTop) < abs(dBottom) ? dTop : dBottom;
    } else {
        const int dLeft = rectMoved.left - rectRow.left, dRight = rectMoved.right - rectRow.right;
        d = abs(dLeft) < abs(dRight) ? dLeft : dRight;
    }
    const int nAcross = IsHorizontal() ? rectMoved.Height() : rectMoved.Width();
    // t is two thirds of the bar's thickness across; e.g. 24 gives 16, so moving an edge more than
    // 16 off the row's edge leaves the row.
    const int t = nAcross * 2 / 3;

    if (abs(d) > t) {
        // In a shared row, a move of less than the row's thickness opens a new row beside it,
        // after it for a positive d and before it for a negative one; past the last row pos is
        // NULL and the new row is appended.
        if (pRow->GetControlBarList().GetCount() >= 2 && abs(d) < pRow->GetRowHeight()) {
            // The bar leaves its row for a new one next to it.
            POSITION pos = m_lstDockBarRows.Find(pRow);
            if (d > 0) m_lstDockBarRows.GetNext(pos);
            pRow->RemoveControlBar(pBar);
            CSPDockBarRow* pNew = AddRow(pos, nAcross);
            if (pNew != NULL) pNew->InsertControlBar(pBar, SP_DM_MOUSE);
        } else {
            // Otherwise the row under the bar's centre takes the bar; when either row is
            // exclusive, the two rows trade places instead of the bar moving.
            CPoint ptCentre = rectMoved.CenterPoint();
            CSPDockBarRow* pOther = RowFromClientPoint(ptCentre);
            if (pOther != NULL && pOther != pRow) {
                if (pRow->IsExclusiveRow() || pOther->IsExclusiveRow()) {
                    SwapRows(pRow, pOther);
                } else {
                    pRow->RemoveControlBar(pBar);
                    // The old row is dropped first if the bar's leaving empties it.
                    if (pRow->IsEmpty()) RemoveRow(pRow);
                    pOther->InsertControlBar(pBar, SP_DM_MOUSE);
                }
            }
        }
        AdjustDockingLayout(NULL);
        return FALSE;
    }
    // A move within t whose d still reaches the row's thickness changes nothing.
    if (abs(d) >= pRow->GetRowHeight()) return FALSE;

    // The deferred-position block is sized for the row's bars, and the bar slides along the row by
    // the along component of the drag (dx horizontal, dy vertical).
    HDWP hdwp = ::BeginDeferWindowPos((int)pRow->GetControlBarList().GetCount());
    pRow->MoveBarWithin(pBar, IsHorizontal() ? dx : dy, TRUE, hdwp);
    if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
    return FALSE;
}

// --- layout -------------------------------------------------------------------------------------

void CSPDockBar::AdjustLayout() {
    // Bars without a window are skipped.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPBaseControlBar* pBar = (CSPBaseControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL) pBar->AdjustLayout();
    }
}

void CSPDockBar::AdjustDockingLayout(HDWP hdwp) {
    CWnd* pParent = GetParent();
    // A dialog has no dock site to lay out, so a global flag is set instead and nothing moves.
    if (pParent != NULL && pParent->IsKindOf(RUNTIME_CLASS(CDialog))) {
        CSPDockingUtils::m_bDialogHost = TRUE;
        return;
    }
    // Otherwise the dock site, when the frame has one, lays out the bars and the view with the
    // caller's deferred-position handle.
    if (ISPDockSite* pSite = SPGetDockSite(GetDockSite())) pSite->LayOutBarsAndView(hdwp);
}

void CSPDockBar::RepositionBars(CRect& rectNewClientArea) {
    CRect rectClient;
    GetClientRect(rectClient);
    if (rectClient.Size() == rectNewClientArea.Size()) {
        // Each row re-fits its bars in place: free length goes to the bars
        // that gave some up (or may take all), then the bars are kept apart.
        for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
            CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
            const int nFree = pRow->GetAvailableLength(FALSE);
            HDWP hdwp = NULL;
            // Rows with no free length skip expansion, but overlaps are still resolved in every
            // row; ExpandFromHead is given a NULL handle, so its moves are not deferred.
            if (nFree >= 1) pRow->ExpandFromHead(nFree, hdwp);
            pRow->ResolveOverlaps(NULL);
        }
        return;
    }
    // Otherwise each row is told of width and height changes separately, with a grow flag and the
    // amount; e.g. a width from 400 to 350 gives dWidth -50, passed as not grown and 50. A zero
    // change is skipped.
    const int dWidth = rectNewClientArea.Width() - rectClient.Width();
    const int dHeight = rectNewClientArea.Height() - rectClient.Height();
    for (POSITION pos = m_lstDockBarRows.GetHeadPosition(); pos != NULL;) {
        CSPDockBarRow* pRow = (CSPDockBarRow*)m_lstDockBarRows.GetNext(pos);
        if (dWidth != 0) pRow->RepositionBars(rectNewClientArea, 2, dWidth > 0, abs(dWidth));
        if (dHeight != 0) pRow->RepositionBars(rectNewClientArea, 6, dHeight > 0, abs(dHeight));
    }
}

// Each docked bar recomputes its virtual rect, which MoveControlBar offsets during drags.
void CSPDockBar::UpdateVirtualRects() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;)
        ((CSPControlBar*)m_lstControlBars.GetNext(pos))->UpdateVirtualRect();
}

BOOL CSPDockBar::ShowControlBar(CSPBaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL /*bActivate*/) {
    // Only CSPControlBar kinds are handled; any other bar, a null bar, or a bar in no row answers
    // FALSE, and bActivate is ignored.
    if (pBar == NULL || !pBar->IsKindOf(RUNTIME_CLASS(CSPControlBar))) return FALSE;
    CSPDockBarRow* pRow = FindRowOfBar((CSPControlBar*)pBar);
    return pRow != NULL && pRow->ShowControlBar((CSPControlBar*)pBar, bShow, bDelay);
}

HDWP CSPDockBar::SetWindowPosRect(const CWnd* pWndInsertAfter, CRect rect, UINT nFlags, HDWP hdwp) {
    // SWP_NOACTIVATE is added to every call, so moving the dock bar does not activate it.
    return SetWindowPos(pWndInsertAfter, rect.left, rect.top, rect.Width(), rect.Height(), nFlags | SWP_NOACTIVATE,
                        hdwp);
}

// --- messages -------------------------------------------------------------------------------------

// An empty paint: the background is all there is, and BeginPaint is what
// sends the erase that draws it (validating alone would skip it).
void CSPDockBar::OnPaint() { CPaintDC dc(this); }

// Returning TRUE tells Windows the background is already erased, so no default brush paints over
// the fill.
BOOL CSPDockBar::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    // The visual manager draws the whole client rect as bar background.
    CSPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rect, rect, FALSE);
    return TRUE;
}

void CSPDockBar::OnContextMenu(CWnd* /*pWnd*/, CPoint point) {
    // In customize mode, or during a drag, no menu is requested.
    if (g_bCustomizeMode || IsAnyBarDragged()) return;
    CWnd* pFrame = SPGetMainFrame();
    if (pFrame == NULL) pFrame = GetTopLevelFrame();
    // The point is packed into the LPARAM as in WM_CONTEXTMENU and sent with the popup-menu
    // message to the main frame, or failing that to the top-level frame.
    if (pFrame != NULL) pFrame->SendMessage(GetPopupMenuMessage(), 0, MAKELPARAM(point.x, point.y));
}

void CSPDockBar::OnDestroy() {
    // m_bClosing is set first, so rows removed while bars leave during teardown shrink the dock
    // bar without asking the frame for a layout.
    m_bClosing = TRUE;
    // The dock bar is taken out of the frame's bar list before the base class destroys the window.
    FrameRemoveControlBar(this, FALSE, FALSE, FALSE);
    CSPBaseControlBar::OnDestroy();
}

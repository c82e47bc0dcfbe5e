/*
 * Keeps an ordered list of control bars that share one band of a parent dock bar, together with
 * the band's offset and thickness, and lays those bars out along the band. Positions along the row
 * are compared in the parent dock bar's client coordinates. Bars are positioned first and then
 * handed to InsertControlBarByPos, which orders the list by window position, grows the row when a
 * bar is thicker, and pushes neighbours apart through ResolveOverlaps. Removing or hiding a bar
 * hands the freed length to the head bars through ExpandFromHead. Row visibility changes are
 * reported to the parent dock bar through OnShowRow.
 */
#include "SPDockBarRow.h"
#include "afxsyscalls.h"

#include <algorithm>


#include <vector>

#include "SPAutoHideToolBar.h"
#include "SPControlBar.h"
#include "SPDockBar.h"
#include "SPDockManager.h"
#include "SPGlobalData.h"

using std::max;
using std::min;

// Registers runtime class information, so IsKindOf and DYNAMIC_DOWNCAST work on rows.
IMPLEMENT_DYNAMIC(CSPDockBarRow, CObject)

CSPDockBarRow::CSPDockBarRow(CSPDockBar* pParentDockBar, int nOffset, int nHeight)
    : m_bIgnoreBarVisibility(FALSE),
      m_bVisible(TRUE),
      m_nRowHeight(nHeight),
      m_nRowOffset(nOffset),
      m_lstControlBars(10),
      m_dwRowAlignment(pParentDockBar != NULL ? pParentDockBar->GetCurrentAlignment() : CBRS_ALIGN_TOP),
      m_pParentDockBar(pParentDockBar),
      m_nExtraSpace(0),
      m_nExtraAlignment(0),
      m_bInResize(FALSE) {}

CSPDockBarRow::~CSPDockBarRow() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // The back-pointer is cleared only while it still names this row, so a bar that has since
        // joined another row keeps that row.
        if (pBar->GetDockBarRow() == this) pBar->SetDockBarRow(NULL);
    }
}

// --- geometry -----------------------------------------------------------------------

BOOL CSPDockBarRow::IsBarVisible(CSPControlBar* pBar) const {
    // While m_bIgnoreBarVisibility is set, every listed bar counts as visible in all the layout
    // loops below.
    return m_bIgnoreBarVisibility || pBar->IsVisible();
}

// Bar positions in this file are compared in the parent dock bar's client coordinates, and this is
// the conversion they use.
CRect CSPDockBarRow::GetBarRect(CSPControlBar* pBar) const {
    CRect rect;
    pBar->GetWindowRect(rect);
    m_pParentDockBar->ScreenToClient(rect);
    return rect;
}

// Gives screen coordinates: the parent's full length along, narrowed across to the band. For
// example, a horizontal parent with top 100, offset 24 and height 20 gives top 124 and bottom 144.
void CSPDockBarRow::GetRowRect(CRect& rect) const {
    m_pParentDockBar->GetWindowRect(rect);
    if (IsHorizontal()) {
        rect.top += m_nRowOffset;
        rect.bottom = rect.top + m_nRowHeight;
    } else {
        rect.left += m_nRowOffset;
        rect.right = rect.left + m_nRowHeight;
    }
}

// The same band as GetRowRect, converted to parent client coordinates.
void CSPDockBarRow::ScreenToRow(CRect& rect) const {
    GetRowRect(rect);
    m_pParentDockBar->ScreenToClient(rect);
}

void CSPDockBarRow::GetFreeRect(CRect& rect) {
    GetRowRect(rect);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (!IsBarVisible(pBar)) continue;
        CRect rectBar;
        pBar->GetWindowRect(rectBar);
        const int nLength = AlongLength(rectBar);
        // DeflateRect takes nLength off both ends, so a 300-pixel row with one visible 50-pixel
        // bar leaves a 200-pixel rectangle.
        if (IsHorizontal())
            rect.DeflateRect(nLength, 0);
        else
            rect.DeflateRect(0, nLength);
    }
}

int CSPDockBarRow::GetVisibleBarCount() const {
    int nCount = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        if (IsBarVisible((CSPControlBar*)m_lstControlBars.GetNext(pos))) nCount++;
    }
    return nCount;
}

// A hidden row reports 32767 along and 0 across. Otherwise the along lengths of the visible bars
// are summed and the thickest bar gives the across size. For example, horizontal bars of 100x22
// and 80x26 give (180, 26 + extra space).
CSize CSPDockBarRow::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!m_bVisible) return IsHorizontal() ? CSize(32767, 0) : CSize(0, 32767);
    int nAlong = 0, nAcross = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (!IsBarVisible(pBar)) continue;
        CSize size = pBar->CalcFixedLayout(bStretch, bHorz);
        nAlong += IsHorizontal() ? size.cx : size.cy;
        nAcross = max(nAcross, (int)(IsHorizontal() ? size.cy : size.cx));
    }
    // A row with no visible thickness stays at 0 instead of getting the extra space.
    if (nAcross > 0) nAcross += m_nExtraSpace;
    return IsHorizontal() ? CSize(nAlong, nAcross) : CSize(nAcross, nAlong);
}

// Virtual rects give the bars' wanted sizes, and window rects give their current sizes. For
// example, a 400-pixel row with bars of 150 and 100 leaves 150. The result goes negative when the
// bars overflow the row.
int CSPDockBarRow::GetAvailableLength(BOOL bUseVirtualRect) const {
    CRect rectRow;
    ScreenToRow(rectRow);
    int nFree = AlongLength(rectRow);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (!IsBarVisible(pBar)) continue;
        CRect rect;
        if (bUseVirtualRect)
            rect = pBar->GetVirtualRect();
        else
            pBar->GetWindowRect(rect);
        nFree -= AlongLength(rect);
    }
    return nFree;
}

// One listed bar that refuses siblings is enough, whether that bar is visible or hidden.
BOOL CSPDockBarRow::IsExclusiveRow() const {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        if (!((CSPControlBar*)m_lstControlBars.GetNext(pos))->AllowsSiblingBars()) return TRUE;
    }
    return FALSE;
}

// Unlike CalcFixedLayout, this counts hidden bars too.
int CSPDockBarRow::CalcNeededThickness() const {
    int nAcross = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        CRect rect;
        pBar->GetWindowRect(rect);
        nAcross = max(nAcross, AcrossLength(rect));
    }
    // An empty row needs 0, with no extra space added.
    return m_lstControlBars.IsEmpty() ? 0 : nAcross + m_nExtraSpace;
}

// Returns NULL when no listed bar is visible.
CSPControlBar* CSPDockBarRow::FirstVisibleBar(BOOL bFromHead) const {
    POSITION pos = bFromHead ? m_lstControlBars.GetHeadPosition() : m_lstControlBars.GetTailPosition();
    while (pos != NULL) {
        CSPControlBar* pBar =
            (CSPControlBar*)(bFromHead ? m_lstControlBars.GetNext(pos) : m_lstControlBars.GetPrev(pos));
        if (IsBarVisible(pBar)) return pBar;
    }
    return NULL;
}

int CSPDockBarRow::GetOutsideGap(BOOL bFirst) const {
    CSPControlBar* pBar = FirstVisibleBar(bFirst);
    if (pBar == NULL) return 0;
    CRect rectRow;
    ScreenToRow(rectRow);
    CRect rect = GetBarRect(pBar);
    // The result is positive when the end bar sticks out past the row and negative for a gap. For
    // example, in a row spanning 0..300, a first bar starting at 10 gives -10.
    return bFirst ? Along(rectRow) - Along(rect) : AlongEnd(rect) - AlongEnd(rectRow);
}

void CSPDockBarRow::RedrawAll() {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // RDW_FRAME also invalidates the non-client area.
        pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
    }
}

// --- placing ------------------------------------------------------------------------

void CSPDockBarRow::PlaceBarAt(CSPControlBar* pBar, int nAlong, HDWP& hdwp) {
    // Only the along position changes; the across position and the size are kept.
    CRect rect = GetBarRect(pBar);
    // A bar that is already in place adds nothing to the deferred batch.
    if (Along(rect) == nAlong) return;
    const int x = IsHorizontal() ? nAlong : rect.left;
    const int y = IsHorizontal() ? rect.top : nAlong;
    // The returned handle replaces hdwp, so later placements chain onto the same batch.
    hdwp = pBar->SetWindowPos(NULL, x, y, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
}

void CSPDockBarRow::OnBarResized(CSPBaseControlBar* pBar) {
    // m_bInResize stops a call that arrives while ResizeRow is still running from resizing the row
    // again.
    if (m_bInResize || pBar == NULL || !HasBar((CSPControlBar*)pBar)) return;
    m_bInResize = TRUE;
    CRect rect;
    pBar->GetWindowRect(rect);
    // The row only grows here. For example, a bar 30 thick with extra space 2 in a 28-high row
    // asks for 32.
    if (AcrossLength(rect) + m_nExtraSpace > m_nRowHeight)
        m_pParentDockBar->ResizeRow(this, AcrossLength(rect) + m_nExtraSpace, TRUE);
    m_bInResize = FALSE;
}

int CSPDockBarRow::ExpandFromHead(int nLength, HDWP& hdwp) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && nLength >= 1;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // Each visible bar takes what it can from the remaining length. For example, with 40 to
        // hand out, a head bar taking 25 leaves 15 for the next bar. The loop stops once less than
        // one pixel is left.
        if (IsBarVisible(pBar)) nLength -= pBar->StretchControlBar(nLength, hdwp);
    }
    return nLength;
}

void CSPDockBarRow::ReturnToVirtualRects() {
    // The batch is sized for every listed bar, hidden ones included.
    HDWP hdwp = ::BeginDeferWindowPos((int)m_lstControlBars.GetCount());
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (!IsBarVisible(pBar)) continue;
        PlaceBarAt(pBar, Along(pBar->GetVirtualRect()), hdwp);
    }
    // A NULL handle means nothing was deferred or deferring failed, so there is nothing to end.
    if (hdwp != NULL) ::EndDeferWindowPos(hdwp);
}

// Keeps the visible bars apart and inside a row of nLength: bars around
// pBar are pushed away from it, bars sticking out are brought back, and when
// the bars are longer than the row the tail bars give up length first. When
// even their minimum sizes do not fit, the tail sticks out past the end
// rather than bars covering each other.
static void ResolveRowOverlaps(int n, int nPivot, int nLength, std::vector<int>& starts, std::vector<int>& lengths) {
    // Forward pass from the pivot: each bar starts no earlier than the previous bar ends. For
    // example, lengths 100 and 100 with starts 0 and 50 and pivot 0 give starts 0 and 100.
    for (int i = nPivot + 1; i < n; i++) starts[i] = max(starts[i], starts[i - 1] + lengths[i - 1]);
    // Backward pass: each bar before the pivot ends no later than the next bar starts.
    for (int i = nPivot - 1; i >= 0; i--) starts[i] = min(starts[i], starts[i + 1] - lengths[i]);
    // If the backward pass pushed the head before 0, the head is pinned at 0 and the forward pass
    // is redone over the whole row.
    if (starts[0] < 0) {
        starts[0] = 0;
        for (int i = 1; i < n; i++) starts[i] = max(starts[i], starts[i - 1] + lengths[i - 1]);
    }
    // If the tail overruns the row, it is pinned to the row's end and the bars before it are
    // pulled back.
    if (starts[n - 1] + lengths[n - 1] > nLength) {
        starts[n - 1] = nLength - lengths[n - 1];
        for (int i = n - 2; i >= 0; i--) starts[i] = min(starts[i], starts[i + 1] - lengths[i]);
        // Still not fitting means the bars are packed from 0 regardless of their old places. For
        // example, row 150 with lengths 100 and 100 gives starts 0 and 100, so the tail ends at
        // 200.
        if (starts[0] < 0) {
            starts[0] = 0;
            for (int i = 1; i < n; i++) starts[i] = starts[i - 1] + lengths[i - 1];
        }
    }
}

void CSPDockBarRow::ResolveOverlaps(CSPControlBar* pBar) {
    CRect rectRow;
    ScreenToRow(rectRow);
    // An empty row, or a row with no length, is left untouched.
    if (m_lstControlBars.IsEmpty() || AlongLength(rectRow) <= 0) return;
    ResolveOverlapsIn(pBar, AlongLength(rectRow));
}

void CSPDockBarRow::ResolveOverlapsIn(CSPControlBar* pBar, int nLength) {
    std::vector<CSPControlBar*> bars;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* p = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (IsBarVisible(p)) bars.push_back(p);
    }
    // Only visible bars take part, in list order.
    if (bars.empty() || nLength <= 0) return;

    HDWP hdwp = NULL;
    int nUsed = 0;
    for (CSPControlBar* p : bars) nUsed += AlongLength(GetBarRect(p));
    // A positive deficit means the visible bars are longer than nLength.
    int nDeficit = nUsed - nLength;
    if (bars.size() == 1) {
        if (nDeficit > 0) bars[0]->StretchControlBar(-nDeficit, hdwp);
        CRect rect = GetBarRect(bars[0]);
        // A lone bar is clamped into [0, nLength - length]. For example, in a 200-pixel row an
        // 80-pixel bar at 150 moves to 120.
        if (Along(rect) < 0 || AlongEnd(rect) > nLength) PlaceBarAt(bars[0], max(0, min(Along(rect), nLength - AlongLength(rect))), hdwp);
        return;
    }
    // Too long: the tail gives up length first.
    for (int i = (int)bars.size() - 1; i >= 0 && nDeficit > 0; i--) nDeficit += bars[i]->StretchControlBar(-nDeficit, hdwp);

    // Rects are read only after the stretching, so the lengths include any shrinking. With no
    // pivot bar, or a pivot that is hidden, the head leads.
    std::vector<int> starts, lengths;
    int nPivot = 0;
    for (size_t i = 0; i < bars.size(); i++) {
        CRect rect = GetBarRect(bars[i]);
        starts.push_back(Along(rect));
        lengths.push_back(AlongLength(rect));
        if (bars[i] == pBar) nPivot = (int)i;
    }
    ResolveRowOverlaps((int)bars.size(), nPivot, nLength, starts, lengths);
    // Every visible bar is placed, but PlaceBarAt skips any bar whose start did not change.
    for (size_t i = 0; i < bars.size(); i++) PlaceBarAt(bars[i], starts[i], hdwp);
}

// --- adding and removing ------------------------------------------------------------

void CSPDockBarRow::AddControlBar(CSPControlBar* pBar, int /*nDockMethod*/, LPCRECT lpRect, BOOL bAfterLast) {
    // NULL and bars already in the row are ignored.
    if (pBar == NULL || HasBar(pBar)) return;
    CRect rectRow;
    GetRowRect(rectRow);
    int nAlong = 0;
    int nAcross = m_nRowOffset;
    // With a rectangle, only its start along the row is used; the across position is always the
    // row offset.
    if (lpRect != NULL && !::IsRectEmpty(lpRect)) {
        nAlong = IsHorizontal() ? lpRect->left - rectRow.left : lpRect->top - rectRow.top;
    } else {
        if (bAfterLast) {
            CSPControlBar* pLast = FirstVisibleBar(FALSE);
            const int nEnd = pLast != NULL ? AlongEnd(GetBarRect(pLast)) : 0;
            // Without a rectangle, the bar follows the last visible bar with an nAutoHideSpacing
            // gap. When that bar ends at 0, or no bar is visible, the new bar stays at 0.
            if (nEnd > 0) nAlong = nEnd + spGlobalData.nAutoHideSpacing;
        }
        // m_nExtraAlignment 1 puts the extra space before the bar, across the row.
        if (m_nExtraAlignment == 1) nAcross += m_nExtraSpace;
    }
    // A rectangle far off the row still lands on it.
    CRect rectClient;
    ScreenToRow(rectClient);
    // For example, in a 300-pixel row an along value of -40 becomes 0 and 500 becomes 299.
    nAlong = max(0, min(nAlong, max(0, AlongLength(rectClient) - 1)));

    // SWP_FRAMECHANGED makes the bar recompute its non-client area at the new size.
    CSize size = pBar->CalcFixedLayout(FALSE, IsHorizontal());
    const int x = IsHorizontal() ? nAlong : nAcross;
    const int y = IsHorizontal() ? nAcross : nAlong;
    pBar->SetWindowPos(NULL, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window must be placed first, because the list is ordered by window position; the virtual
    // rect then records the result.
    InsertControlBarByPos(pBar);
    pBar->UpdateVirtualRect();
}

void CSPDockBarRow::InsertControlBar(CSPControlBar* pBar, int nDockMethod) {
    if (pBar == NULL) return;
    CRect rect = GetBarRect(pBar);
    int nAlong = Along(rect);
    // Mouse docking keeps the drag start point under the cursor, less the frame width. For
    // example, cursor x 200, hot x 30 and frame 4 give 166.
    if (nDockMethod == SP_DM_MOUSE) {
        CPoint pt;
        AfxGetSystemCalls().pfnGetCursorPos(&pt);
        m_pParentDockBar->ScreenToClient(&pt);
        const CPoint ptHot = pBar->GetDragStartPoint();
        // The bar keeps its size; only its position changes.
        nAlong = (IsHorizontal() ? pt.x - ptHot.x : pt.y - ptHot.y) -
                 (IsHorizontal() ? ::GetSystemMetrics(SM_CXFRAME) : ::GetSystemMetrics(SM_CYFRAME));
    }
    const int x = IsHorizontal() ? nAlong : m_nRowOffset;
    const int y = IsHorizontal() ? m_nRowOffset : nAlong;
    pBar->SetWindowPos(NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InsertControlBarByPos(pBar);
    pBar->UpdateVirtualRect();
}

void CSPDockBarRow::InsertControlBarByPos(CSPControlBar* pBar) {
    CRect rectBar;
    pBar->GetWindowRect(rectBar);
    POSITION posBefore = NULL;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        POSITION posCur = pos;
        CSPControlBar* pListed = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // The bar goes before the first other listed bar that IsPointBefore reports for the new
        // bar's top-left corner in screen coordinates.
        if (pListed != pBar && pListed->IsPointBefore(rectBar.TopLeft(), TRUE)) {
            posBefore = posCur;
            break;
        }
    }
    // An already listed bar is unlinked first, so calling this again re-sorts the bar instead of
    // duplicating it.
    POSITION posOld = m_lstControlBars.Find(pBar);
    if (posOld != NULL) m_lstControlBars.RemoveAt(posOld);
    if (posBefore != NULL)
        m_lstControlBars.InsertBefore(posBefore, pBar);
    else
        m_lstControlBars.AddTail(pBar);

    // Once the list is updated, the row's visibility, its thickness and the bar's back-pointer
    // follow, and then overlaps are resolved around the new bar.
    UpdateVisibleState(TRUE);
    const int nAcross = AcrossLength(rectBar);
    // The new thickness is the bar plus the extra space, applied only when the bar is thicker than
    // the row.
    if (nAcross > m_nRowHeight) m_pParentDockBar->ResizeRow(this, m_nExtraSpace + nAcross, TRUE);
    pBar->SetDockBarRow(this);
    ResolveOverlaps(pBar);
}

BOOL CSPDockBarRow::RemoveControlBar(CSPControlBar* pBar) {
    POSITION pos = m_lstControlBars.Find(pBar);
    if (pos == NULL) return FALSE;
    HDWP hdwp = NULL;
    // Only a bar with a window is asked to stretch by up to 65535 before it leaves.
    if (pBar->GetSafeHwnd() != NULL) pBar->StretchControlBar(65535, hdwp);
    m_lstControlBars.RemoveAt(pos);
    pBar->SetDockBarRow(NULL);
    if (m_lstControlBars.IsEmpty()) return TRUE;  // the dock bar removes the row

    // The remaining bars return to their wanted places, take the freed length from the head, and
    // are then kept from overlapping.
    ReturnToVirtualRects();
    const int nFree = GetAvailableLength(FALSE);
    if (nFree >= 1) ExpandFromHead(nFree, hdwp);
    ResolveOverlaps(NULL);
    UpdateVisibleState(FALSE);
    const int nNeeded = CalcNeededThickness();
    // The row only shrinks here, down to its thickest remaining bar plus the extra space.
    if (nNeeded < m_nRowHeight) m_pParentDockBar->ResizeRow(this, nNeeded, TRUE);
    return TRUE;
}

// The new bar takes the old bar's list slot; nothing is moved or laid out.
BOOL CSPDockBarRow::ReplaceControlBar(CSPControlBar* pBarOld, CSPControlBar* pBarNew) {
    POSITION pos = m_lstControlBars.Find(pBarOld);
    if (pos == NULL) return FALSE;
    m_lstControlBars.SetAt(pos, pBarNew);
    pBarOld->SetDockBarRow(NULL);
    pBarNew->SetDockBarRow(this);
    return TRUE;
}

// Starts at nStart and advances by each visible bar's length plus nSpacing.
void CSPDockBarRow::LayoutBarsInSequence(int nStart, int nSpacing) {
    int nAlong = nStart;
    HDWP hdwp = NULL;
    // The strips of one group (the panes of a former tabbed bar) touch,
    // sharing one pixel; strips of different groups keep the spacing. A
    // row lists a group from its first strip or from its last one: the
    // strip that opens the group tells which way it runs.
    CSPAutoHideToolBar* pPrevStrip = NULL;
    // nGroupWay is reset by each bar that does not share, so it always describes the group the
    // previous strip opened or continued.
    int nGroupWay = 0;  // 1 from the first strip, -1 from the last, 0 no group open
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (!IsBarVisible(pBar)) continue;
        CSPAutoHideToolBar* pStrip = DYNAMIC_DOWNCAST(CSPAutoHideToolBar, pBar);
        BOOL bShares = FALSE;
        if (pStrip != NULL && pPrevStrip != NULL) {
            // Sharing needs both strips in one open group: neither the previous strip closing it
            // nor the current strip starting a new one, judged in the group's direction.
            bShares = (nGroupWay > 0 && !pPrevStrip->IsLastInGroup() && !pStrip->IsFirstInGroup()) ||
                      (nGroupWay < 0 && !pPrevStrip->IsFirstInGroup() && !pStrip->IsLastInGroup());
        }
        if (bShares) {
            // nAlong already sits one spacing past the previous end, so this puts the strip one
            // pixel back over that end. For example, a previous strip at 0 with length 40 and
            // spacing 5 gives 45, which becomes 39.
            nAlong -= nSpacing + 1;
        } else if (pStrip != NULL) {
            // A strip that is both first and last, or neither, opens no group.
            const BOOL bOpensForward = pStrip->IsFirstInGroup() && !pStrip->IsLastInGroup();
            const BOOL bOpensBackward = pStrip->IsLastInGroup() && !pStrip->IsFirstInGroup();
            nGroupWay = bOpensForward ? 1 : bOpensBackward ? -1 : 0;
        } else {
            nGroupWay = 0;
        }
        pPrevStrip = pStrip;
        CRect rect = GetBarRect(pBar);
        const int x = IsHorizontal() ? nAlong : m_nRowOffset;
        const int y = IsHorizontal() ? m_nRowOffset : nAlong;
        hdwp = pBar->SetWindowPos(NULL, x, y, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE, hdwp);
        // The bar recomputes its layout at its current length for the row's orientation.
        pBar->CalcDynamicLayout(AlongLength(rect), IsHorizontal() ? LM_HORZ : 0);
        nAlong += AlongLength(rect) + nSpacing;
    }
}

// --- sizes and moves ----------------------------------------------------------------

void CSPDockBarRow::Resize(int nOffset) {
    // nOffset is a change in thickness, not a new thickness.
    m_nRowHeight += nOffset;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (pBar->GetSafeHwnd() != NULL) pBar->RecalcLayout();
    }
}

void CSPDockBarRow::Move(int nOffset) {
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // Each bar gets the same offset in both directions together with the row's alignment, and
        // the row offset is updated after.
        pBar->MoveToAlignment(m_dwRowAlignment, CSize(nOffset, nOffset));
    }
    m_nRowOffset += nOffset;
}

// Nothing happens when no bar is visible or the new length is not positive.
void CSPDockBarRow::RepositionBars(CRect rectNewParentBar, int nMode, BOOL bGrow, int nLimit) {
    if (GetVisibleBarCount() == 0) return;
    const int nNewLength = AlongLength(rectNewParentBar);
    if (nNewLength <= 0) return;
    HDWP hdwp = NULL;

    // An exclusive row gives its first visible bar the full new length at 0 and the row's full
    // height, and leaves the other bars as they are.
    if (IsExclusiveRow()) {
        CSPControlBar* pHead = FirstVisibleBar(TRUE);
        const int x = IsHorizontal() ? 0 : m_nRowOffset;
        const int y = IsHorizontal() ? m_nRowOffset : 0;
        const int cx = IsHorizontal() ? nNewLength : m_nRowHeight;
        const int cy = IsHorizontal() ? m_nRowHeight : nNewLength;
        pHead->SetWindowPos(NULL, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        pHead->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }

    // Mode -1, as used by ShowControlBar, skips regrowing.
    if (bGrow && nMode != -1) {
        // The bars first take back length they gave up, then go back
        // towards their wanted places by at most the growth.
        int nUsed = 0;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
            if (IsBarVisible(pBar)) nUsed += AlongLength(GetBarRect(pBar));
        }
        // The bars first take back the length they gave up.
        if (nNewLength - nUsed >= 1) ExpandFromHead(nNewLength - nUsed, hdwp);
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
            if (!IsBarVisible(pBar)) continue;
            CRect rect = GetBarRect(pBar);
            int nDelta = Along(pBar->GetVirtualRect()) - Along(rect);
            // A positive nLimit bounds how far each bar moves toward its wanted place in one call.
            // For example, wanted 120, current 80 and limit 25 put the bar at 105.
            if (nLimit > 0) nDelta = max(-nLimit, min(nDelta, nLimit));
            if (nDelta != 0) PlaceBarAt(pBar, Along(rect) + nDelta, hdwp);
        }
    }
    // Every path that reaches here ends by fitting the bars into the new length with no pivot.
    ResolveOverlapsIn(NULL, nNewLength);
}

// --- visibility ---------------------------------------------------------------------

void CSPDockBarRow::UpdateVisibleState(BOOL bDelay) {
    // An empty row counts as hidden.
    CWnd* pFrame = m_pParentDockBar->GetParent();
    const BOOL bFrameVisible = pFrame != NULL && pFrame->IsWindowVisible();
    BOOL bVisible = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL && !bVisible;) {
        CSPControlBar* pBar = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        // While the frame is hidden, bars restored from the registry count by their remembered
        // visibility instead of WS_VISIBLE. The loop stops at the first bar that counts as
        // visible.
        if (!bFrameVisible && pBar->IsRestoredFromRegistry())
            bVisible = pBar->GetRecentVisibleState();
        else
            bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    }
    // ShowRow runs only on a change, and only then is the parent notified.
    if (bVisible != m_bVisible) ShowRow(bVisible, bDelay);
}

void CSPDockBarRow::ShowRow(BOOL bShow, BOOL bDelay) {
    if (m_bVisible == bShow) return;
    m_bVisible = bShow;
    m_pParentDockBar->OnShowRow(this, bShow, bDelay);
}

// Fails for bars not in this row.
BOOL CSPDockBarRow::ShowControlBar(CSPControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!HasBar(pBar)) return FALSE;
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    UpdateVisibleState(bDelay);
    HDWP hdwp = NULL;
    // A shown bar adjusts its layout and pushes its neighbours away; when a bar is hidden, the
    // freed length goes to the head bars instead.
    if (bShow) {
        pBar->AdjustLayout();
        ResolveOverlaps(pBar);
    } else {
        const int nFree = GetAvailableLength(FALSE);
        if (nFree >= 1) ExpandFromHead(nFree, hdwp);
    }
    // Without delay, the parent repositions its rows first, and then this row is fitted to its
    // band without regrowing.
    if (!bDelay) {
        CRect rectClient;
        m_pParentDockBar->GetClientRect(rectClient);
        m_pParentDockBar->RepositionBars(rectClient);
        CRect rectRow;
        ScreenToRow(rectRow);
        RepositionBars(rectRow, -1, FALSE, 0);
    }
    return TRUE;
}

// --- moving a bar along the row -------------------------------------------------------

int CSPDockBarRow::MoveBarWithin(CSPControlBar* pBar, int nDelta, BOOL bSwap, HDWP& hdwp) {
    // Returns the distance actually moved, which is 0 when there is no room.
    CRect rectRow;
    ScreenToRow(rectRow);
    CRect rect = GetBarRect(pBar);
    // The room: up to the row end, less the bars standing on that side.
    int nRoom = nDelta >= 0 ? AlongEnd(rectRow) - AlongEnd(rect) : Along(rect) - Along(rectRow);
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
        CSPControlBar* pOther = (CSPControlBar*)m_lstControlBars.GetNext(pos);
        if (pOther == pBar || !IsBarVisible(pOther)) continue;
        CRect rectOther = GetBarRect(pOther);
        const BOOL bAhead = Along(rectOther) > Along(rect);
        // For example, in a row spanning 0..400, a bar at 100..150 moving forward past one
        // 80-pixel bar has 250 - 80 = 170 of room, so a delta of 200 becomes 170.
        if ((nDelta >= 0) == bAhead) nRoom -= AlongLength(rectOther);
    }
    if (nRoom <= 0) return 0;
    nDelta = nDelta >= 0 ? min(nDelta, nRoom) : max(nDelta, -nRoom);
    CRect rectMoved = rect;
    if (IsHorizontal())
        rectMoved.OffsetRect(nDelta, 0);
    else
        rectMoved.OffsetRect(0, nDelta);

    // Only the first other visible bar that the moved rect touches is examined. It swaps only if
    // the moved rect also reaches that bar's virtual rect and has passed its start in the
    // direction of travel.
    if (bSwap && GetVisibleBarCount() >= 2) {
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != NULL;) {
            POSITION posOther = pos;
            CSPControlBar* pOther = (CSPControlBar*)m_lstControlBars.GetNext(pos);
            if (pOther == pBar || !IsBarVisible(pOther)) continue;
            CRect rectOther = GetBarRect(pOther), rectTest;
            if (!rectTest.IntersectRect(rectMoved, rectOther)) continue;
            const CRect& rectVirt = pOther->GetVirtualRect();
            const BOOL bPassed = rectTest.IntersectRect(rectMoved, rectVirt) &&
                                 (nDelta >= 0 ? Along(rectVirt) < Along(rectMoved)
                                              : Along(rectVirt) >= Along(rectMoved));
            if (bPassed) {
                // The other bar jumps to the far side and the two change places.
                const int nOther = nDelta >= 0 ? Along(rectMoved) - AlongLength(rectOther) : AlongEnd(rectMoved);
                PlaceBarAt(pOther, nOther, hdwp);
                POSITION posBar = m_lstControlBars.Find(pBar);
                // The list slots are exchanged so that the list order follows the new positions.
                m_lstControlBars.SetAt(posBar, pOther);
                m_lstControlBars.SetAt(posOther, pBar);
            }
            break;
        }
    }
    // The moved bar is placed, then its neighbours are pushed away from it.
    PlaceBarAt(pBar, Along(rectMoved), hdwp);
    ResolveOverlaps(pBar);
    return nDelta;
}

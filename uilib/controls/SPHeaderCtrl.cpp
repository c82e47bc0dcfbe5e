/*
 * Paints a header control itself, double-buffered, with per-column sort arrows and hover and
 * pressed looks. Sort state lives in m_mapColumnsStatus, which maps a column index to 1 for
 * ascending or -1 for descending; a missing key means the column is unsorted. Unless multiple sort
 * is on, the map holds at most one column. DoPaint walks the columns, clips to each one and calls
 * OnDrawItem; OnDrawItem asks the visual manager for the border and arrow, then draws the image,
 * bitmap and text. The mouse handlers keep m_bIsMousePressed and m_nHighlightedItem current and
 * repaint whenever the hot column changes.
 */
#include "SPHeaderCtrl.h"
#include "afxsyscalls.h"
#include <algorithm>
#include "SPGlobalData.h"
#include "SPVisualManager.h"

IMPLEMENT_DYNAMIC(CSPHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CSPHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CSPHeaderCtrl::CSPHeaderCtrl()
    : m_mapColumnsStatus(10),
      m_bIsMousePressed(FALSE),
      m_bMultipleSort(FALSE),
      m_bAscending(TRUE),
      m_nHighlightedItem(-1),
      m_bTracked(FALSE) {
    // The table gets 17 buckets; FALSE delays allocating them until the first SetAt.
    m_mapColumnsStatus.InitHashTable(17, FALSE);
}

CSPHeaderCtrl::~CSPHeaderCtrl() {}

void CSPHeaderCtrl::RedrawHeader() {
    // Invalidates, erases and paints at once, so a state change shows before the next message
    // arrives. Nothing happens before the window exists.
    if (GetSafeHwnd() != NULL) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Sort states

void CSPHeaderCtrl::SetSortColumn(int iColumn, BOOL bAscending, BOOL bAdd) {
    // Negative columns are ignored. In single-sort mode, or when bAdd is FALSE, earlier entries
    // are cleared first. For example, with multiple sort on, SetSortColumn(2, FALSE, TRUE) after
    // column 0 was set ascending leaves {0:1, 2:-1}.
    if (iColumn < 0) return;
    if (!m_bMultipleSort || !bAdd) m_mapColumnsStatus.RemoveAll();
    m_mapColumnsStatus.SetAt(iColumn, bAscending ? 1 : -1);
    RedrawHeader();
}

void CSPHeaderCtrl::RemoveSortColumn(int iColumn) {
    // Removing a column that has no entry still triggers a redraw.
    m_mapColumnsStatus.RemoveKey(iColumn);
    if (m_mapColumnsStatus.IsEmpty()) m_mapColumnsStatus.RemoveAll();  // frees the storage
    RedrawHeader();
}

void CSPHeaderCtrl::EnableMultipleSort(BOOL bEnable) {
    // Any non-zero value is normalised to TRUE so the equality test also works for input such as
    // 2. Turning multiple sort off drops every sort state; turning it on keeps the column that is
    // already sorted.
    bEnable = bEnable != FALSE;
    if (m_bMultipleSort == bEnable) return;
    m_bMultipleSort = bEnable;
    if (!bEnable) {
        m_mapColumnsStatus.RemoveAll();
        RedrawHeader();
    }
}

int CSPHeaderCtrl::GetColumnState(int iColumn) const {
    int nState = 0;
    // Returns 1 for ascending, -1 for descending and 0 for a column without an entry.
    return m_mapColumnsStatus.Lookup(iColumn, nState) ? nState : 0;
}

int CSPHeaderCtrl::GetSortColumn() const {
    // Has an answer only in single-sort mode. It scans the current header items, so an entry
    // stored for an index at or beyond the item count is never reported.
    if (m_bMultipleSort) return -1;
    const int nCount = GetSafeHwnd() != NULL ? GetItemCount() : 0;
    for (int i = 0; i < nCount; i++)
        if (GetColumnState(i) != 0) return i;
    return -1;
}

BOOL CSPHeaderCtrl::IsAscending() const {
    if (m_bMultipleSort) return -1;
    const int iColumn = GetSortColumn();
    // TRUE only when a sort column exists and its state is 1.
    return iColumn >= 0 && GetColumnState(iColumn) > 0;
}

// ---------------------------------------------------------------------------
// Painting

void CSPHeaderCtrl::OnFillBackground(CDC* pDC) {
    CRect rectClient;
    GetClientRect(rectClient);
    pDC->FillRect(rectClient, &spGlobalData.brBtnFace);
}

void CSPHeaderCtrl::OnDrawSortArrow(CDC* pDC, CRect rectArrow) {
    // The direction comes from m_bAscending, which OnDrawItem sets for the column just before this
    // call.
    CSPVisualManager::GetInstance()->OnDrawHeaderCtrlSortArrow(this, pDC, rectArrow, m_bAscending);
}

void CSPHeaderCtrl::OnDrawItem(CDC* pDC, int iItem, CRect rect, BOOL bIsPressed, BOOL bIsHighlighted) {
    CSPVisualManager::GetInstance()->OnDrawHeaderCtrlBorder(this, pDC, rect, bIsPressed, bIsHighlighted);
    // iItem -1 is the empty strip right of the last column, where only the border is drawn.
    if (iItem < 0) return;

    const int nSortState = GetColumnState(iItem);
    if (nSortState != 0) {
        // The arrow box is a square at the right end of the inset cell. A 0..100 by 0..24 cell
        // gives the square 81..95 by 5..19, and the text area then ends at 80.
        CRect rectArrow = rect;
        rectArrow.DeflateRect(5, 5);
        rectArrow.left = rectArrow.right - rectArrow.Height();
        // A pressed cell shifts its arrow one pixel down and to the right.
        if (bIsPressed) rectArrow.OffsetRect(1, 1);
        rect.right = rectArrow.left - 1;
        // The square is trimmed top and bottom by 0.134 of its width; for the 14-pixel square dy
        // is 1, which leaves a 14x12 box.
        const int dy = (int)(rectArrow.Width() * 0.134);
        rectArrow.DeflateRect(0, dy);
        m_bAscending = nSortState > 0;
        OnDrawSortArrow(pDC, rectArrow);
    }

    // Captions are read into a 256-character buffer with cchTextMax 255, so long captions come
    // back cut.
    TCHAR szText[256] = {};
    HDITEM hdItem = {};
    hdItem.mask = HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    hdItem.pszText = szText;
    hdItem.cchTextMax = 255;
    // If the item cannot be read, only the border and the arrow remain drawn.
    if (!GetItem(iItem, &hdItem)) return;

    // The image is drawn at the left and centred vertically, and the area after it shrinks by the
    // icon width.
    if ((hdItem.fmt & HDF_IMAGE) && hdItem.iImage >= 0) {
        CImageList* pImageList = GetImageList();
        if (pImageList != NULL && pImageList->GetSafeHandle() != NULL) {
            int cx = 0, cy = 0;
            pImageList->GetIconSize(cx, cy);
            pImageList->Draw(pDC, hdItem.iImage, CPoint(rect.left + 1, rect.top + (rect.Height() - cy) / 2),
                             ILD_NORMAL);
            rect.left += cx;
        }
    }
    // A right-aligned bitmap sits against the right edge without narrowing the text area. A left
    // bitmap pushes the text right by its width plus one pixel.
    if ((hdItem.fmt & (HDF_BITMAP | HDF_BITMAP_ON_RIGHT)) && hdItem.hbm != NULL) {
        BITMAP bmp = {};
        ::GetObject(hdItem.hbm, sizeof(bmp), &bmp);
        const int y = rect.top + (rect.Height() - bmp.bmHeight) / 2;
        if (hdItem.fmt & HDF_BITMAP_ON_RIGHT) {
            pDC->DrawState(CPoint(rect.right - 1 - bmp.bmWidth, y), CSize(bmp.bmWidth, bmp.bmHeight), hdItem.hbm,
                           DSS_NORMAL);
        } else {
            pDC->DrawState(CPoint(rect.left + 1, y), CSize(bmp.bmWidth, bmp.bmHeight), hdItem.hbm, DSS_NORMAL);
            rect.left += bmp.bmWidth + 1;
        }
    }
    if (hdItem.fmt & HDF_STRING) {
        // Text is inset 5 pixels on each side and kept to one line with an ellipsis. Centre or
        // right justification follows the item's format; anything else is drawn left-aligned.
        CRect rectText = rect;
        rectText.DeflateRect(5, 0);
        UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        if ((hdItem.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) uiFormat |= DT_CENTER;
        else if ((hdItem.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) uiFormat |= DT_RIGHT;
        pDC->DrawText(szText, -1, rectText, uiFormat);
    }
}

void CSPHeaderCtrl::DoPaint(CDC* pDC) {
    // Paints the background first, then each column clipped to its own rectangle so drawing cannot
    // spill into its neighbours, then the strip beyond the last column.
    OnFillBackground(pDC);
    CSelectObject selFont(pDC, &spGlobalData.fontRegular);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(spGlobalData.clrBtnText);

    CPoint ptCursor;
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);
    HDHITTESTINFO hti = {};
    hti.pt = ptCursor;
    // The pressed column is found by hit-testing the cursor position, and only while the button is
    // held; otherwise it is -1.
    const int iPressed = m_bIsMousePressed ? (int)SendMessage(HDM_HITTEST, 0, (LPARAM)&hti) : -1;

    CRect rectClient;
    GetClientRect(rectClient);
    const int nCount = GetItemCount();
    int xMax = rectClient.left;
    for (int i = 0; i < nCount; i++) {
        CRect rectItem;
        if (!GetItemRect(i, rectItem)) continue;
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(rectItem);
        pDC->SelectClipRgn(&rgnClip);
        OnDrawItem(pDC, i, rectItem, m_bIsMousePressed && i == iPressed, i == m_nHighlightedItem);
        pDC->SelectClipRgn(NULL);
        // xMax follows the furthest right edge. Columns ending at 120 and 250 leave the remaining
        // strip running from 250 to the client's right side.
        xMax = std::max(xMax, (int)rectItem.right);
    }
    // the area right of the last column
    CRect rectRest = rectClient;
    rectRest.left = xMax;
    if (rectRest.Width() > 0) {
        CRgn rgnClip;
        rgnClip.CreateRectRgnIndirect(rectRest);
        pDC->SelectClipRgn(&rgnClip);
        OnDrawItem(pDC, -1, rectRest, FALSE, FALSE);
        pDC->SelectClipRgn(NULL);
    }
    // Puts back the text colour and background mode saved at the top.
    pDC->SetTextColor(clrOldText);
    pDC->SetBkMode(nOldMode);
}

void CSPHeaderCtrl::OnPaint() {
    // Draws the whole client area into a memory bitmap, then copies only the invalid clip box to
    // the screen. If the memory DC or bitmap cannot be made, it paints straight onto the screen
    // DC.
    CPaintDC dc(this);
    CRect rectClip;
    dc.GetClipBox(rectClip);
    CRect rectClient;
    GetClientRect(rectClient);
    // An empty client area would mean a zero-sized bitmap, so there is nothing to paint.
    if (rectClient.IsRectEmpty()) return;

    CDC dcMem;
    dcMem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.Attach(::CreateCompatibleBitmap(dc.GetSafeHdc(), rectClient.Width(), rectClient.Height()));
    if (dcMem.GetSafeHdc() == NULL || bmp.GetSafeHandle() == NULL) {
        DoPaint(&dc);
        return;
    }
    CSelectObject selBitmap(&dcMem, &bmp);
    DoPaint(&dcMem);
    // Source and destination use the same coordinates because the bitmap covers the client area
    // from its origin.
    dc.BitBlt(rectClip.left, rectClip.top, rectClip.Width(), rectClip.Height(), &dcMem, rectClip.left, rectClip.top,
              SRCCOPY);
}

// ---------------------------------------------------------------------------
// Mouse

void CSPHeaderCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Records the button state for DoPaint's pressed look; the base class still handles the click
    // itself.
    m_bIsMousePressed = TRUE;
    CHeaderCtrl::OnLButtonDown(nFlags, point);
}

void CSPHeaderCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    m_bIsMousePressed = FALSE;
    CHeaderCtrl::OnLButtonUp(nFlags, point);
}

void CSPHeaderCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    // Hover tracking runs only while no button is held, so dragging a divider leaves the highlight
    // alone. Only hits on a column body count as hot; dividers and empty space give -1.
    if (!(nFlags & MK_LBUTTON)) {
        HDHITTESTINFO hti = {};
        hti.pt = point;
        const int nHit = (int)SendMessage(HDM_HITTEST, 0, (LPARAM)&hti);
        const int nHot = (hti.flags & HHT_ONHEADER) ? nHit : -1;
        // Leave tracking is requested once per entry. OnMouseLeave clears m_bTracked so the next
        // move arms it again.
        if (!m_bTracked) {
            TRACKMOUSEEVENT tme = {};
            tme.cbSize = sizeof(tme);
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = m_hWnd;
            m_bTracked = ::TrackMouseEvent(&tme);
        }
        if (nHot != m_nHighlightedItem) {
            m_nHighlightedItem = nHot;
            RedrawHeader();
        }
    }
    CHeaderCtrl::OnMouseMove(nFlags, point);
}

LRESULT CSPHeaderCtrl::OnMouseLeave(WPARAM, LPARAM) {
    // Clears the hover state when the pointer leaves, then lets default processing run as well.
    m_bTracked = FALSE;
    if (m_nHighlightedItem >= 0) {
        m_nHighlightedItem = -1;
        RedrawHeader();
    }
    return Default();
}

void CSPHeaderCtrl::OnCancelMode() {
    // After the base class cancels any mode, the highlight is dropped too.
    CHeaderCtrl::OnCancelMode();
    if (m_nHighlightedItem >= 0) {
        m_nHighlightedItem = -1;
        RedrawHeader();
    }
}

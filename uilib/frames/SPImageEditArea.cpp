// SPImageEditArea.cpp - the drawing area of the button image editor.
#include "SPImageEditArea.h"

#include <algorithm>

#include "SPBitmapDC.h"
#include "SPButtonImages.h"
#include "SPGlobalData.h"
#include "SPImageEditDlg.h"

IMPLEMENT_DYNAMIC(CSPImageEditArea, CButton)

BEGIN_MESSAGE_MAP(CSPImageEditArea, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// Below this cell size the cells are filled whole, without the grid lines
// between them.
const int nMinFramedCell = 3;
}  // namespace

// Both pens exist from construction, so drawing works before SetBitmap; the stretch pen stays one
// pixel wide until SetBitmap sizes it to the cells.
CSPImageEditArea::CSPImageEditArea(CSPImageEditDlg* pParentDlg)
    : m_rectParentPreviewArea(0, 0, 0, 0),
      m_rgbColor(RGB(0, 0, 0)),
      m_sizeImage(0, 0),
      m_pBitmap(NULL),
      m_Mode(Pencil),
      m_hcurPencil(NULL),
      m_hcurFill(NULL),
      m_hcurLine(NULL),
      m_hcurRect(NULL),
      m_hcurEllipse(NULL),
      m_hcurColor(NULL),
      m_sizeCell(0, 0),
      m_pParentDlg(pParentDlg),
      m_rectDraw(0, 0, 0, 0) {
    m_penDraw.CreatePen(PS_SOLID, 1, StoredColor());
    m_penStretch.CreatePen(PS_SOLID, 1, spGlobalData.clrBtnText);
}

CSPImageEditArea::~CSPImageEditArea() {}

void CSPImageEditArea::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    // Owner-draw makes the button paint itself through DrawItem.
    ModifyStyle(0, BS_OWNERDRAW);
    CSPResourceScope scope;
    CWinApp* pApp = AfxGetApp();
    // Without an application object every cursor stays NULL, and OnSetCursor falls back to the
    // arrow.
    if (pApp == NULL) return;
    m_hcurPencil = pApp->LoadCursor(SP_IDC_IMAGE_EDIT_PENCIL_CURSOR);
    m_hcurFill = pApp->LoadCursor(SP_IDC_IMAGE_EDIT_FILL_CURSOR);
    m_hcurLine = pApp->LoadCursor(SP_IDC_IMAGE_EDIT_LINE_CURSOR);
    m_hcurRect = pApp->LoadCursor(SP_IDC_IMAGE_EDIT_RECT_CURSOR);
    m_hcurEllipse = pApp->LoadCursor(SP_IDC_IMAGE_EDIT_ELLIPSE_CURSOR);
    m_hcurColor = pApp->LoadCursor(SP_IDC_IMAGE_EDIT_COLOR_CURSOR);
}

void CSPImageEditArea::OnDestroy() {
    // Each handle is cleared after it is destroyed, so a second pass finds nothing to destroy.
    for (HCURSOR* pCursor : {&m_hcurPencil, &m_hcurFill, &m_hcurLine, &m_hcurRect, &m_hcurEllipse, &m_hcurColor}) {
        if (*pCursor != NULL) ::DestroyCursor(*pCursor);
        *pCursor = NULL;
    }
    CButton::OnDestroy();
}

// The stored image keeps the system colours for the standard button
// colours, as the toolbars' strips do; everything drawn into it goes
// through the one mapping, so the tools agree on what a colour becomes.
COLORREF CSPImageEditArea::StoredColor() const { return SPMapToSysColor(m_rgbColor); }

void CSPImageEditArea::SetBitmap(CBitmap* pBitmap) {
    m_pBitmap = pBitmap;
    m_sizeImage = CSize(0, 0);
    m_sizeCell = CSize(0, 0);
    BITMAP bmp = {};
    if (m_pBitmap != NULL && m_pBitmap->GetSafeHandle() != NULL && m_pBitmap->GetBitmap(&bmp) &&
        bmp.bmWidth > 0 && bmp.bmHeight > 0) {
        m_sizeImage = CSize(bmp.bmWidth, bmp.bmHeight);
        CRect rectClient(0, 0, 0, 0);
        if (GetSafeHwnd() != NULL) GetClientRect(rectClient);
        // An image larger than the area still gets cells of one pixel.
        m_sizeCell.cx = std::max(1, (rectClient.Width() - 2) / (int)m_sizeImage.cx);
        m_sizeCell.cy = std::max(1, (rectClient.Height() - 2) / (int)m_sizeImage.cy);
    } else {
        // A missing, handle-less or empty bitmap leaves nothing to edit: DrawItem paints only the
        // face and the mouse handlers return at once.
        m_pBitmap = NULL;
    }
    m_penStretch.DeleteObject();
    // The rubber band is as thick as the narrower cell side; cells of 10 by 8 give an 8-pixel pen.
    m_penStretch.CreatePen(PS_SOLID, std::max(1, (int)std::min(m_sizeCell.cx, m_sizeCell.cy)), spGlobalData.clrBtnText);
    if (GetSafeHwnd() != NULL) Invalidate();
}

void CSPImageEditArea::SetColor(COLORREF color) {
    m_rgbColor = color;
    m_penDraw.DeleteObject();
    // The pen is rebuilt because a GDI pen's colour is fixed when the pen is created.
    m_penDraw.CreatePen(PS_SOLID, 1, StoredColor());
}

CPoint CSPImageEditArea::ScreenToBitmap(CPoint point) const {
    if (m_sizeCell.cx <= 0 || m_sizeCell.cy <= 0) return CPoint(0, 0);
    // Subtracting 1 skips the frame; with 10-pixel cells, client x = 25 gives pixel (25 - 1) / 10
    // = 2. Points left of or above the grid become pixel 0, and points past it become the last
    // pixel.
    CPoint pt((point.x - 1) / m_sizeCell.cx, (point.y - 1) / m_sizeCell.cy);
    if (point.x < 1) pt.x = 0;
    if (point.y < 1) pt.y = 0;
    pt.x = std::max(0L, std::min(pt.x, m_sizeImage.cx - 1));
    pt.y = std::max(0L, std::min(pt.y, m_sizeImage.cy - 1));
    return pt;
}

CPoint CSPImageEditArea::BitmapToClient(CPoint point) const {
    // Cell centre: pixel 2 with 10-pixel cells gives 2 * 10 + 1 + 5 = 26.
    return CPoint(point.x * m_sizeCell.cx + 1 + m_sizeCell.cx / 2, point.y * m_sizeCell.cy + 1 + m_sizeCell.cy / 2);
}

CRect CSPImageEditArea::CellRect(CPoint ptImage) const {
    CRect rect(1 + ptImage.x * m_sizeCell.cx, 1 + ptImage.y * m_sizeCell.cy, 1 + (ptImage.x + 1) * m_sizeCell.cx,
               1 + (ptImage.y + 1) * m_sizeCell.cy);
    // For pixel 2 with 10-pixel cells the cell spans 21 to 31 and shrinks to 22 to 30, so the grid
    // lines at 21 and 31 stay visible; smaller cells have no grid and are filled whole.
    if (m_sizeCell.cx >= nMinFramedCell && m_sizeCell.cy >= nMinFramedCell) rect.DeflateRect(1, 1);
    return rect;
}

CRect CSPImageEditArea::GridRect() const {
    // Sixteen pixels of 10-pixel cells give (1, 1, 161, 161).
    return CRect(1, 1, 1 + m_sizeImage.cx * m_sizeCell.cx, 1 + m_sizeImage.cy * m_sizeCell.cy);
}

COLORREF CSPImageEditArea::GetPixelColor(CPoint ptImage) {
    CSPBitmapDC dcImage(m_pBitmap);
    // (COLORREF)-1 equals CLR_INVALID, so an unready DC and an unreadable pixel both reach the
    // caller as CLR_INVALID.
    if (!dcImage.IsReady()) return (COLORREF)-1;
    const COLORREF color = dcImage.GetPixel(ptImage);
    return color == CLR_INVALID ? color : SPMapFromSysColor(color);
}

void CSPImageEditArea::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const CRect rectItem = lpDIS->rcItem;
    // OnEraseBkgnd does nothing, so this face fill is the only background the control gets.
    pDC->FillRect(rectItem, &spGlobalData.brBtnFace);
    if (m_pBitmap == NULL) return;

    const CRect rectGrid = GridRect();
    CRect rectFrame = rectGrid;
    rectFrame.InflateRect(1, 1);
    // The frame sits one pixel outside the grid, dark at top-left and light at bottom-right.
    pDC->Draw3dRect(rectFrame, spGlobalData.clrBtnDkShadow, spGlobalData.clrBtnHilite);

    if (m_sizeCell.cx >= nMinFramedCell && m_sizeCell.cy >= nMinFramedCell) {
        CPen penGrid(PS_SOLID, 1, spGlobalData.clrBtnShadow);
        CSelectObject selectPen(pDC, &penGrid);
        // Only the inner lines, 1 to size minus 1, are drawn; the frame supplies the outer edges.
        for (int x = 1; x < m_sizeImage.cx; x++) {
            const int xLine = rectGrid.left + x * m_sizeCell.cx;
            pDC->MoveTo(xLine, rectGrid.top + 1);
            pDC->LineTo(xLine, rectGrid.bottom - 1);
        }
        for (int y = 1; y < m_sizeImage.cy; y++) {
            const int yLine = rectGrid.top + y * m_sizeCell.cy;
            pDC->MoveTo(rectGrid.left + 1, yLine);
            pDC->LineTo(rectGrid.right - 1, yLine);
        }
    }

    CSPBitmapDC dcImage(m_pBitmap);
    if (!dcImage.IsReady()) return;
    for (int x = 0; x < m_sizeImage.cx; x++) {
        for (int y = 0; y < m_sizeImage.cy; y++) {
            // Each cell shows the stored pixel mapped back to the user's colour; unreadable or
            // unmappable pixels leave the face showing.
            const COLORREF color = dcImage.GetPixel(x, y);
            if (color == CLR_INVALID) continue;
            const COLORREF colorShown = SPMapFromSysColor(color);
            if (colorShown == (COLORREF)-1) continue;
            const CRect rectCell = CellRect(CPoint(x, y));
            if (!rectCell.IsRectEmpty()) pDC->FillSolidRect(rectCell, colorShown);
        }
    }
}

void CSPImageEditArea::DrawPixel(POINT point) {
    if (m_pBitmap == NULL) return;
    const CPoint ptImage = ScreenToBitmap(point);
    {
        // The cell is painted with the user's colour at once, while the image gets the stored
        // mapping; each DC is released at the end of its block.
        CClientDC dc(this);
        const CRect rectCell = CellRect(ptImage);
        if (!rectCell.IsRectEmpty()) dc.FillSolidRect(rectCell, m_rgbColor);
    }
    {
        CSPBitmapDC dcImage(m_pBitmap);
        if (dcImage.IsReady()) dcImage.SetPixel(ptImage, StoredColor());
    }
    // The preview rectangle is in dialog coordinates, so it is invalidated on the dialog, not on
    // this control.
    if (m_pParentDlg != NULL && m_pParentDlg->GetSafeHwnd() != NULL)
        m_pParentDlg->InvalidateRect(m_rectParentPreviewArea);
}

void CSPImageEditArea::ChangesDone() {
    // UpdateWindow repaints the whole area now instead of at the next paint, which also wipes any
    // rubber band left on screen.
    Invalidate();
    UpdateWindow();
    if (m_pParentDlg != NULL && m_pParentDlg->GetSafeHwnd() != NULL)
        m_pParentDlg->InvalidateRect(m_rectParentPreviewArea);
    // Clearing the drag rectangle makes the next drag start from nothing.
    m_rectDraw.SetRectEmpty();
}

void CSPImageEditArea::DrawStretch(CDC& dc, const CRect& rectDraw) {
    const CPoint ptFrom = rectDraw.TopLeft();
    const CPoint ptTo = rectDraw.BottomRight();
    // A drag that has not left its anchor draws nothing; since this holds for both the erase and
    // the redraw, the R2_NOT pairs stay matched.
    if (ptFrom == ptTo) return;
    const CPoint ptStart = BitmapToClient(ptFrom);
    const CPoint ptEnd = BitmapToClient(ptTo);
    switch (m_Mode) {
    case Line:
        dc.MoveTo(ptStart);
        dc.LineTo(ptEnd);
        break;
    case Rect:
        dc.Rectangle(CRect(ptStart, ptEnd));
        break;
    case Ellipse:
        dc.Ellipse(CRect(ptStart, ptEnd));
        break;
    }
}

void CSPImageEditArea::DrawShape(const CRect& rectDraw) {
    CSPBitmapDC dcImage(m_pBitmap);
    if (!dcImage.IsReady()) return;
    CSelectObject selectPen(&dcImage, &m_penDraw);
    // The null brush makes rectangles and ellipses outlines only; Pencil, Fill and SelectColor
    // match no case and draw nothing.
    CSelectObject selectBrush(dcImage.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    switch (m_Mode) {
    case Line:
        dcImage.MoveTo(rectDraw.TopLeft());
        dcImage.LineTo(rectDraw.BottomRight());
        break;
    case Rect:
        dcImage.Rectangle(rectDraw);
        break;
    case Ellipse:
        dcImage.Ellipse(rectDraw);
        break;
    }
}

void CSPImageEditArea::OnLButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (m_pBitmap == NULL) return;
    // Pencil paints on press, the shape tools record the anchor pixel as both ends, and Fill and
    // SelectColor act on release.
    switch (m_Mode) {
    case Pencil:
        DrawPixel(point);
        break;
    case Line:
    case Rect:
    case Ellipse: {
        const CPoint pt = ScreenToBitmap(point);
        m_rectDraw = CRect(pt, pt);
        break;
    }
    }
    // Capture is taken in every mode, so move and release messages arrive even outside the
    // control.
    SetCapture();
}

void CSPImageEditArea::OnMouseMove(UINT nFlags, CPoint point) {
    // Moves count only while the button is held and this control holds the capture from its own
    // press.
    if ((nFlags & MK_LBUTTON) == 0 || m_pBitmap == NULL || GetCapture() != this) return;
    CRect rectClient;
    GetClientRect(rectClient);
    // The point is pinned inside the client area, so dragging past an edge keeps drawing at the
    // border.
    point.x = std::max(rectClient.left, std::min(point.x, rectClient.right - 1));
    point.y = std::max(rectClient.top, std::min(point.y, rectClient.bottom - 1));
    switch (m_Mode) {
    case Pencil:
        DrawPixel(point);
        break;
    case Line:
    case Rect:
    case Ellipse: {
        const CPoint ptEnd = ScreenToBitmap(point);
        // An unchanged end pixel redraws nothing, which avoids flicker.
        if (ptEnd == m_rectDraw.BottomRight()) break;
        CClientDC dc(this);
        const CRect rectGrid = GridRect();
        // Clipping to the grid keeps the band off the frame.
        dc.IntersectClipRect(rectGrid);
        CSelectObject selectPen(&dc, &m_penStretch);
        CSelectObject selectBrush(dc.GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        // R2_NOT inverts what lies under the pen: the first call erases the previous band and the
        // second draws the new one. On the first move anchor and end are equal, so the erase draws
        // nothing.
        const int nOldROP = dc.SetROP2(R2_NOT);
        DrawStretch(dc, m_rectDraw);
        m_rectDraw.right = ptEnd.x;
        m_rectDraw.bottom = ptEnd.y;
        DrawStretch(dc, m_rectDraw);
        dc.SetROP2(nOldROP);
        break;
    }
    }
}

void CSPImageEditArea::OnLButtonUp(UINT nFlags, CPoint point) {
    (void)nFlags;
    // Capture is released before the early return, so a NULL bitmap cannot keep hold of the mouse.
    if (GetCapture() == this) ReleaseCapture();
    if (m_pBitmap == NULL) return;

    CRect rectDraw = m_rectDraw;
    const BOOL bSinglePixel = rectDraw.TopLeft() == rectDraw.BottomRight();
    if ((m_Mode == Rect || m_Mode == Ellipse) && !bSinglePixel) {
        // The shape takes in its end pixel.
        if (rectDraw.left != rectDraw.right) {
            if (rectDraw.right > rectDraw.left)
                rectDraw.right++;
            else
                rectDraw.left++;
        }
        if (rectDraw.top != rectDraw.bottom) {
            if (rectDraw.bottom > rectDraw.top)
                rectDraw.bottom++;
            else
                rectDraw.top++;
        }
    }

    switch (m_Mode) {
    case Pencil:
        DrawPixel(point);
        break;
    case Fill: {
        const CPoint pt = ScreenToBitmap(point);
        CSPBitmapDC dcImage(m_pBitmap);
        if (dcImage.IsReady()) {
            // The clicked pixel's stored colour defines the region; FLOODFILLSURFACE repaints
            // every connected pixel of that colour with a brush of the stored drawing colour.
            const COLORREF colorAt = dcImage.GetPixel(pt);
            CBrush brush(StoredColor());
            CSelectObject selectBrush(&dcImage, &brush);
            dcImage.ExtFloodFill(pt.x, pt.y, colorAt, FLOODFILLSURFACE);
        }
        break;
    }
    case Line:
        // LineTo leaves out the end pixel, which DrawPixel then sets; a click without a drag sets
        // only that one pixel.
        if (!bSinglePixel) DrawShape(rectDraw);
        DrawPixel(point);
        break;
    case Rect:
    case Ellipse:
        if (bSinglePixel)
            DrawPixel(point);
        else
            DrawShape(rectDraw);
        break;
    case SelectColor: {
        const COLORREF color = GetPixelColor(ScreenToBitmap(point));
        // The dialog takes the picked colour and switches the tool back to Pencil.
        if (color != CLR_INVALID && m_pParentDlg != NULL) m_pParentDlg->OnPickColor(color);
        break;
    }
    }
    // Every mode ends with a full repaint, even when nothing was drawn.
    ChangesDone();
}

void CSPImageEditArea::OnCancelMode() {
    CButton::OnCancelMode();
    // A cancelled mode ends the drag's capture; m_rectDraw keeps its value until ChangesDone
    // clears it.
    if (GetCapture() == this) ReleaseCapture();
}

BOOL CSPImageEditArea::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

BOOL CSPImageEditArea::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/) {
    HCURSOR hCursor = NULL;
    switch (m_Mode) {
    case Pencil:
        hCursor = m_hcurPencil;
        break;
    case Fill:
        hCursor = m_hcurFill;
        break;
    case Line:
        hCursor = m_hcurLine;
        break;
    case Rect:
        hCursor = m_hcurRect;
        break;
    case Ellipse:
        hCursor = m_hcurEllipse;
        break;
    case SelectColor:
        hCursor = m_hcurColor;
        break;
    }
    ::SetCursor(hCursor != NULL ? hCursor : ::LoadCursor(NULL, IDC_ARROW));
    return TRUE;
}

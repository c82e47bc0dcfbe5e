/*
 * Shows a one-line caption bar holding up to three elements, an image (icon or bitmap), a text and
 * a push button, each placed left, right or centred. Every setter stores its element and calls
 * RecalcLayout, which measures the elements with the bar's font and stores one rectangle per
 * element. OnPaint and the mouse handlers read only those rectangles, so the layout must be
 * current before painting or hit testing. The button's look comes from three flags: hot (set by
 * mouse moves), pressed (set by clicks) and force-pressed (set by SetButtonPushed). Leaving the
 * window clears the hot and pressed flags.
 */
#include "SPCaptionBar.h"

#include <algorithm>

#include "SPDockSite.h"
#include "SPGlobalData.h"
#include "SPToolbarState.h"
#include "SPTrackMouse.h"
#include "SPVisualManager.h"

using std::max;
using std::min;

IMPLEMENT_DYNCREATE(CSPCaptionBar, CSPControlBar)

BEGIN_MESSAGE_MAP(CSPCaptionBar, CSPControlBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

// The space a button with a command keeps for its arrow.
static const int nArrowSpace = 10;

// The colour members start at (COLORREF)-1, which the painting code reads as "use the default
// colour". A default height of -1 makes RecalcLayout size the bar to its contents.
CSPCaptionBar::CSPCaptionBar()
    : m_clrBarText((COLORREF)-1),
      m_clrBarBackground((COLORREF)-1),
      m_nBorderSize(4),
      m_nMargin(4),
      m_nHorzElementOffset(4),
      m_hIcon(NULL),
      m_bStretchImage(FALSE),
      m_iconAlignment(ALIGN_LEFT),
      m_rectImage(0, 0, 0, 0),
      m_hFont(NULL),
      m_textAlignment(ALIGN_LEFT),
      m_rectDrawText(0, 0, 0, 0),
      m_rectText(0, 0, 0, 0),
      m_uiBtnID(0),
      m_btnAlignnment(ALIGN_LEFT),
      m_rectButton(0, 0, 0, 0),
      m_bIsBtnPressed(FALSE),
      m_bIsBtnHighlighted(FALSE),
      m_bIsBtnForcePressed(FALSE),
      m_bTracked(FALSE),
      m_bBtnEnabled(TRUE),
      m_nDefaultHeight(-1),
      m_nBarHeight(0),
      m_bFlatBorder(FALSE),
      m_clrTransparent((COLORREF)-1) {}

CSPCaptionBar::~CSPCaptionBar() {}

BOOL CSPCaptionBar::Create(DWORD dwStyle, CWnd* pParentWnd, UINT uID, int nHeight) {
    // The style and the requested height are set before the window exists, so the first layout,
    // run during creation, already uses them.
    SetControlBarStyle(CBRS_ALIGN_TOP);
    m_nDefaultHeight = nHeight;
    // A caption bar neither floats nor is resized by the user.
    if (!CSPControlBar::Create(NULL, dwStyle, CRect(0, 0, 0, 0), pParentWnd, uID, 0)) return FALSE;
    // A container's frame wrapper is not one the bar registers with.
    ISPDockSite* pSite = SPGetDockSite(pParentWnd);
    // When the parent is neither a registering dock site nor a dialog, the bar is created but
    // registered nowhere.
    if (pSite != NULL && !pSite->IsInPlaceContainer())
        pSite->AddControlBar(this, TRUE);
    else if (pParentWnd != NULL && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        m_bIsInDialog = TRUE;
    return TRUE;
}

// --- elements -----------------------------------------------------------------------

void CSPCaptionBar::SetButton(LPCTSTR lpszLabel, UINT uiCmdUI, BarElementAlignment btnAlignmnet) {
    // A NULL label becomes an empty string, and an empty label means there is no button:
    // RecalcLayout gives it an empty rectangle and OnPaint skips it.
    m_strBtnText = lpszLabel != NULL ? lpszLabel : _T("");
    m_uiBtnID = uiCmdUI;
    m_btnAlignnment = btnAlignmnet;
    RecalcLayout();
}

void CSPCaptionBar::RemoveButton() {
    m_strBtnText.Empty();
    RecalcLayout();
}

// Turning the button on or off changes HasActiveButton, which adds or drops the arrow space, so
// the button's width can change. Both the old and the new rectangles are invalidated so that no
// part of the old button is left on screen.
void CSPCaptionBar::EnableButton(BOOL bEnable) {
    m_bBtnEnabled = bEnable;
    if (GetSafeHwnd() == NULL) return;
    CRect rectOld = m_rectButton;
    RecalcLayout();
    InvalidateRect(rectOld);
    InvalidateRect(m_rectButton);
    UpdateWindow();
}

void CSPCaptionBar::SetButtonPushed(BOOL bPushed) {
    // A force-pressed button is drawn sunken whatever the mouse is doing, until it is cleared here
    // again.
    m_bIsBtnForcePressed = bPushed;
    RedrawButton();
}

void CSPCaptionBar::SetIcon(HICON hIcon, BarElementAlignment iconAlignment) {
    // The icon and the bitmap take the same place in the bar. Clearing the bitmap leaves only the
    // icon, and OnDrawImage draws the icon first when both are set.
    m_Bitmap.Clear();
    m_hIcon = hIcon;
    m_iconAlignment = iconAlignment;
    RecalcLayout();
}

void CSPCaptionBar::RemoveIcon() {
    m_Bitmap.Clear();
    m_hIcon = NULL;
    RecalcLayout();
}

void CSPCaptionBar::SetBitmap(HBITMAP hBitmap, COLORREF clrTransparent, BOOL bStretch,
                              BarElementAlignment bmpAlignment) {
    // The icon handle is dropped first, so the bitmap set here is the one that OnDrawImage and
    // GetImageSize use.
    m_hIcon = NULL;
    m_Bitmap.Clear();
    BITMAP bmp;
    // A NULL or unreadable handle leaves the image list empty. The image then gets an empty
    // rectangle, while the stretch flag and alignment are still stored.
    if (hBitmap != NULL && ::GetObject(hBitmap, sizeof(bmp), &bmp) != 0) {
        m_Bitmap.SetImageSize(CSize(bmp.bmWidth, bmp.bmHeight));
        if (clrTransparent != m_clrTransparent) {
            m_clrTransparent = clrTransparent;
            m_Bitmap.SetTransparentColor(clrTransparent);
        }
        m_Bitmap.AddImage(hBitmap);
    }
    m_bStretchImage = bStretch;
    m_iconAlignment = bmpAlignment;
    RecalcLayout();
}

void CSPCaptionBar::RemoveBitmap() {
    m_Bitmap.Clear();
    RecalcLayout();
}

void CSPCaptionBar::SetText(const CString& strText, BarElementAlignment textAlignment) {
    m_strText = strText;
    m_textAlignment = textAlignment;
    RecalcLayout();
}

void CSPCaptionBar::RemoveText() {
    m_strText.Empty();
    RecalcLayout();
}

CSPCaptionBar::BarElementAlignment CSPCaptionBar::GetAlignment(BarElement elem) const {
    // ELEM_ICON, and any value the switch does not list, returns the image alignment, which the
    // icon and the bitmap share.
    switch (elem) {
    case ELEM_BUTTON:
        return m_btnAlignnment;
    case ELEM_TEXT:
        return m_textAlignment;
    default:
        return m_iconAlignment;
    }
}

CSize CSPCaptionBar::GetImageSize() const {
    // A loaded bitmap takes precedence over the icon. With neither, the size is 0 by 0, and
    // RecalcLayout then leaves the image out.
    if (m_Bitmap.GetCount() > 0) return m_Bitmap.GetImageSize();
    if (m_hIcon == NULL) return CSize(0, 0);
    ICONINFO info;
    // GetIconInfo creates copies of the icon's bitmaps that the caller owns, so both are deleted
    // once the size has been read.
    if (!::GetIconInfo(m_hIcon, &info)) return CSize(0, 0);
    BITMAP bmp = {};
    ::GetObject(info.hbmColor != NULL ? info.hbmColor : info.hbmMask, sizeof(bmp), &bmp);
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    // A mask-only icon holds the mask and the image one above the other.
    return CSize(bmp.bmWidth, info.hbmColor != NULL ? bmp.bmHeight : bmp.bmHeight / 2);
}

CFont* CSPCaptionBar::GetBarFont() {
    // When WM_SETFONT has given no font, the library's regular global font is used, both for
    // measuring and for painting.
    return m_hFont != NULL ? CFont::FromHandle(m_hFont) : &spGlobalData.fontRegular;
}

void CSPCaptionBar::GetVisualInfo(SPBarInfo& info) {
    CSPControlBar::GetVisualInfo(info);
    info.bCaptionBar = TRUE;
    info.clrCaptionBack = m_clrBarBackground;
}

// --- layout -------------------------------------------------------------------------

CSize CSPCaptionBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
    // The width 32767 lets the bar stretch across any frame. Only the height comes from the
    // contents.
    RecalcLayout();
    return CSize(32767, m_nBarHeight);
}

void CSPCaptionBar::RecalcLayout() {
    // Before the window exists there is no DC to measure with, so the element rectangles keep
    // their earlier values.
    if (GetSafeHwnd() == NULL) return;
    CClientDC dc(this);
    CSelectObject selectFont(&dc, GetBarFont());
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    const CSize sizeImage = GetImageSize();
    // Height example with no fixed height: border 4, margin 4, text height 16 and a 20-pixel icon
    // give 4 + 8 + 20 = 32.
    m_nBarHeight = m_nDefaultHeight != -1 ? m_nDefaultHeight
                                          : m_nBorderSize + 2 * m_nMargin + max((int)tm.tmHeight, (int)sizeImage.cy);

    CRect rectClient;
    GetClientRect(rectClient);
    int nLeft = rectClient.left + m_nMargin, nRight = rectClient.right - m_nMargin;
    const int nGap = m_nHorzElementOffset;
    // The elements held for the centre, in order, with their widths.
    CRect* centred[3];
    int nCentred = 0;
    // Left elements advance nLeft and right elements pull back nRight, each by its width plus the
    // gap. Centred elements get only their width here and are queued; they are positioned after
    // all three elements are known. The queue never holds more than three entries, because place
    // runs at most once per element.
    auto place = [&](CRect& rect, int nWidth, int nTop, int nBottom, BarElementAlignment alignment) {
        switch (alignment) {
        case ALIGN_RIGHT:
            rect.SetRect(nRight - nWidth, nTop, nRight, nBottom);
            nRight -= nWidth + nGap;
            break;
        case ALIGN_CENTER:
            rect.SetRect(0, nTop, nWidth, nBottom);
            centred[nCentred++] = &rect;
            break;
        default:
            rect.SetRect(nLeft, nTop, nLeft + nWidth, nBottom);
            nLeft += nWidth + nGap;
            break;
        }
    };

    m_rectImage.SetRectEmpty();
    if (sizeImage.cx > 0 && sizeImage.cy > 0) {
        int nTop = rectClient.top, nBottom = rectClient.bottom;
        // An image shorter than the client area is centred vertically. A taller one is squeezed to
        // the client height.
        if (sizeImage.cy < rectClient.Height()) {
            nTop = rectClient.top + (rectClient.Height() - sizeImage.cy) / 2;
            nBottom = nTop + sizeImage.cy;
        }
        place(m_rectImage, sizeImage.cx, nTop, nBottom, m_iconAlignment);
    }

    m_rectButton.SetRectEmpty();
    if (!m_strBtnText.IsEmpty()) {
        // Width example: label 50 pixels wide, gap 4, active button: 50 + 8 + 10 = 68. The 10 is
        // the arrow room that OnDrawButton takes back off the text area.
        const int nWidth = dc.GetTextExtent(m_strBtnText).cx + 2 * nGap + (HasActiveButton() ? nArrowSpace : 0);
        place(m_rectButton, nWidth, rectClient.top, rectClient.bottom, m_btnAlignnment);
    }

    m_rectText.SetRectEmpty();
    if (!m_strText.IsEmpty()) {
        // The text is measured against the room still free between the left and right elements,
        // with a minimum width of 1 so that the measuring rectangle is never inverted.
        CRect rectCalc(0, 0, max(1, nRight - nLeft), rectClient.Height());
        dc.DrawText(m_strText, rectCalc, DT_CALCRECT | DT_VCENTER);
        const int nTop = rectClient.top + (rectClient.Height() - rectCalc.Height()) / 2;
        place(m_rectText, rectCalc.Width(), nTop, nTop + rectCalc.Height(), m_textAlignment);
    }

    // The centred elements stand one after the other around the middle.
    int nTotal = 0;
    // Centred example: widths 40 and 60 with gap 4 give a total of 104. Around a centre x of 200
    // they sit at 148–188 and 192–252.
    for (int i = 0; i < nCentred; i++) nTotal += centred[i]->Width() + (i > 0 ? nGap : 0);
    int x = rectClient.CenterPoint().x - nTotal / 2;
    for (int i = 0; i < nCentred; i++) {
        const int nWidth = centred[i]->Width();
        centred[i]->left = x;
        centred[i]->right = x + nWidth;
        x += nWidth + nGap;
    }

    // Everything stays inside the margins, and a later element gives way
    // to an earlier one it runs into.
    CRect* rects[] = {&m_rectImage, &m_rectButton, &m_rectText};
    const int nMinLeft = rectClient.left + m_nMargin, nMaxRight = rectClient.right - m_nMargin;
    // Elements are checked in the order image, button, text. An element that overlaps an earlier
    // one is cut at the earlier one's edge, on its own side of that element's centre. An element
    // cut down to nothing keeps a zero width instead of becoming inverted.
    for (int i = 0; i < 3; i++) {
        CRect& rect = *rects[i];
        if (rect.IsRectEmpty()) continue;
        rect.left = max((int)rect.left, nMinLeft);
        rect.right = min((int)rect.right, nMaxRight);
        for (int j = 0; j < i; j++) {
            const CRect& rectEarlier = *rects[j];
            CRect rectOverlap;
            if (rectEarlier.IsRectEmpty() || !rectOverlap.IntersectRect(rect, rectEarlier)) continue;
            if (rect.CenterPoint().x >= rectEarlier.CenterPoint().x)
                rect.left = rectEarlier.right;
            else
                rect.right = rectEarlier.left;
        }
        if (rect.right < rect.left) rect.right = rect.left;
    }
    // The text is painted in the same rectangle that was laid out.
    m_rectDrawText = m_rectText;
}

// --- drawing ------------------------------------------------------------------------

void CSPCaptionBar::OnDrawBackground(CDC* pDC, CRect rect) {
    CSPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rect, rect, FALSE);
}

void CSPCaptionBar::OnDrawBorder(CDC* pDC, CRect rect) {
    // The strip is widened by 2 on each side before it is filled and framed.
    rect.InflateRect(2, 2);
    if (m_clrBarBackground != (COLORREF)-1) {
        CBrush brush(m_clrBarBackground);
        pDC->FillRect(rect, &brush);
    } else {
        pDC->FillRect(rect, &spGlobalData.brBtnFace);
    }
    // Without the flat flag, the strip gets a raised 3D edge: highlight on top and left, shadow on
    // bottom and right.
    if (!m_bFlatBorder) pDC->Draw3dRect(rect, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow);
}

void CSPCaptionBar::OnDrawText(CDC* pDC, CRect rect, const CString& strText) {
    // Text wider than its rectangle is cut with an ellipsis.
    pDC->DrawText(strText, rect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
}

void CSPCaptionBar::OnDrawImage(CDC* pDC, CRect rect) {
    if (m_hIcon != NULL) {
        ::DrawIconEx(pDC->GetSafeHdc(), rect.left, rect.top, m_hIcon, rect.Width(), rect.Height(), 0, NULL,
                     DI_NORMAL);
    } else if (m_Bitmap.GetCount() > 0) {
        CSPDrawState ds;
        // Without stretching, the bitmap is drawn at its own size from the rectangle's top-left
        // corner.
        CSize sizeDest = m_bStretchImage ? rect.Size() : m_Bitmap.GetImageSize();
        if (m_Bitmap.PrepareDraw(ds, sizeDest)) {
            m_Bitmap.Draw(pDC, rect.left, rect.top, 0);
            m_Bitmap.EndDraw(ds);
        }
    }
}

void CSPCaptionBar::OnDrawButton(CDC* pDC, CRect rect, const CString& strButton, BOOL bEnabled) {
    CRect rectText = rect;
    rectText.DeflateRect(m_nHorzElementOffset, 0);
    // The arrow is drawn only for a button that has a command and is enabled, which matches the
    // arrow room RecalcLayout reserves.
    const BOOL bArrow = m_uiBtnID != 0 && bEnabled;
    if (bArrow) rectText.right -= nArrowSpace;
    pDC->DrawText(strButton, rectText, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
    if (bArrow) {
        // Arrow example: button height 24 gives 8. The triangle runs from xCentre−4 to xCentre+4
        // at yCentre−2, with its tip at yCentre+2.
        const int nHeight = max(3, rect.Height() / 3);
        const int xCentre = rectText.right + nArrowSpace / 2, yCentre = rect.CenterPoint().y;
        POINT pts[3] = {{xCentre - nHeight / 2, yCentre - nHeight / 4},
                        {xCentre + nHeight / 2, yCentre - nHeight / 4},
                        {xCentre, yCentre + nHeight / 4}};
        CBrush brush(pDC->GetTextColor());
        CPen pen(PS_SOLID, 1, pDC->GetTextColor());
        CSelectObject selectBrush(pDC, &brush);
        CSelectObject selectPen(pDC, &pen);
        ::SetPolyFillMode(pDC->GetSafeHdc(), WINDING);
        pDC->Polygon(pts, 3);
    }
    // Pressed or force-pressed draws a sunken frame, hot draws a raised one, and an idle button
    // has no frame.
    if (m_bIsBtnPressed || m_bIsBtnForcePressed)
        pDC->Draw3dRect(rect, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
    else if (m_bIsBtnHighlighted)
        pDC->Draw3dRect(rect, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow);
}

void CSPCaptionBar::RedrawButton() {
    if (GetSafeHwnd() == NULL) return;
    InvalidateRect(m_rectButton);
    UpdateWindow();
}

// --- messages -----------------------------------------------------------------------

int CSPCaptionBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CSPCaptionBar::OnPaint() {
    CPaintDC dc(this);
    CSaveDC saveDC(&dc);
    dc.SetBkMode(TRANSPARENT);
    // The background was already painted by OnEraseBkgnd. The transparent mode keeps it visible
    // behind the text, and CSaveDC restores the DC's state when it goes out of scope.
    dc.SetTextColor(m_clrBarText != (COLORREF)-1 ? m_clrBarText
                                                  : CSPVisualManager::GetInstance()->GetCaptionBarTextColor(this));
    CSelectObject selectFont(&dc, GetBarFont());
    if (!m_rectButton.IsRectEmpty()) OnDrawButton(&dc, m_rectButton, m_strBtnText, m_bBtnEnabled);
    if (!m_rectText.IsRectEmpty()) OnDrawText(&dc, m_rectDrawText, m_strText);
    if (!m_rectImage.IsRectEmpty()) OnDrawImage(&dc, m_rectImage);
}

BOOL CSPCaptionBar::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    OnDrawBackground(pDC, rect);
    return TRUE;
}

void CSPCaptionBar::OnSize(UINT nType, int cx, int cy) {
    // A new size moves the right-aligned and centred elements, so the whole client area is
    // repainted.
    CSPControlBar::OnSize(nType, cx, cy);
    RecalcLayout();
    InvalidateRect(NULL);
}

void CSPCaptionBar::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* lpncsp) {
    // The client area loses m_nBorderSize at the top and at the bottom. Its height is clamped to
    // zero when the window is too small.
    lpncsp->rgrc[0].top += m_nBorderSize;
    lpncsp->rgrc[0].bottom -= m_nBorderSize;
    if (lpncsp->rgrc[0].bottom < lpncsp->rgrc[0].top) lpncsp->rgrc[0].bottom = lpncsp->rgrc[0].top;
}

void CSPCaptionBar::OnNcPaint() {
    CWindowDC dc(this);
    CRect rectWindow, rectClient;
    GetWindowRect(rectWindow);
    GetClientRect(rectClient);
    ClientToScreen(rectClient);
    // The client area is converted to window-relative coordinates and excluded from the clip
    // region, so only the two border strips are painted.
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    dc.ExcludeClipRect(rectClient);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    OnDrawBorder(&dc, CRect(rectWindow.left, rectWindow.top, rectWindow.right, rectWindow.top + m_nBorderSize));
    OnDrawBorder(&dc, CRect(rectWindow.left, rectWindow.bottom - m_nBorderSize, rectWindow.right, rectWindow.bottom));
}

void CSPCaptionBar::OnLButtonDown(UINT nFlags, CPoint point) {
    CSPControlBar::OnLButtonDown(nFlags, point);
    // The command is sent on the press, not on the release, and only when the last mouse move
    // found the cursor over the button.
    if (!HasActiveButton() || !m_bIsBtnHighlighted) return;
    m_bIsBtnPressed = TRUE;
    RedrawButton();
    CWnd* pTarget = GetOwner();
    // The command goes to the owner. The parent is used only when the bar has no owner.
    if (pTarget == NULL) pTarget = GetParent();
    if (pTarget != NULL) pTarget->SendMessage(WM_COMMAND, m_uiBtnID, 0);
}

void CSPCaptionBar::OnLButtonUp(UINT nFlags, CPoint point) {
    // The release only lifts the button. Releasing the mouse never sends a command.
    if (m_bIsBtnPressed) {
        m_bIsBtnPressed = FALSE;
        RedrawButton();
    }
    CSPControlBar::OnLButtonUp(nFlags, point);
}

void CSPCaptionBar::OnMouseMove(UINT nFlags, CPoint point) {
    CSPControlBar::OnMouseMove(nFlags, point);
    // A bar with no active button never tracks leaving, so m_bTracked stays FALSE.
    if (!HasActiveButton()) return;
    const BOOL bHot = m_rectButton.PtInRect(point);
    if (bHot != m_bIsBtnHighlighted) {
        m_bIsBtnHighlighted = bHot;
        // Moving onto the button with the left button held shows it pressed. Moving off it clears
        // the pressed state.
        m_bIsBtnPressed = (nFlags & MK_LBUTTON) != 0 && bHot;
        RedrawButton();
    }
    if (!m_bTracked) {
        TRACKMOUSEEVENT tme;
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = GetSafeHwnd();
        tme.dwHoverTime = HOVER_DEFAULT;
        // Leave tracking is requested once per entry. OnMouseLeave resets the flag so that the
        // next move asks again.
        m_bTracked = SPTrackMouse(&tme);
    }
}

LRESULT CSPCaptionBar::OnMouseLeave(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    m_bTracked = FALSE;
    if (m_bIsBtnPressed || m_bIsBtnHighlighted) {
        m_bIsBtnPressed = FALSE;
        m_bIsBtnHighlighted = FALSE;
        RedrawButton();
    }
    return 0;
}

void CSPCaptionBar::OnRButtonUp(UINT nFlags, CPoint point) {
    // In customize mode the base class handles the release. Otherwise the owner, or else the
    // parent, receives the popup-menu message with the point in screen coordinates.
    if (g_bCustomizeMode) {
        CSPControlBar::OnRButtonUp(nFlags, point);
        return;
    }
    CWnd* pTarget = GetOwner();
    if (pTarget == NULL) pTarget = GetParent();
    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (pTarget != NULL)
        pTarget->SendMessage(GetPopupMenuMessage(), (WPARAM)GetSafeHwnd(), MAKELPARAM(ptScreen.x, ptScreen.y));
}

LRESULT CSPCaptionBar::OnSetFont(WPARAM wParam, LPARAM /*lParam*/) {
    // Only the handle is stored; the bar does not take ownership of the font. A NULL handle brings
    // back the global font.
    m_hFont = (HFONT)wParam;
    RecalcLayout();
    return 0;
}

// Returns NULL while no font has been set, even though GetBarFont then paints with the global
// font.
LRESULT CSPCaptionBar::OnGetFont(WPARAM /*wParam*/, LPARAM /*lParam*/) { return (LRESULT)m_hFont; }

void CSPCaptionBar::OnSysColorChange() {}

/*
 * Implements one page of an outlook bar: a toolbar that stacks its buttons vertically, each an
 * image over a label, centred in the client area, with up and down arrow buttons for scrolling
 * when they do not all fit. Images of every page live in one static collection whose size is fixed
 * by the first bitmap added, and later bitmaps are stretched to it. Adding or removing a button
 * lays the page out again. AdjustLocations places the buttons from m_iScrollOffset and
 * m_iFirstVisibleButton, which ScrollUp and ScrollDown move one button at a time, repeated by
 * timers while an arrow stays pressed. The page can also keep a copy of its first buttons to
 * restore, and can move itself as a tab into another outlook bar.
 */
#include "SPOutlookBarPane.h"
#include "afxsyscalls.h"

#include <windowsx.h>

#include <algorithm>

#include "SPBitmapDC.h"
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPMiniFrameWnd.h"
#include "SPOutlookBar.h"
#include "SPOutlookWnd.h"
#include "SPVisualManager.h"

IMPLEMENT_DYNCREATE(CSPOutlookBarPane, CSPToolBar)

CSPButtonImages CSPOutlookBarPane::s_Images;
// The size of each image in s_Images, 0x0 while it is empty; AdjustLocations hands it to every
// outlook button and uses its height as the default button height.
CSize CSPOutlookBarPane::s_csImage(0, 0);

BEGIN_MESSAGE_MAP(CSPOutlookBarPane, CSPToolBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_NCCALCSIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CSPOutlookBarPane::CSPOutlookBarPane()
    : m_clrRegText((COLORREF)-1),
      m_clrTransparentColor(RGB(255, 0, 255)),
      m_clrBackColor(spGlobalData.clrBtnShadow),
      m_nSize(-1),
      m_csBack(0, 0),
      m_uiBackImageId(0),
      m_iScrollOffset(0),
      m_iFirstVisibleButton(0),
      m_bScrollDown(FALSE),
      m_bDrawShadedHighlight(FALSE),
      m_pDropTarget(NULL) {
    // Labels show by default; InternalAddButton and AdjustLocations copy this flag into each
    // button's m_bText.
    m_bTextLabels = TRUE;
}

// Only the copies kept by SaveOriginalState are deleted here.
CSPOutlookBarPane::~CSPOutlookBarPane() {
    while (!m_OrigButtons.IsEmpty()) delete m_OrigButtons.RemoveHead();
}

// Empties the collection for every page at once; the next bitmap added then fixes a new image
// size.
void CSPOutlookBarPane::CleanUpLargeImages() {
    s_Images.Clear();
    s_Images.SetImageSize(CSize(0, 0));
    s_csImage = CSize(0, 0);
}

BOOL CSPOutlookBarPane::CreatePane(CWnd* pParentWnd, DWORD dwStyle, UINT uiID, DWORD dwSPBarStyle) {
    if (!Create(pParentWnd, dwStyle, uiID)) return FALSE;
    m_dwSPBarStyle = dwSPBarStyle;
    return TRUE;
}

// Removes the gripper and all borders, then creates the two arrow buttons, each sized to the menu
// arrow image plus 4 pixels each way; failing either one fails creation.
int CSPOutlookBarPane::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSPToolBar::OnCreate(lpCreateStruct) == -1) return -1;
    m_dwStyle &= ~(CBRS_GRIPPER | CBRS_BORDER_ANY);
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CSPMenuImages::Initialize();

    const CSize sizeButton = CSPMenuImages::Size() + CSize(4, 4);
    const CRect rect(CPoint(0, 0), sizeButton);
    struct {
        CSPButton& btn;
        UINT nID;
        int nGlyph;
    } buttons[] = {{m_btnUp, idScrollUp, CSPMenuImages::IdArowUp}, {m_btnDown, idScrollDown, CSPMenuImages::IdArowDown}};
    for (auto& b : buttons) {
        // Without WS_VISIBLE the arrows stay hidden until AdjustLocations shows them.
        if (!b.btn.Create(_T(""), WS_CHILD | BS_PUSHBUTTON, rect, this, b.nID)) return -1;
        b.btn.SetStdImage(b.nGlyph);
    }
    return 0;
}

// --- buttons -------------------------------------------------------------------

int CSPOutlookBarPane::AddBitmapImage(HBITMAP hBitmap) {
    // Returns the new image's index in s_Images, or -1 for a NULL or unreadable bitmap. The first
    // bitmap into an empty collection fixes the image size and transparent colour; a bitmap of
    // that size goes in unchanged, any other is stretched, e.g. 48x48 into a 32x32 collection
    // becomes 32x32.
    if (hBitmap == NULL) return -1;
    if (s_Images.GetCount() == 0) {
        BITMAP bmp;
        if (::GetObject(hBitmap, sizeof(bmp), &bmp) == 0) return -1;
        s_csImage = CSize(bmp.bmWidth, bmp.bmHeight);
        s_Images.SetImageSize(s_csImage);
        // Only the page adding the first image sets the shared transparent colour here; later
        // changes come through SetTransparentColor.
        s_Images.SetTransparentColor(m_clrTransparentColor);
        return s_Images.AddImage(hBitmap);
    }
    BITMAP bmp;
    if (::GetObject(hBitmap, sizeof(bmp), &bmp) == 0) return -1;
    if (bmp.bmWidth == s_csImage.cx && bmp.bmHeight == s_csImage.cy) return s_Images.AddImage(hBitmap);

    // Every image of the collection has the size of the first one.
    CBitmap bitmap;
    {
        CSPBitmapDC dcSrc(hBitmap);
        CSPBitmapDC dcDest(s_csImage);
        if (!dcSrc.IsReady() || !dcDest.IsReady()) return -1;
        // COLORONCOLOR drops rows and columns when shrinking instead of blending them.
        dcDest.SetStretchBltMode(COLORONCOLOR);
        dcDest.StretchBlt(0, 0, s_csImage.cx, s_csImage.cy, &dcSrc, 0, 0, bmp.bmWidth, bmp.bmHeight, SRCCOPY);
        // The stretched bitmap moves into a CBitmap inside the block, before both DCs are
        // destroyed; the CBitmap deletes it when this method returns.
        bitmap.Attach(dcDest.ReleaseBitmap());
    }
    return s_Images.AddImage((HBITMAP)bitmap.GetSafeHandle());
}

BOOL CSPOutlookBarPane::AddButton(LPCTSTR lpszBmpFileName, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt) {
    // Loads the file as a DIB section and deletes the loaded handle after adding it; FALSE for a
    // NULL name, an unloadable file or a failed add.
    if (lpszBmpFileName == NULL) return FALSE;
    HBITMAP hBmp = (HBITMAP)::LoadImage(NULL, lpszBmpFileName, IMAGE_BITMAP, 0, 0,
                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (hBmp == NULL) return FALSE;
    const int iImage = AddBitmapImage(hBmp);
    ::DeleteObject(hBmp);
    // A button is added only when its image was; a NULL label becomes empty text.
    return iImage >= 0 && InternalAddButton(iImage, lpszLabel, iIdCommand, iInsertAt);
}

BOOL CSPOutlookBarPane::AddButton(UINT uiImage, UINT uiLabel, UINT iIdCommand, int iInsertAt) {
    CString strLabel;
    // The label comes from the string table and goes on to the overload that takes text.
    strLabel.LoadString(uiLabel);
    return AddButton(uiImage, strLabel, iIdCommand, iInsertAt);
}

BOOL CSPOutlookBarPane::AddButton(UINT uiImage, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt) {
    int iImage = -1;
    // An image id of 0 adds a button with image index -1; any other id must load and be added, or
    // no button is added.
    if (uiImage != 0) {
        HBITMAP hBmp = (HBITMAP)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(uiImage), IMAGE_BITMAP, 0, 0,
                                            LR_CREATEDIBSECTION);
        if (hBmp == NULL) return FALSE;
        iImage = AddBitmapImage(hBmp);
        ::DeleteObject(hBmp);
        if (iImage < 0) return FALSE;
    }
    return InternalAddButton(iImage, lpszLabel, iIdCommand, iInsertAt);
}

BOOL CSPOutlookBarPane::AddButton(HBITMAP hBmp, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt) {
    // A NULL bitmap makes AddBitmapImage return -1, so no button is added.
    const int iImage = AddBitmapImage(hBmp);
    return iImage >= 0 && InternalAddButton(iImage, lpszLabel, iIdCommand, iInsertAt);
}

BOOL CSPOutlookBarPane::AddButton(HICON hIcon, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt) {
    // Draws the icon onto a bitmap filled with the transparent colour and adds that. An icon
    // without a colour bitmap stacks its AND and XOR masks in one mask bitmap, so its height is
    // half the mask's: a 32x64 mask gives a 32x32 image.
    if (hIcon == NULL) return FALSE;
    ICONINFO info;
    if (!::GetIconInfo(hIcon, &info)) return FALSE;
    BITMAP bmp = {};
    ::GetObject(info.hbmColor != NULL ? info.hbmColor : info.hbmMask, sizeof(bmp), &bmp);
    const CSize size(bmp.bmWidth, info.hbmColor != NULL ? bmp.bmHeight : bmp.bmHeight / 2);
    // GetIconInfo creates both bitmaps for the caller, so they are deleted once the size is read.
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);

    CBitmap bitmap;
    {
        CSPBitmapDC dc(size);
        if (!dc.IsReady()) return FALSE;
        dc.FillSolidRect(0, 0, size.cx, size.cy, m_clrTransparentColor);
        ::DrawIconEx(dc.GetSafeHdc(), 0, 0, hIcon, size.cx, size.cy, 0, NULL, DI_NORMAL);
        bitmap.Attach(dc.ReleaseBitmap());
    }
    // The CBitmap deletes the drawn bitmap when this method returns, after AddBitmapImage has used
    // it.
    return AddButton((HBITMAP)bitmap.GetSafeHandle(), lpszLabel, iIdCommand, iInsertAt);
}

BOOL CSPOutlookBarPane::InternalAddButton(int iImageIndex, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt) {
    // Builds an outlook button from command, label and image index; when InsertButton returns a
    // negative index the button is deleted and FALSE returned, else the layout is redone.
    CSPOutlookButton* pButton = new CSPOutlookButton;
    pButton->m_nID = iIdCommand;
    pButton->m_strText = lpszLabel != NULL ? lpszLabel : _T("");
    pButton->SetImage(iImageIndex);
    pButton->m_bText = m_bTextLabels;
    if (InsertButton(pButton, iInsertAt) < 0) {
        delete pButton;
        return FALSE;
    }
    AdjustLayout();
    return TRUE;
}

BOOL CSPOutlookBarPane::RemoveButton(UINT uiCmd) {
    // FALSE when no button carries the command or the base toolbar cannot remove it.
    const int iIndex = CommandToIndex(uiCmd);
    if (iIndex < 0 || !CSPToolBar::RemoveButton(iIndex)) return FALSE;
    AdjustLayout();
    if (GetSafeHwnd() != NULL) RedrawWindow();
    return TRUE;
}

void CSPOutlookBarPane::RemoveAllButtons() {
    CSPToolBar::RemoveAllButtons();
    // Scrolling restarts at the top, so buttons added later are not laid out shifted up.
    m_iScrollOffset = 0;
    m_iFirstVisibleButton = 0;
    AdjustLocations();
    if (GetSafeHwnd() != NULL) RedrawWindow();
}

// --- colours and background ------------------------------------------------------

void CSPOutlookBarPane::SetTextColor(COLORREF clrRegText) {
    m_clrRegText = clrRegText;
    if (GetSafeHwnd() != NULL) RedrawWindow();
}

void CSPOutlookBarPane::SetBackColor(COLORREF color) {
    m_clrBackColor = color;
    if (GetSafeHwnd() != NULL) RedrawWindow();
}

void CSPOutlookBarPane::SetTransparentColor(COLORREF color) {
    // With a window, a changed colour goes to the shared collection and its faded images are
    // rebuilt, which affects every page. Without one, only this page's colour changes, used for
    // the first image it adds and for icon backgrounds.
    m_clrTransparentColor = color;
    if (GetSafeHwnd() != NULL) {
        if (s_Images.GetTransparentColor() != color) {
            s_Images.SetTransparentColor(color);
            s_Images.CreateFadedImage();
        }
        RedrawWindow();
    }
}

void CSPOutlookBarPane::SetBackImage(UINT uiImageID) {
    // Reloads only when the id changes. An id of 0, or a bitmap that fails to load or has no size,
    // leaves no background image, so DrawBackground fills with the back colour. The page is
    // redrawn in every case.
    if (uiImageID != m_uiBackImageId) {
        m_bmpBack.Clear();
        m_csBack = CSize(0, 0);
        m_bDrawShadedHighlight = FALSE;
        m_uiBackImageId = 0;
        if (uiImageID != 0) {
            HBITMAP hBmp = (HBITMAP)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(uiImageID), IMAGE_BITMAP, 0, 0,
                                                LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
            BITMAP bmp;
            if (hBmp != NULL && ::GetObject(hBmp, sizeof(bmp), &bmp) != 0 && bmp.bmWidth > 0 && bmp.bmHeight > 0) {
                m_csBack = CSize(bmp.bmWidth, bmp.bmHeight);
                m_bmpBack.SetImageSize(m_csBack);
                m_bmpBack.AddImage(hBmp);
                m_uiBackImageId = uiImageID;
                // The shaded highlight is turned on only for displays with more than 8 bits per
                // pixel.
                m_bDrawShadedHighlight = spGlobalData.nBitsPerPixel > 8;
            }
            // The loaded handle is deleted whether or not it was taken.
            if (hBmp != NULL) ::DeleteObject(hBmp);
        }
    }
    if (GetSafeHwnd() != NULL) RedrawWindow();
}

void CSPOutlookBarPane::DrawBackground(CDC* pDC, CRect rect) {
    // Tiles the image from the rectangle's top-left corner, clipped to it: for a 100x60 rect and
    // 32x32 image, x runs 0, 32, 64, 96 and y 0, 32, eight tiles in all, the outer ones cut off.
    // Without an image, or when drawing cannot be prepared, it fills with the back colour.
    if (m_bmpBack.GetCount() == 0 || m_csBack.cx <= 0 || m_csBack.cy <= 0) {
        pDC->FillSolidRect(rect, m_clrBackColor);
        return;
    }
    CSPDrawState ds;
    if (!m_bmpBack.PrepareDraw(ds)) {
        pDC->FillSolidRect(rect, m_clrBackColor);
        return;
    }
    // Saving the DC lets the clip be undone, so the caller's DC keeps its own clip region.
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rect);
    for (int x = rect.left; x < rect.right; x += m_csBack.cx)
        for (int y = rect.top; y < rect.bottom; y += m_csBack.cy) m_bmpBack.Draw(pDC, x, y, 0);
    pDC->RestoreDC(nSaved);
    m_bmpBack.EndDraw(ds);
}

void CSPOutlookBarPane::OnSysColorChange() {
    // The back colour follows the button-shadow colour; the text colour takes the window colour
    // only when no background image is set.
    CSPToolBar::OnSysColorChange();
    m_clrBackColor = spGlobalData.clrBtnShadow;
    if (m_uiBackImageId == 0) m_clrRegText = ::GetSysColor(COLOR_WINDOW);
    Invalidate();
}

// DoPaint covers the whole client area itself, so background erasing is skipped.
BOOL CSPOutlookBarPane::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CSPOutlookBarPane::OnNcCalcSize(BOOL /*bCalcValidRects*/, NCCALCSIZE_PARAMS* lpncsp) {
    // CalcInsideRect on an empty rectangle gives the border insets as its edges; adding each edge
    // to the window rectangle yields the client rectangle. The base toolbar's own calculation is
    // not called.
    CRect rect(lpncsp->rgrc[0]);
    CRect rectInside(0, 0, 0, 0);
    CalcInsideRect(rectInside, FALSE);
    rect.left += rectInside.left;
    rect.top += rectInside.top;
    rect.right += rectInside.right;
    rect.bottom += rectInside.bottom;
    lpncsp->rgrc[0] = rect;
}

// Goes to CWnd directly, bypassing the toolbar's focus handling.
void CSPOutlookBarPane::OnSetFocus(CWnd* pOldWnd) { CWnd::OnSetFocus(pOldWnd); }

CSize CSPOutlookBarPane::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
    // The page takes whatever size its parent gives it: the fixed layout is the current client
    // size, 0x0 without a window.
    CRect rect(0, 0, 0, 0);
    if (GetSafeHwnd() != NULL) GetClientRect(rect);
    return rect.Size();
}

// --- layout and scrolling ------------------------------------------------------------

// Shows the scroll button on top at its place when asked and when it fits
// into the area, else hides it.
static void PlaceScrollButton(CSPButton& btn, const CRect& rect, BOOL bShow, const CRect& rectArea) {
    // The union equals the area only when rect lies wholly inside it, so an arrow that would stick
    // out of the inner area is hidden.
    if (btn.GetSafeHwnd() == NULL) return;
    CRect rectUnion;
    rectUnion.UnionRect(rect, rectArea);
    if (bShow && rectUnion == rectArea)
        btn.SetWindowPos(&CWnd::wndTop, rect.left, rect.top, -1, -1, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        btn.ShowWindow(SW_HIDE);
}

void CSPOutlookBarPane::AdjustLocations() {
    // Lays the buttons out top down from the client top minus m_iScrollOffset, so buttons scrolled
    // away get negative positions above the client. Also decides which arrows show: up once a
    // button is scrolled away, down when the stack ends below the client bottom.
    if (GetSafeHwnd() == NULL) return;
    for (CSPButton* pBtn : {&m_btnUp, &m_btnDown})
        if (pBtn->GetSafeHwnd() != NULL) pBtn->SendMessage(WM_CANCELMODE);

    CSPVisualManager* pVisual = CSPVisualManager::GetInstance();
    const CSize sizeScrollButton = CSPMenuImages::Size() + CSize(4, 4);
    CRect rectClient;
    GetClientRect(rectClient);
    // Each button is offered the client width less 2 and the shared image height, plus the visual
    // manager's extra border where that is available.
    CSize sizeDefault(rectClient.Width() - 2, s_csImage.cy);
    if (IsButtonExtraSizeAvailable()) sizeDefault += pVisual->GetButtonExtraBorder();

    CRect rectInner = rectClient;
    // Arrows sit 5 pixels inside the client corners and must fit inside rectInner to show.
    rectInner.DeflateRect(5, 5);
    const CRect rectUp(CPoint(rectClient.right - 5 - sizeScrollButton.cx, rectClient.top + 5), sizeScrollButton);
    PlaceScrollButton(m_btnUp, rectUp, m_iFirstVisibleButton > 0, rectInner);

    int y = rectClient.top - m_iScrollOffset;
    {
        CClientDC dc(this);
        CSelectObject selectFont(&dc, &spGlobalData.fontRegular);
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
            CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
            pButton->m_bText = m_bTextLabels;
            if (CSPOutlookButton* pOutlook = DYNAMIC_DOWNCAST(CSPOutlookButton, pButton))
                pOutlook->m_sizeImage = s_csImage;
            CSize size = pButton->OnCalculateSize(&dc, sizeDefault, FALSE);
            // E.g. a 200-pixel client caps a button at 199 pixels, placed at x = (200 - 199) / 2 =
            // 0.
            size.cx = std::min<int>(size.cx, rectClient.Width() - 1);
            const CRect rect(CPoint(rectClient.left + (rectClient.Width() - size.cx) / 2, y), size);
            // Buttons are moved, and told of it, only when their rectangle changed.
            if (rect != pButton->Rect()) {
                pButton->SetRect(rect);
                pButton->OnMove();
            }
            y += size.cy;
        }
    }

    // ScrollDown relies on this flag: with a 300-pixel client and buttons ending at y=340 it is
    // TRUE.
    m_bScrollDown = y > rectClient.bottom;
    const CRect rectDown(CPoint(rectClient.right - 5 - sizeScrollButton.cx, rectClient.bottom - 5 - sizeScrollButton.cy),
                         sizeScrollButton);
    PlaceScrollButton(m_btnDown, rectDown, m_bScrollDown, rectInner);
    for (CSPButton* pBtn : {&m_btnUp, &m_btnDown})
        if (pBtn->GetSafeHwnd() != NULL) pBtn->RedrawWindow();
    UpdateTooltips();
}

int CSPOutlookBarPane::ButtonHeight(int iIndex) const {
    // The height from the last layout, 0 for an index out of range; both scroll steps use it.
    CSPToolbarButton* pButton = GetButton(iIndex);
    return pButton != NULL ? pButton->Rect().Height() : 0;
}

void CSPOutlookBarPane::ScrollUp() {
    // At the top it resets both values to 0 and stops the repeat timer, which ends held scrolling.
    if (m_iScrollOffset <= 0 || m_iFirstVisibleButton <= 0) {
        m_iScrollOffset = 0;
        m_iFirstVisibleButton = 0;
        if (GetSafeHwnd() != NULL) KillTimer(idScrollUp);
        return;
    }
    // The step back is the height of the button that comes into view, so
    // that scrolling up undoes scrolling down even when the labels wrap to
    // different heights.
    m_iFirstVisibleButton--;
    // E.g. buttons 60 and 80 high: two steps down give offset 140, first 2; one up subtracts 80 to
    // give 60, another subtracts 60 to give 0.
    m_iScrollOffset -= ButtonHeight(m_iFirstVisibleButton);
    // Reaching the first button always lands exactly at offset 0, even if heights changed since
    // scrolling down.
    if (m_iFirstVisibleButton == 0 || m_iScrollOffset < 0) m_iScrollOffset = 0;
    AdjustLocations();
    Invalidate();
    // UpdateWindow paints at once, so each step of a held arrow is seen.
    UpdateWindow();
}

void CSPOutlookBarPane::ScrollDown() {
    // Stops, ending the repeat timer, when the stack already fits or only the last button is left;
    // otherwise the offset grows by the height of the button leaving the top.
    if (!m_bScrollDown || m_iFirstVisibleButton + 1 >= GetCount()) {
        if (GetSafeHwnd() != NULL) KillTimer(idScrollDown);
        return;
    }
    m_iScrollOffset += ButtonHeight(m_iFirstVisibleButton);
    m_iFirstVisibleButton++;
    AdjustLocations();
    Invalidate();
    UpdateWindow();
}

void CSPOutlookBarPane::OnSize(UINT nType, int cx, int cy) {
    CSPToolBar::OnSize(nType, cx, cy);
    AdjustLocations();
    // A taller page brings scrolled buttons back down while the last one
    // would end above the new bottom edge.
    CRect rectClient;
    GetClientRect(rectClient);
    while (m_iScrollOffset > 0 && GetCount() > 0) {
        CSPToolbarButton* pLast = GetButton(GetCount() - 1);
        if (pLast == NULL || pLast->Rect().bottom >= rectClient.bottom) break;
        const int nOffset = m_iScrollOffset;
        ScrollUp();
        // An unchanged offset means ScrollUp could not move, so the loop cannot spin forever.
        if (m_iScrollOffset == nOffset) break;
    }
}

// --- scroll buttons under the mouse -------------------------------------------------

BOOL CSPOutlookBarPane::IsScrollButtonHit(CSPButton& btn, CPoint ptScreen) const {
    // Takes a screen point; an arrow without a window or hidden is never hit.
    if (btn.GetSafeHwnd() == NULL || !btn.IsWindowVisible()) return FALSE;
    CRect rect;
    btn.GetWindowRect(rect);
    return rect.PtInRect(ptScreen);
}

BOOL CSPOutlookBarPane::PreTranslateMessage(MSG* pMsg) {
    // Any left-button release stops both repeat timers. A press on a visible arrow starts its
    // timer and scrolls once at once; later steps come from OnTimer.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) {
        if (pMsg->message == WM_LBUTTONUP) {
            KillTimer(idScrollUp);
            KillTimer(idScrollDown);
        }
        // The coordinates belong to the message's own window, the page or an arrow, so they are
        // first turned into screen coordinates.
        CPoint ptScreen(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::ClientToScreen(pMsg->hwnd, &ptScreen);
        struct {
            CSPButton& btn;
            UINT nTimer;
        } buttons[] = {{m_btnUp, idScrollUp}, {m_btnDown, idScrollDown}};
        for (auto& b : buttons) {
            if (!IsScrollButtonHit(b.btn, ptScreen)) continue;
            // A message of the page itself (the button may lie under its
            // capture) reaches the button too; the button's own is dispatched
            // to it as usual.
            const BOOL bForward = pMsg->hwnd != b.btn.GetSafeHwnd();
            if (bForward) {
                CPoint ptButton = ptScreen;
                b.btn.ScreenToClient(&ptButton);
                b.btn.SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(ptButton.x, ptButton.y));
            }
            if (pMsg->message == WM_LBUTTONDOWN) {
                SetTimer(b.nTimer, nScrollDelay, NULL);
                if (b.nTimer == idScrollUp) ScrollUp();
                else ScrollDown();
            }
            // A forwarded message is consumed; the arrow's own message goes on to the base
            // toolbar.
            if (bForward) return TRUE;
            break;
        }
    }
    return CSPToolBar::PreTranslateMessage(pMsg);
}

void CSPOutlookBarPane::OnTimer(UINT_PTR nIDEvent) {
    CPoint ptCursor;
    // Each tick scrolls only while the arrow is pressed and under the cursor; moving off it pauses
    // scrolling without killing the timer, which ends on button release or at a scroll limit.
    AfxGetSystemCalls().pfnGetCursorPos(&ptCursor);
    if (nIDEvent == idScrollUp) {
        if (m_btnUp.IsPressed() && IsScrollButtonHit(m_btnUp, ptCursor)) ScrollUp();
        return;
    }
    if (nIDEvent == idScrollDown) {
        if (m_btnDown.IsPressed() && IsScrollButtonHit(m_btnDown, ptCursor)) ScrollDown();
        return;
    }
    CSPToolBar::OnTimer(nIDEvent);
}

void CSPOutlookBarPane::OnLButtonUp(UINT nFlags, CPoint point) {
    // Stops repeat scrolling also when the release reaches the page through its message map.
    KillTimer(idScrollUp);
    KillTimer(idScrollDown);
    CSPToolBar::OnLButtonUp(nFlags, point);
}

// --- painting ----------------------------------------------------------------------

void CSPOutlookBarPane::DoPaint(CDC* pDCPaint) {
    // Paints into an offscreen DC, filled first with the bar background, and copies it out at
    // Flush; hidden buttons and those outside the clip box are skipped.
    CRect rectClient;
    GetClientRect(rectClient);
    CSPOffscreenDC offscreen(pDCPaint, rectClient);
    CDC* pDC = offscreen.GetDC();
    const CRect rectClip = offscreen.GetClipBox();
    CSPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClient, FALSE);

    if (!m_Buttons.IsEmpty()) {
        pDC->SetTextColor(spGlobalData.clrBtnText);
        pDC->SetBkMode(TRANSPARENT);
        CSPDrawState ds;
        // EndDraw is called only when PrepareDraw succeeded; without images, buttons draw with no
        // image list.
        const BOOL bImages = s_Images.GetCount() > 0 && s_Images.PrepareDraw(ds, s_csImage);
        CSelectObject selectFont(pDC, &spGlobalData.fontRegular);
        const BOOL bCustomizing = g_bCustomizeMode && !m_bLocked;
        int iButton = 0;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; iButton++) {
            CSPToolbarButton* pButton = (CSPToolbarButton*)m_Buttons.GetNext(pos);
            if (pButton->IsHidden() || !CRect().IntersectRect(pButton->Rect(), rectClip)) continue;
            // A hot or captured button is highlighted, but while one holds the capture only that
            // one is; nothing is highlighted in customise mode.
            const BOOL bHighlight = !bCustomizing && (iButton == m_iHighlighted || iButton == m_iButtonCapture) &&
                                    (m_iButtonCapture == -1 || iButton == m_iButtonCapture);
            pButton->OnDraw(pDC, pButton->Rect(), bImages ? &s_Images : NULL, FALSE, bCustomizing, bHighlight,
                            m_bShowHotBorder, m_bGrayDisabledButtons);
        }
        // The selected button of this toolbar gets a two-pixel frame, drawn as two nested
        // one-pixel rectangles.
        if (bCustomizing && m_pSelToolbar == this) {
            CSPToolbarButton* pSelected = GetButton(m_iSelected);
            if (pSelected != NULL) {
                CRect rectFrame = pSelected->Rect();
                for (int i = 0; i < 2; i++, rectFrame.DeflateRect(1, 1))
                    pDC->Draw3dRect(rectFrame, spGlobalData.clrBtnText, spGlobalData.clrBtnText);
            }
        }
        if (bCustomizing && m_iDragIndex >= 0) DrawDragMarker(pDC);
        if (bImages) s_Images.EndDraw(ds);
    }

    offscreen.Flush();
}

// --- customising and dragging ------------------------------------------------------------

CSPToolbarButton* CSPOutlookBarPane::CreateDroppedButton(IDataObject* pDataObject) {
    // Only outlook buttons can be dropped onto a page; any other dropped button is deleted and
    // NULL returned.
    CSPToolbarButton* pButton = CSPToolBar::CreateDroppedButton(pDataObject);
    if (pButton != NULL && !pButton->IsKindOf(RUNTIME_CLASS(CSPOutlookButton))) {
        delete pButton;
        return NULL;
    }
    return pButton;
}

DROPEFFECT CSPOutlookBarPane::OnDragOver(IDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
    // A drag held over an arrow scrolls one step per drag-over call and refuses the drop there;
    // elsewhere the base toolbar decides.
    if (!CSPOutlookButton::IsDraggedIn(pDataObject)) return DROPEFFECT_NONE;

    CPoint ptScreen = point;
    ClientToScreen(&ptScreen);
    if (IsScrollButtonHit(m_btnUp, ptScreen)) {
        ScrollUp();
        return DROPEFFECT_NONE;
    }
    if (IsScrollButtonHit(m_btnDown, ptScreen)) {
        ScrollDown();
        return DROPEFFECT_NONE;
    }
    return CSPToolBar::OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CSPOutlookBarPane::EnableContextMenuItems(CSPToolbarButton* pButton, CMenu* pPopup) {
    // In customise mode, image, text, appearance, group and image-copy commands are greyed for
    // page buttons; the base toolbar's handling follows.
    if (g_bCustomizeMode && pPopup != NULL) {
        static const UINT s_nGreyed[] = {SP_IDC_IMAGE,      SP_IDC_TEXT,        SP_IDC_IMAGE_AND_TEXT, SP_IDC_APPEARANCE,
                                         SP_IDC_START_GROUP, SP_IDC_RESET_IMAGE, SP_IDC_COPY_IMAGE};
        for (UINT nID : s_nGreyed) pPopup->EnableMenuItem(nID, MF_BYCOMMAND | MF_GRAYED);
    }
    return CSPToolBar::EnableContextMenuItems(pButton, pPopup);
}

// --- the first set of buttons ---------------------------------------------------------

void CSPOutlookBarPane::CopyButtons(const CObList& lstFrom, CObList& lstTo) {
    // Deep copy: each copy is created from the source's runtime class, takes its contents and
    // rectangle and is reparented to this page; a source whose class does not create a toolbar
    // button is skipped.
    for (POSITION pos = lstFrom.GetHeadPosition(); pos != NULL;) {
        const CSPToolbarButton* pSrc = (const CSPToolbarButton*)lstFrom.GetNext(pos);
        CSPToolbarButton* pCopy = DYNAMIC_DOWNCAST(CSPToolbarButton, pSrc->GetRuntimeClass()->CreateObject());
        if (pCopy == NULL) continue;
        pCopy->CopyFrom(*pSrc);
        pCopy->m_rect = pSrc->m_rect;
        pCopy->OnChangeParentWnd(this);
        lstTo.AddTail(pCopy);
    }
}

void CSPOutlookBarPane::SaveOriginalState() {
    while (!m_OrigButtons.IsEmpty()) delete m_OrigButtons.RemoveHead();
    CopyButtons(m_Buttons, m_OrigButtons);
}

BOOL CSPOutlookBarPane::RestoreOriginalState() {
    // FALSE when nothing was saved. Otherwise the current buttons give way to fresh copies, so
    // m_OrigButtons stays intact for later restores, and scrolling starts at the top.
    if (m_OrigButtons.IsEmpty()) return FALSE;
    CSPToolBar::RemoveAllButtons();
    CopyButtons(m_OrigButtons, m_Buttons);
    m_iScrollOffset = 0;
    m_iFirstVisibleButton = 0;
    AdjustLayout();
    if (GetSafeHwnd() != NULL) RedrawWindow();
    return TRUE;
}

BOOL CSPOutlookBarPane::MergeWithOriginalButtons(const CObList& lstStored) {
    // Restores the saved buttons when the stored list differs from them in count or in any button
    // compared pairwise in order; returns TRUE only then, FALSE for an empty or equal stored list.
    if (lstStored.IsEmpty()) return FALSE;
    if (lstStored.GetCount() == m_OrigButtons.GetCount()) {
        BOOL bSame = TRUE;
        for (POSITION posA = lstStored.GetHeadPosition(), posB = m_OrigButtons.GetHeadPosition();
             posA != NULL && posB != NULL && bSame;) {
            const CSPToolbarButton* pA = (const CSPToolbarButton*)lstStored.GetNext(posA);
            const CSPToolbarButton* pB = (const CSPToolbarButton*)m_OrigButtons.GetNext(posB);
            bSame = pA->CompareWith(*pB);
        }
        if (bSame) return FALSE;
    }
    RestoreOriginalState();
    return TRUE;
}

// --- the page moved to another outlook bar ----------------------------------------------------

// The outlook bar that holds the page (through its outlook window and its
// wrapper), NULL when it is in none.
static CSPOutlookBar* HoldingBar(CWnd* pPage) {
    // Climbs parents through outlook windows and docking wrappers only; any other parent met
    // before an outlook bar means the page is held by none.
    for (CWnd* pWnd = pPage->GetParent(); pWnd != NULL; pWnd = pWnd->GetParent()) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CSPOutlookBar))) return (CSPOutlookBar*)pWnd;
        if (!pWnd->IsKindOf(RUNTIME_CLASS(CSPOutlookWnd)) && !pWnd->IsKindOf(RUNTIME_CLASS(CSPDockingCBWrapper)))
            return NULL;
    }
    return NULL;
}

void CSPOutlookBarPane::RememberDropTarget() {
    if (GetSafeHwnd() == NULL) return;
    // When the page is in no outlook bar, the last remembered bar stays, for a later SP_DM_SHOW
    // dock.
    CSPOutlookBar* pBar = HoldingBar(this);
    if (pBar != NULL) m_pDropTarget = pBar;
}

BOOL CSPOutlookBarPane::DockControlBar(CSPBaseControlBar* pDockBar, LPCRECT /*lpRect*/, int nDockMethod) {
    CWnd* pTarget = NULL;
    // The target is the bar under the mouse for SP_DM_MOUSE, the remembered bar for SP_DM_SHOW;
    // any other method is refused.
    if (nDockMethod == SP_DM_MOUSE)
        pTarget = pDockBar;
    else if (nDockMethod == SP_DM_SHOW)
        pTarget = m_pDropTarget;
    else
        return FALSE;
    // The remembered bar may be gone by now.
    if (pTarget == NULL || !::IsWindow(pTarget->GetSafeHwnd()) || CWnd::FromHandlePermanent(pTarget->GetSafeHwnd()) != pTarget ||
        !pTarget->IsKindOf(RUNTIME_CLASS(CSPOutlookBar)) || GetSafeHwnd() == NULL)
        return FALSE;
    CSPOutlookBar* pNewBar = (CSPOutlookBar*)pTarget;

    CString strLabel;
    GetWindowText(strLabel);
    CSPOutlookBar* pOldBar = HoldingBar(this);
    // Docking into the bar that already holds the page only activates its tab.
    if (pOldBar == pNewBar) {
        CSPOutlookWnd* pTabs = pNewBar->GetOutlookWnd();
        for (int i = 0; pTabs != NULL && i < pTabs->GetTabsNum(); i++)
            if (pTabs->GetTabWndNoWrapper(i) == this) pNewBar->ActivateTab(i);
        return TRUE;
    }
    CSPOutlookWnd* pOldTabs = pOldBar != NULL ? pOldBar->GetOutlookWnd() : NULL;
    int iOldTab = -1;
    // Finds this page's tab in the old bar, stopping at the first match.
    for (int i = 0; pOldTabs != NULL && i < pOldTabs->GetTabsNum() && iOldTab < 0; i++)
        if (pOldTabs->GetTabWndNoWrapper(i) == this) iOldTab = i;
    // The tab window may be a wrapper around the page; it is kept so it can be destroyed after the
    // tab goes.
    CWnd* pOldWrapper = iOldTab >= 0 ? pOldTabs->GetTabWnd(iOldTab) : NULL;
    // A renamed page is known by its tab's label.
    if (iOldTab >= 0) pOldTabs->GetTabLabel(iOldTab, strLabel);
    SetWindowText(strLabel);

    CSPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    // A page floating in a mini frame leaves it before joining the new bar.
    if (pMiniFrame != NULL) pMiniFrame->RemoveControlBar(this, FALSE, FALSE);
    pNewBar->AddTab(this, TRUE, TRUE, TRUE);
    if (iOldTab >= 0) {
        pOldTabs->RemoveTab(iOldTab, TRUE);
        // The wrapper that held the page here has nothing left to hold.
        if (pOldWrapper != this && pOldWrapper->GetSafeHwnd() != NULL) pOldWrapper->DestroyWindow();
        // The old bar's caption follows its newly active tab, and HandOverCustomPage is told of
        // the page and its new bar.
        pOldBar->UpdateCaptionFromActiveTab();
        pOldBar->HandOverCustomPage(this, pNewBar);
    }
    CSPOutlookWnd* pNewTabs = pNewBar->GetOutlookWnd();
    for (int i = 0; pNewTabs != NULL && i < pNewTabs->GetTabsNum(); i++) {
        if (pNewTabs->GetTabWndNoWrapper(i) != this) continue;
        // The page's new tab takes the old tab's label and becomes the active one.
        pNewTabs->SetTabLabel(i, strLabel);
        pNewBar->ActivateTab(i);
    }
    return TRUE;
}

/*
 * An owner-drawn push, check or radio button that draws its own face, border, image and label,
 * tracks the mouse itself and keeps its own checked state. ApplyStyle turns the window's check and
 * radio styles into flags and swaps them for BS_OWNERDRAW, both when the window is created and
 * when an existing one is subclassed, so every paint arrives through DrawItem. DrawItem runs the
 * background, border, content and focus steps in that order, and the border step shrinks and
 * shifts the rectangle the later steps use. Images are kept as a normal and a checked half, each
 * with normal, hot and disabled lists, sharing one image size. Mouse handlers, the auto-repeat
 * timer, radio-group helpers and PreTranslateMessage share the push, highlight and capture flags,
 * which EndTracking resets.
 */
#include "SPButton.h"
#include "afxsyscalls.h"
#include <algorithm>
#include "SPButtonImages.h"
#include "SPClientHooks.h"
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPVisualManager.h"
#include "SPWinXPVisualManager.h"

IMPLEMENT_DYNCREATE(CSPButton, CButton)

BOOL CSPButton::s_bWinXPTheme = FALSE;
// Loaded once on the first SetHandCursor call and shared by every button that asks for the hand
// cursor.
HCURSOR CSPButton::s_hcurHand = NULL;

// A timer id only has to be unique within one window, so every button can use the same one.
static const UINT_PTR idAutoRepeatTimer = 1;
// A cursor resource looked up in the executable's module, not in a library module.
static const UINT idHandCursor = 16919;

BEGIN_MESSAGE_MAP(CSPButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(BM_SETCHECK, OnBMSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnBMGetCheck)
END_MESSAGE_MAP()

CSPButton::CSPButton()
    : m_nFlatStyle(BUTTONSTYLE_3D),
      m_nAlignStyle(ALIGN_CENTER),
      m_bRightImage(FALSE),
      m_bTransparent(FALSE),
      m_bDrawFocus(TRUE),
      m_bHighlightChecked(TRUE),
      m_bGrayDisabled(TRUE),
      m_bClickOnDown(FALSE),
      m_bPushed(FALSE),
      m_bClickedInside(FALSE),
      m_bHighlighted(FALSE),
      m_bCaptured(FALSE),
      m_bHover(FALSE),
      m_bChecked(FALSE),
      m_bCheckButton(FALSE),
      m_bRadioButton(FALSE),
      m_bAutoCheck(FALSE),
      m_sizeImage(0, 0),
      m_bAutoTooltip(FALSE),
      m_bTooltipCheckPending(FALSE),
      m_nStdImageId(-1),
      m_nStdImageDisabledId(0),
      m_hCursor(NULL),
      m_sizePushOffset(2, 2),
      m_clrRegular((COLORREF)-1),
      m_clrHover((COLORREF)-1),
      m_clrFace((COLORREF)-1),
      m_hFont(NULL),
      m_nAutoRepeatTimeDelay(0) {}

// Releases all six image lists. The image-list objects would also free them on their own
// destruction.
CSPButton::~CSPButton() { CleanUp(); }

// ---------------------------------------------------------------------------
// Kind and creation

void CSPButton::ApplyStyle(DWORD& dwStyle) {
    // Creation subclasses the new window too: its kind is known by then.
    if ((dwStyle & BS_TYPEMASK) == BS_OWNERDRAW) return;
    // The kind flags are recomputed from scratch, so a style that names neither kind clears any
    // earlier check or radio setting.
    m_bCheckButton = m_bRadioButton = m_bAutoCheck = FALSE;
    switch (dwStyle & BS_TYPEMASK) {
    case BS_CHECKBOX: m_bCheckButton = TRUE; break;
    case BS_AUTOCHECKBOX: m_bCheckButton = m_bAutoCheck = TRUE; break;
    case BS_RADIOBUTTON: m_bRadioButton = TRUE; break;
    case BS_AUTORADIOBUTTON: m_bRadioButton = m_bAutoCheck = TRUE; break;
    default: break;
    }
    if (m_bCheckButton || m_bRadioButton) {
        // The mask covers both bits: BS_LEFT and BS_RIGHT are one bit each and BS_CENTER is both.
        // With neither bit set, the alignment the caller chose stays.
        switch (dwStyle & BS_CENTER) {
        case BS_LEFT: m_nAlignStyle = ALIGN_LEFT; break;
        case BS_RIGHT: m_nAlignStyle = ALIGN_RIGHT; break;
        case BS_CENTER: m_nAlignStyle = ALIGN_CENTER; break;
        default: break;
        }
    }
    // The type bits are replaced, so a check or radio style leaves the system none of its own
    // drawing or auto-check behaviour. The flags set above take over both.
    dwStyle = (dwStyle & ~(DWORD)BS_TYPEMASK) | BS_OWNERDRAW;
}

BOOL CSPButton::PreCreateWindow(CREATESTRUCT& cs) {
    DWORD dwStyle = (DWORD)cs.style;
    ApplyStyle(dwStyle);
    // Writes the changed style back before the window exists, so the window is created
    // owner-drawn.
    cs.style = (LONG)dwStyle;
    return CButton::PreCreateWindow(cs);
}

void CSPButton::PreSubclassWindow() {
    DWORD dwStyle = GetStyle();
    ApplyStyle(dwStyle);
    ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)dwStyle);
    CButton::PreSubclassWindow();
}

// ---------------------------------------------------------------------------
// Images

void CSPButton::CleanUp() {
    m_sizeImage = CSize(0, 0);
    m_nStdImageId = -1;
    // Clears both halves. SetIconImage and SetBitmapImage each clear only the half they fill.
    ClearHalf(FALSE);
    ClearHalf(TRUE);
}

void CSPButton::ClearHalf(BOOL bChecked) {
    if (bChecked) {
        m_ImageChecked.DeleteImageList();
        m_ImageCheckedHot.DeleteImageList();
        m_ImageCheckedDisabled.DeleteImageList();
    } else {
        m_Image.DeleteImageList();
        m_ImageHot.DeleteImageList();
        m_ImageDisabled.DeleteImageList();
    }
}

COLORREF CSPButton::GetFaceColor() const {
    // -1 means no colour of the button's own: the system button face is used instead.
    return m_clrFace == (COLORREF)-1 ? spGlobalData.clrBtnFace : m_clrFace;
}

void CSPButton::SetImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot) {
    SetIconImage(FALSE, hIcon, bAutoDestroy, hIconHot);
}
void CSPButton::SetImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL bMap3dColors) {
    SetBitmapImage(FALSE, hBitmap, bAutoDestroy, hBitmapHot, bMap3dColors);
}
void CSPButton::SetImage(UINT uiBmpResId, UINT uiBmpHotResId) { SetResourceImage(FALSE, uiBmpResId, uiBmpHotResId); }
void CSPButton::SetCheckedImage(HICON hIcon, BOOL bAutoDestroy, HICON hIconHot) {
    SetIconImage(TRUE, hIcon, bAutoDestroy, hIconHot);
}
void CSPButton::SetCheckedImage(HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot, BOOL bMap3dColors) {
    SetBitmapImage(TRUE, hBitmap, bAutoDestroy, hBitmapHot, bMap3dColors);
}
void CSPButton::SetCheckedImage(UINT uiBmpResId, UINT uiBmpHotResId) {
    SetResourceImage(TRUE, uiBmpResId, uiBmpHotResId);
}

void CSPButton::SetIconImage(BOOL bChecked, HICON hIcon, BOOL bAutoDestroy, HICON hIconHot) {
    ClearHalf(bChecked);
    // The size is shared by both halves, so setting either half resets it. With a NULL icon the
    // button ends up with no image at all, because OnDraw tests the size.
    m_sizeImage = CSize(0, 0);
    m_nStdImageId = -1;
    if (hIcon == NULL) return;

    ICONINFO info = {};
    // GetIconInfo hands back copies of the icon's bitmaps, which belong to the caller. They are
    // read and then deleted right away.
    if (!::GetIconInfo(hIcon, &info)) return;
    BITMAP bmp = {};
    ::GetObject(info.hbmColor != NULL ? info.hbmColor : info.hbmMask, sizeof(bmp), &bmp);
    if (info.hbmColor != NULL) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != NULL) ::DeleteObject(info.hbmMask);
    // A monochrome icon has no colour bitmap, and its mask stacks two masks vertically. A 32x64
    // mask therefore gives a 32x32 image, which is why the height is halved.
    m_sizeImage = CSize(bmp.bmWidth, info.hbmColor != NULL ? bmp.bmHeight : bmp.bmHeight / 2);

    CImageList& list = bChecked ? m_ImageChecked : m_Image;
    CImageList& listHot = bChecked ? m_ImageCheckedHot : m_ImageHot;
    // Each list holds one image at index 0, which is the index OnDraw draws.
    list.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    list.Add(hIcon);
    if (hIconHot != NULL) {
        listHot.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
        listHot.Add(hIconHot);
    }

    // The disabled list: the icon drawn on the face colour, then greyed.
    CDC dc;
    CBitmap bmpIcon;
    // If the memory DC or the bitmap cannot be made, the disabled list stays empty. OnDraw then
    // falls back to the normal list for a disabled button.
    if (dc.CreateCompatibleDC(NULL) && bmpIcon.Attach(SPCreateScreenBitmap(m_sizeImage.cx, m_sizeImage.cy))) {
        {
            // The bitmap must be deselected before SetImageFromBitmap reads it, so the scope ends
            // first.
            CSelectObject selBitmap(&dc, &bmpIcon);
            dc.FillSolidRect(CRect(0, 0, m_sizeImage.cx, m_sizeImage.cy), GetFaceColor());
            ::DrawIconEx(dc.GetSafeHdc(), 0, 0, hIcon, m_sizeImage.cx, m_sizeImage.cy, 0, NULL, DI_NORMAL);
        }
        SetImageFromBitmap((HBITMAP)bmpIcon.GetSafeHandle(), bChecked);
    }

    // Destroyed only after every list and the disabled bitmap have copied the image.
    if (bAutoDestroy) {
        ::DestroyIcon(hIcon);
        if (hIconHot != NULL) ::DestroyIcon(hIconHot);
    }
}

void CSPButton::SetBitmapImage(BOOL bChecked, HBITMAP hBitmap, BOOL bAutoDestroy, HBITMAP hBitmapHot,
                               BOOL bMap3dColors) {
    ClearHalf(bChecked);
    m_sizeImage = CSize(0, 0);
    m_nStdImageId = -1;
    if (hBitmap == NULL) return;

    BITMAP bmp = {};
    if (::GetObject(hBitmap, sizeof(bmp), &bmp) == 0) return;
    m_sizeImage = CSize(bmp.bmWidth, bmp.bmHeight);
    // Pixels of this colour become transparent. A bitmap with 3D colours to map is keyed on light
    // grey, and any other bitmap is keyed on the button face.
    const COLORREF clrMask = bMap3dColors ? RGB(192, 192, 192) : GetFaceColor();

    // The disabled list first: adding to an image list blackens the masked
    // pixels of the source bitmap.
    SetImageFromBitmap(hBitmap, bChecked);

    CImageList& list = bChecked ? m_ImageChecked : m_Image;
    CImageList& listHot = bChecked ? m_ImageCheckedHot : m_ImageHot;
    list.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    // FromHandle wraps the handle without taking ownership. Deleting the bitmap is left to
    // bAutoDestroy below.
    list.Add(CBitmap::FromHandle(hBitmap), clrMask);
    if (hBitmapHot != NULL) {
        listHot.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
        listHot.Add(CBitmap::FromHandle(hBitmapHot), clrMask);
    }
    if (bAutoDestroy) {
        ::DeleteObject(hBitmap);
        if (hBitmapHot != NULL) ::DeleteObject(hBitmapHot);
    }
}

void CSPButton::SetResourceImage(BOOL bChecked, UINT uiBmpResId, UINT uiBmpHotResId) {
    const UINT uiFlags = LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION;
    HINSTANCE hInst = ::GetModuleHandle(NULL);
    // A resource id of 0 means no bitmap. A missing normal bitmap makes SetBitmapImage clear the
    // half and leave the button without an image.
    HBITMAP hbm = uiBmpResId == 0 ? NULL
                                  : (HBITMAP)::LoadImage(hInst, MAKEINTRESOURCE(uiBmpResId), IMAGE_BITMAP, 0, 0, uiFlags);
    HBITMAP hbmHot = uiBmpHotResId == 0 ? NULL
                                        : (HBITMAP)::LoadImage(hInst, MAKEINTRESOURCE(uiBmpHotResId), IMAGE_BITMAP,
                                                               0, 0, uiFlags);
    // LR_LOADMAP3DCOLORS has turned the 0xC0C0C0 background into the face
    // colour, which is what the lists are masked on.
    SetBitmapImage(bChecked, hbm, TRUE, hbmHot, FALSE);
}

void CSPButton::SetImageFromBitmap(HBITMAP hBitmap, BOOL bChecked) {
    CImageList& listDisabled = bChecked ? m_ImageCheckedDisabled : m_ImageDisabled;
    listDisabled.DeleteImageList();
    // Called after m_sizeImage is set. A zero size or a NULL bitmap leaves the disabled list
    // deleted and empty.
    if (hBitmap == NULL || m_sizeImage.cx <= 0 || m_sizeImage.cy <= 0) return;

    const COLORREF clrFace = GetFaceColor();
    CSPButtonImages images;
    images.SetImageSize(m_sizeImage);
    if (images.AddImage(hBitmap) < 0) return;
    // The face colour is handed to the image helper as the transparent colour, matching the mask
    // colour used below.
    images.SetTransparentColor(clrFace);

    CDC dc;
    CBitmap bmpDisabled;
    if (!dc.CreateCompatibleDC(NULL) || !bmpDisabled.Attach(SPCreateScreenBitmap(m_sizeImage.cx, m_sizeImage.cy)))
        return;
    {
        CSelectObject selBitmap(&dc, &bmpDisabled);
        // The bitmap is filled with the face colour before the image is drawn, so the areas the
        // image leaves untouched carry the colour the list is masked on.
        dc.FillSolidRect(CRect(0, 0, m_sizeImage.cx, m_sizeImage.cy), clrFace);
        CSPDrawState ds;
        if (images.PrepareDraw(ds)) {
            images.Draw(&dc, 0, 0, 0, FALSE, TRUE);
            images.EndDraw(ds);
        }
    }
    listDisabled.Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
    // Masked on the face colour, so the background filled above drops out when the list is drawn.
    listDisabled.Add(&bmpDisabled, clrFace);
}

void CSPButton::SetStdImage(int nImageId, int nDisabledImageId) {
    CleanUp();
    // The size comes from the menu-image set. Because OnDraw tests the size, the standard image
    // only shows once this is set.
    m_sizeImage = CSPMenuImages::Size();
    // Any id of 0 or more makes OnDraw use the menu images instead of the lists that CleanUp just
    // emptied.
    m_nStdImageId = nImageId;
    m_nStdImageDisabledId = nDisabledImageId;
}

// ---------------------------------------------------------------------------
// Attributes

void CSPButton::SetTooltip(LPCTSTR lpszToolTipText) {
    if (lpszToolTipText == NULL) {
        // NULL hides the tip but keeps the tooltip control and its tool for a later call.
        if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.Activate(FALSE);
        return;
    }
    if (GetSafeHwnd() == NULL) return;
    if (m_wndToolTip.GetSafeHwnd() == NULL) {
        // The tool covers the client rectangle as it is at this moment and uses tool id 1. Later
        // calls only change its text.
        if (!m_wndToolTip.Create(this, TTS_ALWAYSTIP)) return;
        CRect rectClient;
        GetClientRect(rectClient);
        m_wndToolTip.AddTool(this, lpszToolTipText, rectClient, 1);
    } else {
        m_wndToolTip.UpdateTipText(lpszToolTipText, this, 1);
    }
    m_wndToolTip.Activate(TRUE);
}

void CSPButton::SetHandCursor() {
    if (s_hcurHand == NULL) s_hcurHand = ::LoadCursor(::GetModuleHandle(NULL), MAKEINTRESOURCE(idHandCursor));
    m_hCursor = s_hcurHand;
}

void CSPButton::SetFaceColor(COLORREF crFace, BOOL bRedraw) {
    m_clrFace = crFace;
    if (bRedraw && GetSafeHwnd() != NULL) Repaint();
}

void CSPButton::SetStdFont(BOOL bUseStdFont) {
    // FALSE falls back to DEFAULT_GUI_FONT in SelectFont. It does not restore a font set earlier
    // through WM_SETFONT.
    m_hFont = bUseStdFont ? (HFONT)spGlobalData.fontRegular.GetSafeHandle() : NULL;
}

void CSPButton::SetAutoTooltip(BOOL bAutoTooltip) {
    m_bAutoTooltip = bAutoTooltip;
    // The pending flag makes the next OnDraw measure the label once and show a tooltip only if the
    // text is wider than its rectangle.
    m_bTooltipCheckPending = bAutoTooltip;
    if (GetSafeHwnd() != NULL) Invalidate();
}

// Zero or any negative delay turns auto-repeat off.
void CSPButton::SetAutoRepeatMode(int nTimeDelay) { m_nAutoRepeatTimeDelay = nTimeDelay > 0 ? nTimeDelay : 0; }

void CSPButton::SetCheck(int nCheck) {
    // With a window the call goes through BM_SETCHECK, so OnBMSetCheck repaints. Before creation
    // the flag is set directly.
    if (GetSafeHwnd() != NULL) SendMessage(BM_SETCHECK, nCheck);
    else m_bChecked = nCheck != 0;
}

int CSPButton::GetCheck() const {
    return GetSafeHwnd() != NULL ? (int)SendMessage(BM_GETCHECK) : (m_bChecked ? 1 : 0);
}

LRESULT CSPButton::OnBMSetCheck(WPARAM wParam, LPARAM) {
    // Any non-zero state, BST_INDETERMINATE included, counts as checked. GetCheck therefore
    // reports only 0 or 1.
    const BOOL bChecked = wParam != 0;
    // Repaints only on a real change, so setting the same state twice does not flicker.
    if (bChecked != m_bChecked) {
        m_bChecked = bChecked;
        Invalidate();
    }
    return 0;
}

LRESULT CSPButton::OnBMGetCheck(WPARAM, LPARAM) { return m_bChecked ? BST_CHECKED : BST_UNCHECKED; }

LRESULT CSPButton::OnSetFont(WPARAM wParam, LPARAM) {
    // The handle is kept for SelectFont and then passed on to the default handler, so the
    // control's own font is set as well.
    m_hFont = (HFONT)wParam;
    return Default();
}

// ---------------------------------------------------------------------------
// Size

CSize CSPButton::SizeToContent(BOOL bCalcOnly) {
    CString strLabel;
    if (GetSafeHwnd() != NULL) GetWindowText(strLabel);

    CClientDC dc(this);
    CFont* pOldFont = SelectFont(&dc);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    const CSize sizeText = strLabel.IsEmpty() ? CSize(0, 0) : dc.GetTextExtent(strLabel);
    dc.SelectObject(pOldFont);

    // The size is image plus text plus 10 pixels of margin, and 10 more when there is a label. For
    // example, a 16x16 image and a 40-wide label with tmHeight 13 give 76 by 26.
    CSize size(m_sizeImage.cx + sizeText.cx + 10, std::max((int)m_sizeImage.cy, (int)tm.tmHeight) + 10);
    if (!strLabel.IsEmpty()) size.cx += 10;
    // With bCalcOnly the size is only reported. Otherwise the window is resized in place, keeping
    // its position and z-order.
    if (!bCalcOnly && GetSafeHwnd() != NULL)
        SetWindowPos(NULL, -1, -1, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    return size;
}

// ---------------------------------------------------------------------------
// Drawing

void CSPButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (lpDIS == NULL) return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rectClient = lpDIS->rcItem;
    OnFillBackground(pDC, rectClient);
    OnDrawBorder(pDC, rectClient, lpDIS->itemState);
    // The border step has shrunk rectClient and, when the button is pressed, moved it by the push
    // offset, so the content shifts with the press.
    OnDraw(pDC, rectClient, lpDIS->itemState);
    // Uses the original item rectangle, so the focus frame is not moved by the press offset.
    if ((lpDIS->itemState & ODS_FOCUS) && m_bDrawFocus) OnDrawFocusRect(pDC, lpDIS->rcItem);
}

void CSPButton::OnFillBackground(CDC* pDC, const CRect& rectClient) {
    if (m_bTransparent) {
        spGlobalData.DrawParentBackground(this, pDC, (LPRECT)(LPCRECT)rectClient);
    } else if (m_clrFace == (COLORREF)-1) {
        pDC->FillRect(rectClient, &spGlobalData.brBtnFace);
    } else {
        pDC->FillSolidRect(rectClient, m_clrFace);
    }
    // A checked button is drawn darker, except while it is pushed with the pointer over it, when
    // the pressed border already shows the state.
    if (m_bChecked && m_bHighlightChecked && !(m_bPushed && m_bHighlighted)) {
        CSPDrawEffects dm(*pDC);
        dm.ScaleRectBrightness(rectClient, -1, (COLORREF)-1);
    }
}

void CSPButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) {
    // Each path leaves the content rectangle 2 pixels in from every edge, so content sits in the
    // same place whatever the border style.
    if (m_nFlatStyle == BUTTONSTYLE_NOBORDERS) {
        rectClient.DeflateRect(2, 2);
        return;
    }
    if (s_bWinXPTheme) {
        CSPWinXPVisualManager* pManager = DYNAMIC_DOWNCAST(CSPWinXPVisualManager, CSPVisualManager::GetInstance());
        // Only when the current visual manager is the XP kind and it reports that it drew the
        // button. Otherwise the classic border below is drawn.
        if (pManager != NULL && pManager->OnDrawPushButtonWinXP(pDC, rectClient, this, uiState)) {
            rectClient.DeflateRect(2, 2);
            return;
        }
    }

    // A checked button keeps the sunken border even when the mouse is elsewhere.
    const BOOL bPressed = (m_bPushed && m_bHighlighted) || (uiState & ODS_SELECTED) || m_bChecked;
    if (!bPressed) {
        if (m_nFlatStyle != BUTTONSTYLE_FLAT || m_bHighlighted) {
            pDC->Draw3dRect(rectClient, spGlobalData.clrBtnHilite, spGlobalData.clrBtnDkShadow);
            rectClient.DeflateRect(1, 1);
            // The inner border is drawn for 3D buttons always and for semi-flat buttons only under
            // the mouse. The rectangle shrinks either way so content stays put.
            if (m_nFlatStyle == BUTTONSTYLE_3D || (m_nFlatStyle == BUTTONSTYLE_SEMIFLAT && m_bHighlighted))
                pDC->Draw3dRect(rectClient, spGlobalData.clrBtnLight, spGlobalData.clrBtnShadow);
            rectClient.DeflateRect(1, 1);
        } else {
            // A flat button away from the mouse has no border; its content
            // stays where a bordered one has it.
            rectClient.DeflateRect(2, 2);
        }
    } else {
        pDC->Draw3dRect(rectClient, spGlobalData.clrBtnDkShadow, spGlobalData.clrBtnHilite);
        rectClient.DeflateRect(1, 1);
        // A flat button shows only the outer sunken line when pressed.
        if (m_nFlatStyle != BUTTONSTYLE_FLAT)
            pDC->Draw3dRect(rectClient, spGlobalData.clrBtnShadow, spGlobalData.clrBtnLight);
        rectClient.DeflateRect(1, 1);
        // With the default offset of (2,2), pressed content moves 2 pixels right and down.
        rectClient.OffsetRect(m_sizePushOffset);
    }
}

void CSPButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient) {
    CRect rectFocus = rectClient;
    rectFocus.DeflateRect(2, 2);
    const COLORREF clrFace = GetFaceColor();
    // Paints the frame in the face colour first, so the XOR-drawn focus line is laid over a known
    // colour rather than over whatever was there before.
    pDC->Draw3dRect(rectFocus, clrFace, clrFace);
    pDC->DrawFocusRect(rectFocus);
}

CFont* CSPButton::SelectFont(CDC* pDC) {
    if (m_hFont != NULL) return pDC->SelectObject(CFont::FromHandle(m_hFont));
    // Returns the font that was selected before, so callers can put it back.
    return (CFont*)pDC->SelectStockObject(DEFAULT_GUI_FONT);
}

void CSPButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState) {
    CString strLabel;
    GetWindowText(strLabel);
    // The window's own enabled state is checked too, not only the state passed in from the draw
    // request.
    const BOOL bDisabled = (uiState & ODS_DISABLED) != 0 || !IsWindowEnabled();

    CRect rectText = rect;
    CRect rectImage = rect;
    const BOOL bHasImage = m_sizeImage.cx > 0 && m_sizeImage.cy > 0;
    // Only with both image and label does the image get its own slot, 5 pixels in from the chosen
    // side, with the text taking the rest. An image alone is centred in the whole rectangle.
    if (bHasImage && !strLabel.IsEmpty()) {
        if (m_bRightImage) {
            rectImage.right = rect.right - 5;
            rectImage.left = rectImage.right - m_sizeImage.cx;
            rectText.right = rectImage.left;
        } else {
            // For example, with rect.left 4 and a 16-wide image, the image takes 9 to 25 and the
            // text starts at 25.
            rectImage.left = rect.left + 5;
            rectImage.right = rectImage.left + m_sizeImage.cx;
            rectText.left = rectImage.right;
        }
    }

    // the image
    if (bHasImage) {
        const CPoint ptImage(rectImage.left + (rectImage.Width() - m_sizeImage.cx) / 2,
                             rectImage.top + (rectImage.Height() - m_sizeImage.cy) / 2);
        if (m_nStdImageId >= 0) {
            // Standard images are drawn grey when disabled only if m_bGrayDisabled is on.
            // Otherwise the black form is used even when disabled.
            if (bDisabled && m_bGrayDisabled)
                CSPMenuImages::Draw(pDC, m_nStdImageDisabledId, ptImage, CSPMenuImages::ImageGray);
            else
                CSPMenuImages::Draw(pDC, m_nStdImageId, ptImage, CSPMenuImages::ImageBlack);
        } else {
            CImageList* pList = m_bChecked ? &m_ImageChecked : &m_Image;
            CImageList* pDisabled = m_bChecked ? &m_ImageCheckedDisabled : &m_ImageDisabled;
            CImageList* pHot = m_bChecked ? &m_ImageCheckedHot : &m_ImageHot;
            // A checked button with no checked image falls back to the whole normal half,
            // including its hot and disabled lists.
            if (pList->GetSafeHandle() == NULL && m_bChecked) {
                // no checked half: the normal one
                pList = &m_Image;
                pDisabled = &m_ImageDisabled;
                pHot = &m_ImageHot;
            }
            // The disabled image takes priority over the hot one. Either is used only if it was
            // actually built, otherwise the plain list is drawn.
            if (bDisabled && m_bGrayDisabled && pDisabled->GetSafeHandle() != NULL &&
                pDisabled->GetImageCount() > 0)
                pList = pDisabled;
            else if (m_bHighlighted && pHot->GetSafeHandle() != NULL && pHot->GetImageCount() > 0)
                pList = pHot;
            if (pList->GetSafeHandle() != NULL) pList->Draw(pDC, 0, ptImage, ILD_NORMAL);
        }
    }

    // The image is drawn before this return, so an image-only button still shows it.
    if (strLabel.IsEmpty()) return;

    // the label
    UINT uiDTFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    switch (m_nAlignStyle) {
    // The 5-pixel inset is added to the text rectangle, which already starts after the image slot
    // when there is an image.
    case ALIGN_LEFT: rectText.left += 5; break;
    case ALIGN_RIGHT:
        uiDTFlags |= DT_RIGHT;
        rectText.right -= 5;
        break;
    default: uiDTFlags |= DT_CENTER; break;
    }

    CFont* pOldFont = SelectFont(pDC);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The check runs once per SetAutoTooltip call, with the same font and rectangle used for
    // drawing. Later size changes do not re-check.
    if (m_bTooltipCheckPending) {
        m_bTooltipCheckPending = FALSE;
        const CSize sizeText = pDC->GetTextExtent(strLabel);
        SetTooltip(sizeText.cx > rectText.Width() ? (LPCTSTR)strLabel : NULL);
    }

    COLORREF clrText = m_clrRegular == (COLORREF)-1 ? spGlobalData.clrBtnText : m_clrRegular;
    // The hover colour replaces the regular one only while the pointer highlights the button.
    if (m_bHighlighted && m_clrHover != (COLORREF)-1) clrText = m_clrHover;

    // The grey label is drawn over a highlight-coloured copy offset by one pixel, giving an
    // engraved look.
    if (bDisabled && m_bGrayDisabled) {
        CRect rectShadow = rectText;
        rectShadow.OffsetRect(1, 1);
        const COLORREF clrOld = pDC->SetTextColor(spGlobalData.clrBtnHilite);
        OnDrawText(pDC, rectShadow, strLabel, uiDTFlags, uiState);
        pDC->SetTextColor(spGlobalData.clrGrayedText);
        OnDrawText(pDC, rectText, strLabel, uiDTFlags, uiState);
        pDC->SetTextColor(clrOld);
    } else {
        const COLORREF clrOld = pDC->SetTextColor(clrText);
        OnDrawText(pDC, rectText, strLabel, uiDTFlags, uiState);
        pDC->SetTextColor(clrOld);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SelectObject(pOldFont);
}

// Works on a copy because DrawText may change the rectangle it is given.
void CSPButton::OnDrawText(CDC* pDC, const CRect& rect, const CString& strText, UINT uiDTFlags, UINT) {
    CRect rectText = rect;
    pDC->DrawText(strText, rectText, uiDTFlags);
}

// DrawItem paints the whole rectangle, so skipping the erase avoids a flash of the background.
BOOL CSPButton::OnEraseBkgnd(CDC*) { return TRUE; }

// ---------------------------------------------------------------------------
// Mouse

void CSPButton::Repaint() {
    Invalidate();
    // Paints right away instead of waiting for the next WM_PAINT, so state changes during mouse
    // handling show at once.
    UpdateWindow();
}

void CSPButton::SendClickToParent() {
    CWnd* pParent = GetParent();
    // Sends the standard BN_CLICKED notification with the control's id and handle, the same form
    // the parent gets from a system button.
    if (pParent != NULL)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)m_hWnd);
}

void CSPButton::OnMouseMove(UINT nFlags, CPoint point) {
    // Cleared on every move and set again only while the pointer is inside a tracked button.
    m_bHover = FALSE;
    const BOOL bButtonDown = (nFlags & MK_LBUTTON) != 0;
    // A plain 3D button without the XP theme has no hover look, so it tracks only while the mouse
    // button is down.
    if (bButtonDown || m_nFlatStyle != BUTTONSTYLE_3D || s_bWinXPTheme) {
        CRect rectClient;
        GetClientRect(rectClient);
        BOOL bChanged = FALSE;
        if (rectClient.PtInRect(point)) {
            m_bHover = TRUE;
            if (!m_bHighlighted) {
                m_bHighlighted = TRUE;
                bChanged = TRUE;
            }
            if (bButtonDown && m_bClickedInside && !m_bPushed) {
                m_bPushed = TRUE;
                bChanged = TRUE;
            }
            // Capture is taken on entry so that the move which leaves the button still arrives
            // here and can clear the highlight.
            if (!m_bCaptured) {
                SetCapture();
                m_bCaptured = TRUE;
            }
        } else {
            // While the mouse button is held, leaving only pops the button back up and keeps
            // capture, so moving back in pushes it again. The highlight stays.
            if (bButtonDown) {
                if (m_bPushed) {
                    m_bPushed = FALSE;
                    bChanged = TRUE;
                }
            } else if (m_bHighlighted) {
                m_bHighlighted = FALSE;
                bChanged = TRUE;
            }
            if (!bButtonDown && m_bCaptured) {
                ReleaseCapture();
                m_bCaptured = FALSE;
            }
        }
        if (bChanged) Repaint();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CSPButton::OnLButtonDown(UINT nFlags, CPoint point) {
    // Click-on-down buttons notify at once and skip the push state, capture, repeat timer and base
    // handler.
    if (m_bClickOnDown) {
        SendClickToParent();
        return;
    }
    m_bPushed = TRUE;
    m_bClickedInside = TRUE;
    m_bHighlighted = TRUE;
    if (!m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
    }
    Repaint();
    // The first repeat comes after one full delay, and later repeats at the same interval.
    if (m_nAutoRepeatTimeDelay > 0) SetTimer(idAutoRepeatTimer, (UINT)m_nAutoRepeatTimeDelay, NULL);
    CButton::OnLButtonDown(nFlags, point);
}

void CSPButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // a second click of a pair is one more press
    if (m_bClickOnDown) {
        SendClickToParent();
        return;
    }
    // A double click arrives instead of a second WM_LBUTTONDOWN, so it is treated as another
    // press.
    OnLButtonDown(nFlags, point);
}

void CSPButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // A click counts only if the press began here and the pointer is still over the button on
    // release.
    const BOOL bClicked = m_bPushed && m_bClickedInside && m_bHighlighted;
    m_bPushed = m_bClickedInside = m_bHighlighted = FALSE;

    if (bClicked && m_bAutoCheck) {
        // The check box flips its flag directly, without BM_SETCHECK. Repaint below shows the new
        // state.
        if (m_bCheckButton) m_bChecked = !m_bChecked;
        else if (m_bRadioButton && !m_bChecked) CheckRadio(this);
    }
    Repaint();
    CButton::OnLButtonUp(nFlags, point);
    // Also released when capture was set without the flag, for example by the base button handling
    // the press.
    if (m_bCaptured || GetCapture() == this) ReleaseCapture();
    m_bCaptured = FALSE;
    if (m_nAutoRepeatTimeDelay > 0) KillTimer(idAutoRepeatTimer);
}

void CSPButton::EndTracking(BOOL bRedraw) {
    // Taken before the flags are reset, so the repaint happens only if something was actually
    // showing.
    const BOOL bWasTracking = m_bPushed || m_bHighlighted || m_bClickedInside || m_bCaptured;
    m_bPushed = m_bClickedInside = m_bHighlighted = m_bHover = FALSE;
    if (m_bCaptured) {
        if (GetCapture() == this) ReleaseCapture();
        m_bCaptured = FALSE;
    }
    // The window checks are needed because this also runs during destruction.
    if (m_nAutoRepeatTimeDelay > 0 && m_hWnd != NULL) KillTimer(idAutoRepeatTimer);
    if (bRedraw && bWasTracking && m_hWnd != NULL) Repaint();
}

void CSPButton::OnCancelMode() {
    CButton::OnCancelMode();
    EndTracking(TRUE);
}

void CSPButton::OnKillFocus(CWnd* pNewWnd) {
    CButton::OnKillFocus(pNewWnd);
    EndTracking(TRUE);
}

void CSPButton::OnEnable(BOOL bEnable) {
    // Ends tracking without a repaint when the button is disabled. Enabling leaves the tracking
    // state as it is.
    if (!bEnable) EndTracking(FALSE);
    CButton::OnEnable(bEnable);
}

BOOL CSPButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Only buttons given a cursor, for example through SetHandCursor, override it, and only while
    // the pointer is inside the client area.
    if (m_hCursor != NULL) {
        CPoint point;
        AfxGetSystemCalls().pfnGetCursorPos(&point);
        ScreenToClient(&point);
        CRect rectClient;
        GetClientRect(rectClient);
        if (rectClient.PtInRect(point)) {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CSPButton::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == idAutoRepeatTimer) {
        // Repeats only while the button is pushed and the pointer is over it. The timer keeps
        // running outside, so moving back in resumes the clicks.
        if (m_bPushed && m_bHighlighted) SendClickToParent();
        return;
    }
    CButton::OnTimer(nIDEvent);
}

void CSPButton::OnDestroy() {
    EndTracking(FALSE);
    if (m_wndToolTip.GetSafeHwnd() != NULL) m_wndToolTip.DestroyWindow();
    CButton::OnDestroy();
}

// ---------------------------------------------------------------------------
// Radio groups and keys

void CSPButton::CheckRadio(CSPButton* pButton) {
    CWnd* pParent = pButton->GetParent();
    if (pParent != NULL) {
        // Walks every child of the parent, not only the button's own dialog group, clearing each
        // other checked radio CSPButton.
        for (HWND hwnd = ::GetWindow(pParent->GetSafeHwnd(), GW_CHILD); hwnd != NULL;
             hwnd = ::GetWindow(hwnd, GW_HWNDNEXT)) {
            // Only windows with a permanent CSPButton object are found. Other radio controls are
            // left untouched.
            CSPButton* pOther = DYNAMIC_DOWNCAST(CSPButton, CWnd::FromHandlePermanent(hwnd));
            if (pOther != NULL && pOther != pButton && pOther->m_bRadioButton && pOther->m_bChecked)
                pOther->SetCheck(0);
        }
    }
    // Goes through SetCheck, so the new button repaints if its window exists.
    pButton->SetCheck(1);
}

CSPButton* CSPButton::NextRadioInGroup(BOOL bPrevious) {
    CWnd* pParent = GetParent();
    if (pParent == NULL) return NULL;
    HWND hwnd = m_hWnd;
    for (;;) {
        // GetNextDlgGroupItem wraps around the group, so the loop stops on coming back to this
        // button or on NULL.
        hwnd = ::GetNextDlgGroupItem(pParent->GetSafeHwnd(), hwnd, bPrevious);
        if (hwnd == NULL || hwnd == m_hWnd) return NULL;
        CSPButton* pOther = DYNAMIC_DOWNCAST(CSPButton, CWnd::FromHandlePermanent(hwnd));
        // Skips windows that are not radio CSPButtons, and ones that are hidden or disabled.
        if (pOther != NULL && pOther->m_bRadioButton && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd))
            return pOther;
    }
}

BOOL CSPButton::PreTranslateMessage(MSG* pMsg) {
    if (m_wndToolTip.GetSafeHwnd() != NULL) {
        switch (pMsg->message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEMOVE:
            // Mouse messages are passed to the tooltip so it can time its popup and hide on
            // clicks.
            m_wndToolTip.RelayEvent(pMsg);
            break;
        default: break;
        }
    }

    // Keys are handled only when aimed at this button, not at some child.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        // Enter clicks any kind of button and is consumed here.
        if (pMsg->wParam == VK_RETURN) {
            SendClickToParent();
            return TRUE;
        }
        if (m_bAutoCheck && m_bCheckButton && pMsg->wParam == VK_SPACE) {
            // Space toggles an auto check box through SetCheck, so it repaints, and then notifies
            // the parent.
            SetCheck(m_bChecked ? 0 : 1);
            SendClickToParent();
            return TRUE;
        }
        if (m_bAutoCheck && m_bRadioButton) {
            BOOL bMove = FALSE, bPrevious = FALSE;
            switch (pMsg->wParam) {
            case VK_LEFT:
            case VK_UP: bMove = bPrevious = TRUE; break;
            case VK_RIGHT:
            case VK_DOWN: bMove = TRUE; break;
            default: break;
            }
            // Arrow keys are consumed even when no other radio in the group can take the check.
            if (bMove) {
                CSPButton* pNext = NextRadioInGroup(bPrevious);
                if (pNext != NULL) {
                    CheckRadio(pNext);
                    pNext->SetFocus();
                    // The notification comes from the newly checked button, so the parent sees
                    // that button's id.
                    pNext->SendClickToParent();
                }
                return TRUE;
            }
        }
    }
    return CButton::PreTranslateMessage(pMsg);
}

void CSPButton::GetVisualInfo(SPButtonInfo& info) {
    info.pWnd = this;
    info.bPushed = IsPressed();
    info.bHighlighted = IsHighlighted();
}

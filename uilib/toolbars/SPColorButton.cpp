// SPColorButton.cpp - the colour-choosing push button.
#include "SPColorButton.h"

#include "SPColorMenuButton.h"
#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPToolbarComboBoxButton.h"
#include "SPWinXPVisualManager.h"

// A push button that shows the current colour in a swatch beside a drop arrow and opens a
// CColorPopup holding a colour bar below itself on a click, Space or Down. m_pPopup links the two
// while the popup is open: OnShowColorPopup sets it, and OnPopupGone and the destructor clear it.
// While it is set, mouse moves and releases are left to the popup, and a second activation closes
// the popup. A colour arrives through SetColor, or through UpdateColor, which also notifies the
// parent. Drawing selects a palette copied from the screen's system palette, rebuilt when system
// colours change.
IMPLEMENT_DYNCREATE(CSPColorButton, CSPButton)

BEGIN_MESSAGE_MAP(CSPColorButton, CSPButton)
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CSPColorButton::CSPColorButton()
    : m_bEnabledInCustomizeMode(FALSE), m_bAutoSetFocus(TRUE), m_bAltColorDlg(TRUE), m_Color(0),
      m_ColorAutomatic((COLORREF)-1), m_lstDocColors(10), m_nColumns(-1), m_nVertMargin(0), m_pPalette(NULL),
      m_pPopup(NULL) {}

CSPColorButton::~CSPColorButton() {
    // The popup's bar must not call back into a button that is gone.
    if (m_pPopup != NULL) {
        CColorPopup* pPopup = m_pPopup;
        // Cleared before WM_CLOSE so nothing that runs during the close sees a pointer to a popup
        // that is about to be destroyed.
        m_pPopup = NULL;
        pPopup->GetColorBar()->m_pParentBtn = NULL;
        if (::IsWindow(pPopup->GetSafeHwnd())) pPopup->SendMessage(WM_CLOSE);
    }
    // The palette is owned by the button; SetPalette is the only other place that frees or
    // replaces it.
    delete m_pPalette;
}

BOOL CSPColorButton::IsDrawXPTheme() {
    // Three things must hold: the static switch, an XP visual manager as the current one, and
    // themes available; if any fails, drawing falls back to the classic look.
    return s_bWinXPTheme && DYNAMIC_DOWNCAST(CSPWinXPVisualManager, CSPVisualManager::GetInstance()) != NULL &&
           CSPWinXPVisualManager::IsWinXPThemeAvailable();
}

void CSPColorButton::SetColor(COLORREF color) {
    m_Color = color;
    // Without a window the colour is only stored and shows on the first paint; with one the
    // repaint is forced now instead of waiting.
    if (GetSafeHwnd() != NULL) {
        Invalidate();
        UpdateWindow();
    }
}

void CSPColorButton::UpdateColor(COLORREF color) {
    SetColor(color);
    CWnd* pParent = GetSafeHwnd() != NULL ? GetParent() : NULL;
    // Unlike SetColor this notifies the parent: WM_COMMAND with the control id in WPARAM
    // (notification code 0, BN_CLICKED) and the button's HWND in LPARAM.
    if (pParent != NULL) pParent->SendMessage(WM_COMMAND, (WPARAM)GetDlgCtrlID(), (LPARAM)m_hWnd);
}

void CSPColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable) {
    // A NULL label or a disabled button leaves the text empty; the automatic colour is stored
    // either way.
    m_strAutoColorText = bEnable && lpszLabel != NULL ? lpszLabel : _T("");
    m_ColorAutomatic = colorAutomatic;
}

void CSPColorButton::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable) {
    m_strOtherText = bEnable && lpszLabel != NULL ? lpszLabel : _T("");
    m_bAltColorDlg = bAltColorDlg;
}

void CSPColorButton::SetDocumentColors(LPCTSTR lpszLabel, CList<COLORREF, COLORREF>& lstColors) {
    m_lstDocColors.RemoveAll();
    m_strDocColorsText = lpszLabel != NULL ? lpszLabel : _T("");
    // The label doubles as the switch: with an empty or NULL label the old list is still cleared,
    // but no colours are kept.
    if (m_strDocColorsText.IsEmpty()) return;
    for (POSITION pos = lstColors.GetHeadPosition(); pos != NULL;) m_lstDocColors.AddTail(lstColors.GetNext(pos));
}

void CSPColorButton::SetPalette(CPalette* pPalette) {
    delete m_pPalette;
    m_pPalette = NULL;
    // every entry of the given palette, or the screen's 256
    const int nEntries = pPalette != NULL ? pPalette->GetEntryCount() : 256;
    // A palette with no entries leaves m_pPalette NULL, so the next OnDraw builds the screen
    // palette instead.
    if (nEntries <= 0) return;
    CArray<BYTE, BYTE> buffer;
    // The header is followed by nEntries entries of 4 bytes, e.g. 1024 more bytes for 256 entries.
    buffer.SetSize(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * nEntries);
    LOGPALETTE* pLog = (LOGPALETTE*)buffer.GetData();
    pLog->palVersion = 0x300;
    pLog->palNumEntries = (WORD)nEntries;
    if (pPalette != NULL) {
        pPalette->GetPaletteEntries(0, nEntries, pLog->palPalEntry);
    } else {
        CClientDC dc(NULL);
        ::GetSystemPaletteEntries(dc.GetSafeHdc(), 0, nEntries, pLog->palPalEntry);
    }
    m_pPalette = new CPalette;
    // On failure the button keeps no palette and draws with the DC's current one.
    if (!m_pPalette->CreatePalette(pLog)) {
        delete m_pPalette;
        m_pPalette = NULL;
    }
}

// Glyph width plus 8 pixels; OnDrawFocusRect takes off the same amount so the focus rectangle
// stays out of the drop part.
int CSPColorButton::GetDropWidth() const { return CSPMenuImages::Size().cx + 8; }

CSize CSPColorButton::SizeToContent(BOOL bCalcOnly) {
    // The base sizes with bCalcOnly TRUE so it never resizes the window itself; the window is
    // resized only here, after the arrow width is added.
    CSize size = CSPButton::SizeToContent(TRUE);
    size.cx += CSPMenuImages::Size().cx;
    if (!bCalcOnly && GetSafeHwnd() != NULL)
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
}

void CSPColorButton::OnFillBackground(CDC* pDC, const CRect& rectClient) {
    if (IsDrawXPTheme())
        pDC->FillRect(rectClient, CBrush::FromHandle(::GetSysColorBrush(COLOR_WINDOW)));
    else
        CSPButton::OnFillBackground(pDC, rectClient);
}

void CSPColorButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT /*uiState*/) {
    if (IsDrawXPTheme()) {
        CSPVisualManager::GetInstance()->OnDrawComboBorder(pDC, rectClient, !IsWindowEnabled(), FALSE, TRUE, NULL);
        return;
    }
    pDC->Draw3dRect(rectClient, spGlobalData.clrBtnDkShadow, spGlobalData.clrBtnHilite);
    rectClient.DeflateRect(1, 1);
    // Flat buttons show only the outer frame until highlighted; each frame drawn shrinks
    // rectClient by 1, so the caller gets the interior left over.
    if (m_nFlatStyle != BUTTONSTYLE_FLAT || m_bHighlighted) {
        pDC->Draw3dRect(rectClient, spGlobalData.clrBtnShadow, spGlobalData.clrBtnLight);
        rectClient.DeflateRect(1, 1);
    }
}

void CSPColorButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient) {
    CRect rectFocus = rectClient;
    rectFocus.right -= CSPMenuImages::Size().cx + 8;
    CSPButton::OnDrawFocusRect(pDC, rectFocus);
}

void CSPColorButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState) {
    // Built lazily on the first paint, from the screen's system palette.
    if (m_pPalette == NULL) SetPalette(NULL);
    CPalette* pOldPalette = NULL;
    if (m_pPalette != NULL) {
        pOldPalette = pDC->SelectPalette(m_pPalette, FALSE);
        pDC->RealizePalette();
    }
    const BOOL bDisabled = (uiState & ODS_DISABLED) != 0 || !IsWindowEnabled();
    CRect rectDrop = rect;
    // With a 100-pixel-wide rect and an 8-pixel glyph, the drop part is 84..100 and the swatch
    // 0..84, which after framing fills 3..81.
    rectDrop.left = rectDrop.right - GetDropWidth();
    CRect rectSwatch = rect;
    rectSwatch.right = rectDrop.left;
    rectSwatch.DeflateRect(2, 2);
    pDC->Draw3dRect(rectSwatch, spGlobalData.clrBtnShadow, spGlobalData.clrBtnHilite);
    rectSwatch.DeflateRect(1, 1);
    // -1 means no colour: like a disabled button, the swatch is left unfilled and only its sunken
    // frame shows.
    if (m_Color != (COLORREF)-1 && !bDisabled) {
        COLORREF color = m_Color;
        if (spGlobalData.nBitsPerPixel == 8 && m_pPalette != NULL)
            color = PALETTEINDEX(m_pPalette->GetNearestPaletteIndex(m_Color));
        CBrush brush(color);
        pDC->FillRect(rectSwatch, &brush);
    }
    if (IsDrawXPTheme()) {
        CSPToolbarComboBoxButton buttonDummy;
        // The dummy button exists only because the combo drop-button drawing takes one; it looks
        // pressed while the popup is open.
        CSPVisualManager::GetInstance()->OnDrawComboDropButton(pDC, rectDrop, bDisabled, m_pPopup != NULL,
                                                              m_bHighlighted, &buttonDummy);
    } else {
        pDC->FillRect(rectDrop, &spGlobalData.brBtnFace);
        pDC->Draw3dRect(rectDrop, spGlobalData.clrBtnHilite, spGlobalData.clrBtnShadow);
        const CSize sizeGlyph = CSPMenuImages::Size();
        const CPoint ptGlyph(rectDrop.left + (rectDrop.Width() - sizeGlyph.cx) / 2,
                             rectDrop.top + (rectDrop.Height() - sizeGlyph.cy) / 2);
        CSPMenuImages::Draw(pDC, CSPMenuImages::IdArowDown, ptGlyph,
                            bDisabled ? CSPMenuImages::ImageGray : CSPMenuImages::ImageBlack);
    }
    if (pOldPalette != NULL) pDC->SelectPalette(pOldPalette, FALSE);
}

void CSPColorButton::OnPopupGone() {
    m_pPopup = NULL;
    if (GetSafeHwnd() != NULL) {
        // The button saw no mouse release while the popup was open, so its pushed and highlighted
        // states are reset here.
        m_bPushed = m_bHighlighted = FALSE;
        Invalidate();
        SetFocus();
    }
}

void CSPColorButton::OnShowColorPopup() {
    // A second activation closes the open popup instead of opening another.
    if (m_pPopup != NULL) {
        CColorPopup* pPopup = m_pPopup;
        m_pPopup = NULL;
        if (::IsWindow(pPopup->GetSafeHwnd())) pPopup->SendMessage(WM_CLOSE);
        return;
    }
    // With no colours set, the defaults from ColorsFromPalette(NULL) are used and kept.
    if (m_Colors.GetSize() == 0) CSPColorBar::ColorsFromPalette(NULL, m_Colors);
    CColorPopup* pPopup = new CColorPopup(this, m_Colors, m_Color, m_strAutoColorText, m_strOtherText,
                                          m_strDocColorsText, m_lstDocColors, m_nColumns, m_ColorAutomatic);
    pPopup->GetColorBar()->SetVertMargin(m_nVertMargin);
    pPopup->SetEnabledInCustomizeMode(m_bEnabledInCustomizeMode);
    // Set before Create so handlers running during creation already see the popup as open.
    m_pPopup = pPopup;
    CRect rectWindow;
    GetWindowRect(rectWindow);
    // The popup's top-left corner goes to the button's bottom-left screen corner.
    if (!pPopup->Create(this, rectWindow.left, rectWindow.bottom, NULL, TRUE, TRUE)) {
        m_pPopup = NULL;  // it has deleted itself (PostNcDestroy)
    } else {
        if (m_bEnabledInCustomizeMode) pPopup->GetColorBar()->EnableMouseInCustomizeMode();
        if (m_bAutoSetFocus) pPopup->GetColorBar()->SetFocus();
    }
    // The popup now takes the input, so any capture the base took on the press is released.
    if (m_bCaptured && GetCapture() == this) ::ReleaseCapture();
    m_bCaptured = FALSE;
}

void CSPColorButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE || nChar == VK_DOWN) {
        OnShowColorPopup();
        return;
    }
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSPColorButton::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
    SetFocus();
    OnShowColorPopup();
}

void CSPColorButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // The popup acts on the release, not the button.
    if (m_pPopup != NULL) return;
    CSPButton::OnLButtonUp(nFlags, point);
}

void CSPColorButton::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_pPopup != NULL) return;
    if (IsDrawXPTheme()) {
        // Hover tracking runs as semi-flat for the moment so the themed highlight is shown, then
        // the button's own style is restored.
        const int nStyle = m_nFlatStyle;
        m_nFlatStyle = BUTTONSTYLE_SEMIFLAT;
        CSPButton::OnMouseMove(nFlags, point);
        m_nFlatStyle = nStyle;
        return;
    }
    CSPButton::OnMouseMove(nFlags, point);
}

void CSPColorButton::OnSysColorChange() {
    CButton::OnSysColorChange();
    // The system palette may have changed too, so the palette is rebuilt from it.
    SetPalette(NULL);
    Invalidate();
}

/*
 * Draws the application's bars, buttons, menus, status bar, headers and task panes through the
 * system visual styles. It loads the UxTheme library at run time and calls OpenThemeData,
 * CloseThemeData and DrawThemeBackground only through pointers resolved with GetProcAddress.
 * OnUpdateSystemColors closes and reopens ten theme-class handles against the main window. Each
 * drawing override checks the handle it needs and falls back to CSPVisualManagerXP, or in places
 * to CSPVisualManager, when that handle is NULL. m_hThemeWindow acts as the switch for several
 * overrides that draw no theme part of their own. DrawTheme wraps every themed paint, and
 * CloseThemes releases the handles before each reopen and in the destructor.
 */
#include "SPWinXPVisualManager.h"
#include "SPDrawEffects.h"
#include "SPGlobalData.h"
#include "SPMenuImages.h"
#include "SPToolbarState.h"

IMPLEMENT_DYNCREATE(CSPWinXPVisualManager, CSPVisualManagerXP)

CSPWinXPVisualManager::CSPWinXPVisualManager(BOOL bTemporary) : CSPVisualManagerXP(bTemporary) {
    // OnUpdateSystemColors sets this TRUE, then back to FALSE only once the WINDOW theme has
    // opened.
    m_bLook2 = FALSE;
    m_hThemeToolBar = m_hThemeRebar = m_hThemeButton = m_hThemeStatusBar = m_hThemeWindow = NULL;
    m_hThemeComboBox = m_hThemeProgress = m_hThemeHeader = m_hThemeScrollBar = m_hThemeExplorerBar = NULL;
    m_pfOpenThemeData = NULL;
    m_pfCloseThemeData = NULL;
    m_pfDrawThemeBackground = NULL;
    m_hThemeDLL = SPGlobalData::LoadUxTheme();
    if (m_hThemeDLL != NULL) {
        // The FARPROC results pass through a plain function-pointer cast to reach the typed
        // pointers. Any of them can be NULL, and OnUpdateSystemColors opens no theme unless all
        // three are present.
        m_pfOpenThemeData = (PFNOPENTHEMEDATA)(void (*)())::GetProcAddress(m_hThemeDLL, "OpenThemeData");
        m_pfCloseThemeData = (PFNCLOSETHEMEDATA)(void (*)())::GetProcAddress(m_hThemeDLL, "CloseThemeData");
        m_pfDrawThemeBackground =
            (PFNDRAWTHEMEBACKGROUND)(void (*)())::GetProcAddress(m_hThemeDLL, "DrawThemeBackground");
        // Called only when the library loaded. Without it, every handle stays NULL and every
        // override falls back.
        CSPWinXPVisualManager::OnUpdateSystemColors();
    }
    m_bThemeFlag = FALSE;
    SetBaseTaskPaneMetrics();  // the XP look's own are not used here
}

CSPWinXPVisualManager::~CSPWinXPVisualManager() {
    // The handles are closed before FreeLibrary because the close function lives in that library.
    if (m_hThemeDLL != NULL) {
        CloseThemes();
        ::FreeLibrary(m_hThemeDLL);
        m_hThemeDLL = NULL;
    }
}

void CSPWinXPVisualManager::CloseThemes() {
    // Every HTHEME member must appear here, or a handle missing from the list leaks on each reopen
    // and at destruction.
    HTHEME* handles[] = {&m_hThemeToolBar, &m_hThemeRebar,     &m_hThemeButton, &m_hThemeStatusBar,
                         &m_hThemeWindow,  &m_hThemeComboBox,  &m_hThemeProgress, &m_hThemeHeader,
                         &m_hThemeScrollBar, &m_hThemeExplorerBar};
    for (HTHEME* ph : handles) {
        // The handle is cleared even when no close function exists, so the overrides treat the
        // class as absent.
        if (*ph != NULL && m_pfCloseThemeData != NULL) m_pfCloseThemeData(*ph);
        *ph = NULL;
    }
}

BOOL CSPWinXPVisualManager::IsWinXPThemeAvailable() {
    // When the current manager is of this class, its own handle answers the question and nothing
    // is reopened.
    CSPWinXPVisualManager* pCurrent = DYNAMIC_DOWNCAST(CSPWinXPVisualManager, s_pInstance);
    if (pCurrent != NULL) return pCurrent->m_hThemeWindow != NULL;
    // The temporary manager opens its own handles and library reference, and its destructor
    // releases both on return.
    CSPWinXPVisualManager manager(TRUE);
    return manager.m_hThemeWindow != NULL;
}

void CSPWinXPVisualManager::OnUpdateSystemColors() {
    // The base colours are refreshed first, then the themes are reopened so they follow a change
    // of system theme.
    CSPVisualManagerXP::OnUpdateSystemColors();
    m_bLook2 = TRUE;
    if (m_hThemeDLL == NULL || m_pfOpenThemeData == NULL || m_pfCloseThemeData == NULL ||
        m_pfDrawThemeBackground == NULL) {
        return;
    }
    // Handles from a previous call are closed before new ones overwrite them.
    CloseThemes();
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hwnd = pMainWnd != NULL ? pMainWnd->GetSafeHwnd() : NULL;
    // Each class opens independently. A NULL result for one class only sends that class's
    // overrides to the fallback.
    m_hThemeToolBar = m_pfOpenThemeData(hwnd, L"TOOLBAR");
    m_hThemeButton = m_pfOpenThemeData(hwnd, L"BUTTON");
    m_hThemeStatusBar = m_pfOpenThemeData(hwnd, L"STATUS");
    m_hThemeWindow = m_pfOpenThemeData(hwnd, L"WINDOW");
    m_hThemeRebar = m_pfOpenThemeData(hwnd, L"REBAR");
    m_hThemeComboBox = m_pfOpenThemeData(hwnd, L"COMBOBOX");
    m_hThemeProgress = m_pfOpenThemeData(hwnd, L"PROGRESS");
    m_hThemeHeader = m_pfOpenThemeData(hwnd, L"HEADER");
    m_hThemeScrollBar = m_pfOpenThemeData(hwnd, L"SCROLLBAR");
    m_hThemeExplorerBar = m_pfOpenThemeData(hwnd, L"EXPLORERBAR");
    // m_bLook2 therefore ends TRUE only when the WINDOW class failed to open.
    if (m_hThemeWindow != NULL) m_bLook2 = FALSE;
}

BOOL CSPWinXPVisualManager::DrawTheme(HTHEME hTheme, CDC* pDC, int iPart, int iState, const CRect& rect) {
    // FALSE means nothing was drawn; the overrides below do not check the result.
    if (hTheme == NULL || m_pfDrawThemeBackground == NULL) return FALSE;
    return SUCCEEDED(m_pfDrawThemeBackground(hTheme, pDC->GetSafeHdc(), iPart, iState, &rect, NULL));
}

// ---------------------------------------------------------------------------
// Bars

void CSPWinXPVisualManager::OnFillBarBackground(CDC* pDC, CSPBaseControlBar* pBar, CRect rectClient,
                                                CRect rectClip, BOOL bNCArea) {
    // With the WINDOW theme, popup menu bars get a flat system menu colour, painted over the clip
    // rectangle unless it is empty.
    if (m_hThemeWindow != NULL) {
        const SPBarInfo info = SPClientHooks::GetBarInfo(pBar);
        if (info.bPopupMenuBar) {
            ::FillRect(pDC->GetSafeHdc(), rectClip.IsRectEmpty() ? rectClient : rectClip,
                       ::GetSysColorBrush(COLOR_MENU));
            return;
        }
    }
    CSPVisualManagerXP::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
}

void CSPWinXPVisualManager::OnDrawMenuBorder(CDC* pDC, CSPPopupMenu* pMenu, CRect rect) {
    // With the WINDOW theme, the plain CSPVisualManager border is drawn and the XP border is
    // skipped.
    if (m_hThemeWindow != NULL) {
        CSPVisualManager::OnDrawMenuBorder(pDC, pMenu, rect);
        return;
    }
    // This flag is left TRUE for later drawing as well, not only for this call.
    m_bConnectMenuToParent = TRUE;
    CSPVisualManagerXP::OnDrawMenuBorder(pDC, pMenu, rect);
}

void CSPWinXPVisualManager::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CSPBaseControlBar* pBar) {
    if (m_hThemeRebar == NULL) {
        CSPVisualManagerXP::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    const SPBarInfo info = SPClientHooks::GetBarInfo(pBar);
    BOOL bHorzPart = bHorz;
    // Docking panes swap the gripper's orientation, so a horizontal docking pane gets the vertical
    // gripper part.
    if (info.bDockingPane) bHorzPart = !bHorzPart;
    // The colours are set only around the themed draw and restored afterwards, so the caller's DC
    // state is unchanged.
    const COLORREF clrOldText = pDC->SetTextColor(spGlobalData.clrBtnShadow);
    const COLORREF clrOldBk = pDC->SetBkColor(spGlobalData.clrBtnFace);
    DrawTheme(m_hThemeRebar, pDC, bHorzPart ? 1 /*RP_GRIPPER*/ : 2 /*RP_GRIPPERVERT*/, 0, rectGripper);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkColor(clrOldBk);
}

void CSPWinXPVisualManager::OnDrawSeparator(CDC* pDC, CSPBaseControlBar* pBar, CRect rect, BOOL bHorz) {
    if (m_hThemeToolBar == NULL) {
        CSPVisualManagerXP::OnDrawSeparator(pDC, pBar, rect, bHorz);
        return;
    }
    DrawTheme(m_hThemeToolBar, pDC, bHorz ? 5 /*TP_SEPARATOR*/ : 6 /*TP_SEPARATORVERT*/, 0, rect);
}

void CSPWinXPVisualManager::OnDrawCaptionButton(CDC* pDC, CSPCaptionButton* pButton, BOOL bFlag1, BOOL bFlag2,
                                                BOOL bFlag3, BOOL bDisabled) {
    if (m_hThemeButton == NULL) {
        CSPVisualManagerXP::OnDrawCaptionButton(pDC, pButton, bFlag1, bFlag2, bFlag3, bDisabled);
        return;
    }
    SPCaptionButtonInfo info = SPClientHooks::GetCaptionButtonInfo(pButton);
    const CRect rect = GetCaptionButtonRect(info);
    pDC->FillRect(rect, &spGlobalData.brBtnFace);
    // State priority: disabled gives 4, pushed and focused gives 3, focused alone gives 2, and
    // anything else gives 1.
    int nState = 1;
    if (bDisabled) nState = 4;
    else if (info.bPushed && info.bFocused) nState = 3;
    else if (info.bFocused) nState = 2;
    DrawTheme(m_hThemeButton, pDC, 1 /*BP_PUSHBUTTON*/, nState, rect);
    // The glyph alone: no fill, no frame, black (grey when disabled).
    info.bPushed = FALSE;
    info.bFocused = FALSE;
    // The cleared flags make the XP drawing paint only the glyph over the themed button.
    DrawCaptionButtonXP(pDC, info, FALSE, bFlag2, bFlag3, bDisabled);
}

void CSPWinXPVisualManager::OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle,
                                                   BOOL bHighlight) {
    int nPart = 0;
    // Only these three commands have a themed part. Any other command keeps nPart at 0 and takes
    // the XP path.
    switch (uiSystemCommand) {
    case SC_MINIMIZE: nPart = 16; break;  // WP_MDIMINBUTTON
    case SC_CLOSE: nPart = 20; break;     // WP_MDICLOSEBUTTON
    case SC_RESTORE: nPart = 21; break;   // WP_RESTOREBUTTON
    }
    if (m_hThemeWindow == NULL || nPart == 0) {
        CSPVisualManagerXP::OnDrawMenuSystemButton(pDC, rect, uiSystemCommand, nStyle, bHighlight);
        return;
    }
    int nState = 1;
    // Disabled outranks pressed, and pressed counts only while highlighted; otherwise a highlight
    // gives 2.
    if (nStyle & TBBS_DISABLED) nState = 4;
    else if ((nStyle & TBBS_PRESSED) && bHighlight) nState = 3;
    else if (bHighlight) nState = 2;
    DrawTheme(m_hThemeWindow, pDC, nPart, nState, rect);
}

// ---------------------------------------------------------------------------
// Status bar

void CSPWinXPVisualManager::OnDrawStatusBarPaneBorder(CDC* pDC, CSPStatusBar* pBar, CRect rectPane, UINT uiID,
                                                      UINT nStyle) {
    if (m_hThemeStatusBar == NULL) {
        CSPVisualManagerXP::OnDrawStatusBarPaneBorder(pDC, pBar, rectPane, uiID, nStyle);
        return;
    }
    DrawTheme(m_hThemeStatusBar, pDC, 1 /*SP_PANE*/, 0, rectPane);
}

void CSPWinXPVisualManager::OnDrawStatusBarProgress(CDC* pDC, CSPStatusBar* pStatusBar, CRect rectProgress,
                                                    int nProgressTotal, int nProgressCurr, COLORREF clrBar,
                                                    COLORREF clrProgressBarDest, COLORREF clrProgressText,
                                                    BOOL bProgressText) {
    if (m_hThemeProgress == NULL) {
        CSPVisualManagerXP::OnDrawStatusBarProgress(pDC, pStatusBar, rectProgress, nProgressTotal, nProgressCurr,
                                                    clrBar, clrProgressBarDest, clrProgressText, bProgressText);
        return;
    }
    // A zero total draws nothing at all, which also avoids a division by zero.
    if (nProgressTotal == 0) return;
    CRect rectComplete = rectProgress;
    // The 64-bit product keeps width times position from overflowing int. For example, width 200,
    // position 50 and total 200 give 50 pixels.
    rectComplete.right = rectComplete.left + (int)((LONGLONG)rectProgress.Width() * nProgressCurr / nProgressTotal);
    DrawTheme(m_hThemeProgress, pDC, 1 /*PP_BAR*/, 0, rectProgress);
    // The chunk part is skipped when nothing is complete, for example at position 0.
    if (!rectComplete.IsRectEmpty()) DrawTheme(m_hThemeProgress, pDC, 3 /*PP_CHUNK*/, 0, rectComplete);
    if (bProgressText)
        DrawProgressText(pDC, rectProgress, rectComplete, nProgressTotal, nProgressCurr, clrProgressText);
}

void CSPWinXPVisualManager::OnDrawStatusBarSizeBox(CDC* pDC, CSPStatusBar* pStatBar, CRect rectSizeBox) {
    if (m_hThemeScrollBar == NULL) {
        CSPVisualManagerXP::OnDrawStatusBarSizeBox(pDC, pStatBar, rectSizeBox);
        return;
    }
    DrawTheme(m_hThemeScrollBar, pDC, 10 /*SBP_SIZEBOX*/, 1, rectSizeBox);
}

// ---------------------------------------------------------------------------
// Combo and edit boxes

void CSPWinXPVisualManager::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                  BOOL bIsHighlighted, CSPToolbarComboBoxButton* pButton) {
    if (m_hThemeComboBox == NULL) {
        CSPVisualManagerXP::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    int nState = 1;
    if (bDisabled) nState = 4;
    else if (bIsDropped) nState = 3;
    else if (bIsHighlighted) nState = 2;
    DrawTheme(m_hThemeComboBox, pDC, 1 /*CP_DROPDOWNBUTTON*/, nState, rect);
}

void CSPWinXPVisualManager::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                              BOOL bIsHighlighted, CSPToolbarComboBoxButton* pButton) {
    if (m_hThemeWindow == NULL) {
        CSPVisualManagerXP::OnDrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    // The themed path draws no border of its own; only a highlighted or dropped box gets a
    // one-pixel highlight frame, inset by one.
    if (bIsHighlighted || bIsDropped) {
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, spGlobalData.clrHilite, spGlobalData.clrHilite);
    }
}

void CSPWinXPVisualManager::OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                                             CSPToolbarEditBoxButton* pButton) {
    if (m_hThemeWindow == NULL) {
        CSPVisualManagerXP::OnDrawEditBorder(pDC, rect, bDisabled, bIsHighlighted, pButton);
        return;
    }
    // Only a highlighted edit box gets a frame in the themed path.
    if (bIsHighlighted) pDC->Draw3dRect(rect, spGlobalData.clrHilite, spGlobalData.clrHilite);
}

// ---------------------------------------------------------------------------
// Toolbar buttons

void CSPWinXPVisualManager::OnFillButtonInterior(CDC* pDC, CSPToolbarButton* pButton, CRect rect, int state) {
    // A NULL button also falls back, because the themed state needs the button's style.
    if (m_hThemeToolBar == NULL || pButton == NULL) {
        CSPVisualManagerXP::OnFillButtonInterior(pDC, pButton, rect, state);
        return;
    }
    const UINT nStyle = SPClientHooks::GetToolbarButtonInfo(pButton).nStyle;
    int nState = 1;
    // Pressed gives 3 and a highlight gives 2. Checked then overrides with 6 when highlighted or 5
    // otherwise, and disabled overrides everything with 4. For example, checked and highlighted
    // gives 6.
    if (nStyle & TBBS_PRESSED) nState = 3;
    else if (state == ButtonsIsHighlighted) nState = 2;
    if (nStyle & TBBS_CHECKED) nState = state == ButtonsIsHighlighted ? 6 : 5;
    if (nStyle & TBBS_DISABLED) nState = 4;
    DrawTheme(m_hThemeToolBar, pDC, 1 /*TP_BUTTON*/, nState, rect);
}

void CSPWinXPVisualManager::OnDrawButtonBorder(CDC* pDC, CSPToolbarButton* pButton, CRect rect, int state) {
    // With the toolbar theme, no border is drawn, since OnFillButtonInterior already painted the
    // whole themed button.
    if (m_hThemeToolBar == NULL) CSPVisualManagerXP::OnDrawButtonBorder(pDC, pButton, rect, state);
}

void CSPWinXPVisualManager::OnFillHighlightedArea(CDC* pDC, CSPToolbarButton* pButton, CRect rect,
                                                  CBrush* pBrush) {
    if (m_hThemeWindow != NULL) CSPVisualManager::OnFillHighlightedArea(pDC, pButton, rect, pBrush);
    else CSPVisualManagerXP::OnFillHighlightedArea(pDC, pButton, rect, pBrush);
}

void CSPWinXPVisualManager::OnDrawButtonChecked(CDC* pDC, CRect rect) {
    if (m_hThemeWindow == NULL) {
        CSPVisualManagerXP::OnDrawButtonChecked(pDC, rect);
        return;
    }
    CRect rectColumn = rect;
    rectColumn.left--;
    // The column starts one pixel left and spans the menu image width, two margins and two pixels.
    // For example, a 16-pixel image with a margin of 2 gives 22 pixels.
    rectColumn.right = rectColumn.left + CSPToolbarSharedState::GetMenuImageSize().cx + 2 * GetMenuImageMargin() + 2;
    CSPDrawEffects dm(*pDC);
    dm.ScaleRectBrightness(rectColumn, 94);
}

COLORREF CSPWinXPVisualManager::OnFillCommandsListBackground(CDC* pDC, CRect rect, BOOL bIsSelected) {
    // The returned colour is the text colour to use over the filled background.
    if (m_hThemeWindow == NULL) return CSPVisualManagerXP::OnFillCommandsListBackground(pDC, rect, bIsSelected);
    ::FillRect(pDC->GetSafeHdc(), rect, ::GetSysColorBrush(COLOR_MENU));
    return ::GetSysColor(COLOR_MENUTEXT);
}

CSize CSPWinXPVisualManager::GetButtonExtraBorder() const {
    // The extra 2×2 border is reported only while the WINDOW theme is open.
    return m_hThemeWindow != NULL ? CSize(2, 2) : CSize(0, 0);
}

// ---------------------------------------------------------------------------
// Headers

void CSPWinXPVisualManager::OnDrawHeaderCtrlBorder(CSPHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                                   BOOL bIsHighlighted) {
    if (m_hThemeHeader == NULL) {
        CSPVisualManagerXP::OnDrawHeaderCtrlBorder(pCtrl, pDC, rect, bIsPressed, bIsHighlighted);
        return;
    }
    // Pressed outranks highlighted: the states are 3, 2 or 1.
    DrawTheme(m_hThemeHeader, pDC, 1 /*HP_HEADERITEM*/, bIsPressed ? 3 : (bIsHighlighted ? 2 : 1), rect);
}

void CSPWinXPVisualManager::OnDrawHeaderCtrlSortArrow(CSPHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsUp) {
    if (m_hThemeHeader == NULL) {
        CSPVisualManagerXP::OnDrawHeaderCtrlSortArrow(pCtrl, pDC, rect, bIsUp);
        return;
    }
    POINT pts[3];
    const int xCentre = rect.CenterPoint().x;
    // An up arrow has its apex at the top centre and its base along the bottom; down is the mirror
    // image.
    if (bIsUp) {
        pts[0].x = rect.left;  pts[0].y = rect.bottom;
        pts[1].x = xCentre;    pts[1].y = rect.top;
        pts[2].x = rect.right; pts[2].y = rect.bottom;
    } else {
        pts[0].x = rect.left;  pts[0].y = rect.top;
        pts[1].x = xCentre;    pts[1].y = rect.bottom;
        pts[2].x = rect.right; pts[2].y = rect.top;
    }
    CBrush br(spGlobalData.clrBtnShadow);
    CPen pen(PS_SOLID, 1, spGlobalData.clrBtnShadow);
    HDC hdc = pDC->GetSafeHdc();
    CSelectObject selBrush(hdc, br.GetSafeHandle());
    CSelectObject selPen(hdc, pen.GetSafeHandle());
    ::Polygon(hdc, pts, 3);
}

// ---------------------------------------------------------------------------
// Task panes

void CSPWinXPVisualManager::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea) {
    if (m_hThemeExplorerBar == NULL) {
        CSPVisualManagerXP::OnFillTasksPaneBackground(pDC, rectWorkArea);
        return;
    }
    DrawTheme(m_hThemeExplorerBar, pDC, 1 /*EBP_HEADERBACKGROUND*/, 0, rectWorkArea);
}

void CSPWinXPVisualManager::OnDrawTasksGroupCaption(CDC* pDC, CSPTasksGroup* pGroup, BOOL bIsHighlighted,
                                                    BOOL /*bUsePushButton*/, BOOL bCanCollapse) {
    // The group info is read before the theme check because both paths need it.
    const SPTasksGroupInfo group = SPClientHooks::GetTasksGroupInfo(pGroup);
    if (m_hThemeExplorerBar == NULL) {
        DrawTasksGroupCaptionXP(pDC, group, bIsHighlighted, FALSE);
        return;
    }
    // A group with no name gets no caption at all.
    if (group.strName.IsEmpty()) return;
    const CRect& rectCaption = group.rect;
    DrawTheme(m_hThemeExplorerBar, pDC, group.bIsSpecial ? 12 /*EBP_SPECIALGROUPHEAD*/ : 8 /*EBP_NORMALGROUPHEAD*/,
              0, rectCaption);

    // Special groups get window-coloured text and normal groups the highlight colour.
    DrawTasksGroupCaptionText(pDC, group, group.bIsSpecial ? ::GetSysColor(COLOR_WINDOW) : spGlobalData.clrHilite);

    if (!bCanCollapse) return;
    CRect rectGlyph = rectCaption;
    // The glyph is a square at the right end, as wide as the caption is high, clamped to the
    // caption's left edge when the caption is narrower than it is high.
    rectGlyph.left = rectCaption.right - rectCaption.Height();
    if (rectGlyph.left < rectCaption.left) rectGlyph.left = rectCaption.left;
    int nPart;
    // A collapsed group shows the expand glyph and an open group the collapse glyph.
    if (group.bIsSpecial) nPart = group.bIsCollapsed ? 11 /*EBP_SPECIALGROUPEXPAND*/ : 10 /*EBP_SPECIALGROUPCOLLAPSE*/;
    else nPart = group.bIsCollapsed ? 7 /*EBP_NORMALGROUPEXPAND*/ : 6 /*EBP_NORMALGROUPCOLLAPSE*/;
    DrawTheme(m_hThemeExplorerBar, pDC, nPart, bIsHighlighted ? 2 : 1, rectGlyph);
}

void CSPWinXPVisualManager::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial) {
    if (m_hThemeExplorerBar == NULL) {
        CSPVisualManagerXP::OnFillTasksGroupInterior(pDC, rect, bSpecial);
        return;
    }
    DrawTheme(m_hThemeExplorerBar, pDC, bSpecial ? 9 /*EBP_SPECIALGROUPBACKGROUND*/ : 5 /*EBP_NORMALGROUPBACKGROUND*/,
              0, rect);
}

void CSPWinXPVisualManager::OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial, BOOL bNoTitle) {
    // Only groups without a title get a line, drawn along their top edge whether or not a theme is
    // open.
    if (!bNoTitle) return;
    CPen pen(PS_SOLID, 1, bSpecial ? spGlobalData.clrHilite : ::GetSysColor(COLOR_WINDOW));
    HDC hdc = pDC->GetSafeHdc();
    CSelectObject selPen(hdc, pen.GetSafeHandle());
    ::MoveToEx(hdc, rect.left, rect.top, NULL);
    ::LineTo(hdc, rect.right, rect.top);
}

void CSPWinXPVisualManager::OnDrawTask(CDC* pDC, CSPTask* pTask, CImageList* pIcons, BOOL bIsHighlighted,
                                       BOOL /*bIsSelected*/) {
    // Drawn the same way with or without a theme.
    DrawTaskXP(pDC, pTask, pIcons, bIsHighlighted, ::GetSysColor(COLOR_WINDOWTEXT), FALSE, spGlobalData.clrHilite);
}

// ---------------------------------------------------------------------------
// Push buttons

void CSPWinXPVisualManager::OnFillPushButtonWinXP(CDC* pDC, CRect rect, CSPButton* pButton, UINT /*uiState*/) {
    const SPButtonInfo info = SPClientHooks::GetButtonInfo(pButton);
    // Without the button theme, the Outlook page button fill is used and the text colour it
    // returns is discarded.
    if (m_hThemeButton == NULL) {
        COLORREF clrText;
        CSPVisualManager::OnFillOutlookPageButton(pDC, rect, info.bHighlighted, info.bPushed, clrText);
        return;
    }
    int nState = 1;
    if (info.bPushed && info.bHighlighted) nState = 3;
    else if (info.bHighlighted) nState = 2;
    DrawTheme(m_hThemeButton, pDC, 1 /*BP_PUSHBUTTON*/, nState, rect);
}

BOOL CSPWinXPVisualManager::IsWinXPPushButton(CDC* /*pDC*/, CRect /*rect*/, CSPButton* /*pButton*/,
                                              UINT /*uiState*/) {
    // Every button is reported as an XP push button, so callers always take the
    // OnDrawPushButtonWinXP path.
    return TRUE;
}

BOOL CSPWinXPVisualManager::OnDrawPushButtonWinXP(CDC* pDC, CRect& rect, CSPButton* pButton, UINT /*uiState*/) {
    // FALSE tells the caller nothing was drawn.
    if (m_hThemeButton == NULL) return FALSE;
    const SPButtonInfo info = SPClientHooks::GetButtonInfo(pButton);
    pDC->FillRect(rect, &spGlobalData.brBtnFace);
    HWND hwnd = info.pWnd != NULL ? info.pWnd->GetSafeHwnd() : NULL;
    int nState = 1;
    // A disabled window gives 4. Pushed while highlighted, or a non-zero BM_GETCHECK, gives 3, and
    // a highlight alone gives 2.
    if (hwnd != NULL && !::IsWindowEnabled(hwnd)) nState = 4;
    else if ((info.bPushed && info.bHighlighted) || (hwnd != NULL && ::SendMessageA(hwnd, BM_GETCHECK, 0, 0) != 0))
        nState = 3;
    else if (info.bHighlighted) nState = 2;
    DrawTheme(m_hThemeButton, pDC, 1 /*BP_PUSHBUTTON*/, nState, rect);
    return TRUE;
}

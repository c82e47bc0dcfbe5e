// SPWinXPVisualManager.h - CSPWinXPVisualManager: draws through the system's
// visual styles (UxTheme, loaded at run time) where the theme class an
// operation needs is open, and falls back to the XP look of
// CSPVisualManagerXP per operation where it is not.
//
// The theme library comes from SPGlobalData::LoadUxTheme, through the system
// calls that tests script, so they choose between themes and none.
#pragma once
#include "SPVisualManagerXP.h"
#include <uxtheme.h>

// Most overrides follow one shape: test the theme handle they draw with, and call the
// CSPVisualManagerXP version when it is NULL.
class CSPWinXPVisualManager : public CSPVisualManagerXP {
    DECLARE_DYNCREATE(CSPWinXPVisualManager)

public:
    // These typedefs match the UxTheme signatures, so the GetProcAddress results can be called
    // without linking the library.
    typedef HTHEME(WINAPI* PFNOPENTHEMEDATA)(HWND hwnd, LPCWSTR pszClassList);
    typedef HRESULT(WINAPI* PFNCLOSETHEMEDATA)(HTHEME hTheme);
    typedef HRESULT(WINAPI* PFNDRAWTHEMEBACKGROUND)(HTHEME hTheme, HDC hdc, int iPartId, int iStateId,
                                                    const RECT* pRect, const RECT* pClipRect);

    // data
    HTHEME m_hThemeToolBar;
    // Each handle is opened by OnUpdateSystemColors and closed by CloseThemes; NULL means the
    // class is unavailable and its overrides fall back.
    HTHEME m_hThemeRebar;
    HTHEME m_hThemeButton;
    HTHEME m_hThemeStatusBar;
    // Besides caption and MDI system buttons, this handle gates the popup menu fill, menu border,
    // combo and edit borders, highlighted fill, checked column, command list background and extra
    // border.
    HTHEME m_hThemeWindow;
    HTHEME m_hThemeComboBox;
    HTHEME m_hThemeProgress;
    HTHEME m_hThemeHeader;
    HTHEME m_hThemeScrollBar;
    HTHEME m_hThemeExplorerBar;
    // Comes from SPGlobalData::LoadUxTheme and is freed in the destructor. NULL leaves every
    // handle NULL.
    HMODULE m_hThemeDLL;
    // Resolved once in the constructor; each is NULL when the library lacks the export.
    PFNOPENTHEMEDATA m_pfOpenThemeData;
    PFNCLOSETHEMEDATA m_pfCloseThemeData;
    PFNDRAWTHEMEBACKGROUND m_pfDrawThemeBackground;
    BOOL m_bThemeFlag;

    // construction
    CSPWinXPVisualManager(BOOL bTemporary = FALSE);
    // Closes every handle before releasing the library the close function belongs to.
    virtual ~CSPWinXPVisualManager();

    // TRUE when the WINDOW theme opens (asks a temporary manager when the
    // current one is of another kind; the current manager is left alone).
    static BOOL IsWinXPThemeAvailable();
    void SetThemeFlag(BOOL bFlag) { m_bThemeFlag = bFlag; }

    // overrides
    void OnUpdateSystemColors() override;
    void OnFillBarBackground(CDC* pDC, CSPBaseControlBar* pBar, CRect rectClient, CRect rectClip,
                             BOOL bNCArea = FALSE) override;
    void OnDrawMenuBorder(CDC* pDC, CSPPopupMenu* pMenu, CRect rect) override;
    void OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CSPBaseControlBar* pBar) override;
    void OnDrawSeparator(CDC* pDC, CSPBaseControlBar* pBar, CRect rect, BOOL bIsHoriz) override;
    void OnDrawCaptionButton(CDC* pDC, CSPCaptionButton* pButton, BOOL bFlag1, BOOL bFlag2, BOOL bFlag3,
                             BOOL bDisabled) override;
    void OnDrawMenuSystemButton(CDC* pDC, CRect rect, UINT uiSystemCommand, UINT nStyle,
                                BOOL bHighlight) override;
    void OnDrawStatusBarPaneBorder(CDC* pDC, CSPStatusBar* pBar, CRect rectPane, UINT uiID,
                                   UINT nStyle) override;
    void OnDrawStatusBarProgress(CDC* pDC, CSPStatusBar* pStatusBar, CRect rectProgress, int nProgressTotal,
                                 int nProgressCurr, COLORREF clrBar, COLORREF clrProgressBarDest,
                                 COLORREF clrProgressText, BOOL bProgressText) override;
    void OnDrawStatusBarSizeBox(CDC* pDC, CSPStatusBar* pStatBar, CRect rectSizeBox) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                               BOOL bIsHighlighted, CSPToolbarComboBoxButton* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
                           CSPToolbarComboBoxButton* pButton) override;
    void OnDrawEditBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsHighlighted,
                          CSPToolbarEditBoxButton* pButton) override;
    // Maps the button's TBBS style and the highlight state to a toolbar theme state.
    void OnFillButtonInterior(CDC* pDC, CSPToolbarButton* pButton, CRect rect, int state) override;
    // Draws nothing while the toolbar theme is open.
    void OnDrawButtonBorder(CDC* pDC, CSPToolbarButton* pButton, CRect rect, int state) override;
    void OnFillHighlightedArea(CDC* pDC, CSPToolbarButton* pButton, CRect rect, CBrush* pBrush) override;
    void OnDrawButtonChecked(CDC* pDC, CRect rect) override;
    COLORREF OnFillCommandsListBackground(CDC* pDC, CRect rect, BOOL bIsSelected = FALSE) override;
    // 2×2 while the WINDOW theme is open, otherwise zero.
    CSize GetButtonExtraBorder() const override;
    void OnDrawHeaderCtrlBorder(CSPHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsPressed,
                                BOOL bIsHighlighted) override;
    void OnDrawHeaderCtrlSortArrow(CSPHeaderCtrl* pCtrl, CDC* pDC, CRect& rect, BOOL bIsUp) override;
    void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea) override;
    void OnDrawTasksGroupCaption(CDC* pDC, CSPTasksGroup* pGroup, BOOL bIsHighlighted = FALSE,
                                 BOOL bUsePushButton = FALSE, BOOL bCanCollapse = FALSE) override;
    void OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial = FALSE) override;
    void OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL bSpecial = FALSE, BOOL bNoTitle = FALSE) override;
    void OnDrawTask(CDC* pDC, CSPTask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE,
                    BOOL bIsSelected = FALSE) override;

    // added operations
    virtual void OnFillPushButtonWinXP(CDC* pDC, CRect rect, CSPButton* pButton, UINT uiState);
    // Always TRUE.
    virtual BOOL IsWinXPPushButton(CDC* pDC, CRect rect, CSPButton* pButton, UINT uiState);
    // Returns FALSE without drawing when the button theme is closed, so the caller paints the
    // button itself.
    virtual BOOL OnDrawPushButtonWinXP(CDC* pDC, CRect& rect, CSPButton* pButton, UINT uiState);

protected:
    // Must run before handles are reopened; it leaves all ten NULL.
    void CloseThemes();
    // Returns FALSE without drawing when the handle or DrawThemeBackground is missing.
    BOOL DrawTheme(HTHEME hTheme, CDC* pDC, int iPart, int iState, const CRect& rect);
};

/*
 * Holds the state that every toolbar shares: the customize flag, the list of all toolbars, the
 * clipboard format used to drag buttons, and CSPToolbarSharedState's static settings with their
 * defaults. The menu getters fall back to the toolbar sizes, and the text colour to the system
 * button colour, while their own values are unset.
 */
#include "SPToolbarState.h"
#include "SPGlobalData.h"

BOOL g_bCustomizeMode = FALSE;
CObList g_lstAllToolbars(10);

// 0 means the format is not registered yet; the first Get caches the id, so a later SetName no
// longer changes it.
static UINT s_cfToolbarButton = 0;
static CString& ToolbarButtonFormatName() {
    static CString s_strName;
    return s_strName;
}

UINT SPToolbarButtonFormat::Get() {
    if (s_cfToolbarButton == 0) {
        CString strFormat = ToolbarButtonFormatName();
        // Only the same running module understands its own drag data.
        if (strFormat.IsEmpty()) strFormat.Format("SToolbarButton%lx", (long)(LONG_PTR)AfxGetInstanceHandle());
        s_cfToolbarButton = ::RegisterClipboardFormatA(strFormat);
    }
    return s_cfToolbarButton;
}

void SPToolbarButtonFormat::SetName(LPCTSTR lpszName) { ToolbarButtonFormatName() = lpszName != NULL ? lpszName : ""; }

BOOL CSPToolbarSharedState::m_bShowTooltips = TRUE;
BOOL CSPToolbarSharedState::m_bShowShortcutKeys = TRUE;
BOOL CSPToolbarSharedState::m_bLargeIcons = FALSE;
int CSPToolbarSharedState::m_nMenuAnimation = 0;
BOOL CSPToolbarSharedState::m_bRecentlyUsedMenus = TRUE;
BOOL CSPToolbarSharedState::m_bMenuShadows = TRUE;
BOOL CSPToolbarSharedState::m_bShowAllMenusAfterDelay = TRUE;
// -1 means no colour is set; GetButtonTextColor then uses the global button text colour.
COLORREF CSPToolbarSharedState::m_clrTextColor = (COLORREF)-1;
BOOL CSPToolbarSharedState::m_bLayoutAwareMnemonics = FALSE;
CSize CSPToolbarSharedState::m_sizeButton(23, 22);
CSize CSPToolbarSharedState::m_sizeImage(16, 15);
CSize CSPToolbarSharedState::m_sizeCurButton(23, 22);
CSize CSPToolbarSharedState::m_sizeCurImage(16, 15);
// -1 means unset; the getters then use the toolbar's button and image sizes.
CSize CSPToolbarSharedState::m_sizeMenuButton(-1, -1);
CSize CSPToolbarSharedState::m_sizeMenuImage(-1, -1);
CList<UINT, UINT> CSPToolbarSharedState::m_lstUnpermittedCommands(10);
CList<UINT, UINT> CSPToolbarSharedState::m_lstBasicCommands(10);
CList<UINT, UINT> CSPToolbarSharedState::m_lstUncountedCommands(10);
CSPCmdUsageCount CSPToolbarSharedState::m_UsageCount;

CSize CSPToolbarSharedState::GetMenuButtonSize() {
    // Only cx decides here, while the image size needs both values set.
    return m_sizeMenuButton.cx != -1 ? m_sizeMenuButton : m_sizeButton;
}

// A menu image size counts only when both its values are set.
CSize CSPToolbarSharedState::GetMenuImageSize() {
    return m_sizeMenuImage.cx != -1 && m_sizeMenuImage.cy != -1 ? m_sizeMenuImage : m_sizeImage;
}

COLORREF CSPToolbarSharedState::GetButtonTextColor() {
    return m_clrTextColor != (COLORREF)-1 ? m_clrTextColor : spGlobalData.clrBtnText;
}

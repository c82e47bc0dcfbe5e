// The state every toolbar of the process shares: sizes, image collections,
// command lists, options and their registry storage, the customise mode and
// the context-help mouse hook.
#include "SPToolBar.h"
#include "SPGlobalData.h"
#include "SPRegistry.h"
#include "SPUserToolsManager.h"
#include "SPVisualManager.h"

// Registers the window messages the toolbars send to each other and defines the state that every
// CSPToolBar object shares: the image collections, the map from command to default image, the
// button and image sizes, the command lists and the customise-mode flag. Most operations here walk
// g_lstAllToolbars and act only on bars whose window still exists. SetCustomizeMode starts its
// walk again when a bar is added or removed during it. Options are written to and read from one
// registry key per profile, and LoadParameters ends by calling SetLargeIcons and SetLook2000 so
// the loaded values reach every bar. While context help is on, the mouse hook forwards cursor
// moves to whichever toolbar lies under the cursor.
const UINT SP_WM_TOOLBARMENU = ::RegisterWindowMessageA("STOOLBAR_POPUPMENU");
// RegisterWindowMessage returns the same number for the same name for the whole session, so every
// window using these constants receives the same message value, in this program or in another.
const UINT SP_WM_CUSTOMIZETOOLBAR = ::RegisterWindowMessageA("STOOLBAR_CUSTOMIZE");
const UINT SP_WM_CREATETOOLBAR = ::RegisterWindowMessageA("STOOLBAR_CREATE");
const UINT SP_WM_DELETETOOLBAR = ::RegisterWindowMessageA("STOOLBAR_DELETE");
const UINT SP_WM_CUSTOMIZEHELP = ::RegisterWindowMessageA("STOOLBAR_CUSTOMIZEHELP");
const UINT SP_WM_RESETTOOLBAR = ::RegisterWindowMessageA("STOOLBAR_RESETTOOLBAR");
const UINT SP_WM_RESETMENU = ::RegisterWindowMessageA("STOOLBAR_RESETMENU");
const UINT SP_WM_SHOWREGULARMENU = ::RegisterWindowMessageA("STOOLBAR_SHOWREGULARMENU");
const UINT SP_WM_RESETCONTEXTMENU = ::RegisterWindowMessageA("STOOLBAR_RESETCONTEXTMENU");
// The registered name is spelt as other programs of the family know it.
const UINT SP_WM_RESETKEYBOARD = ::RegisterWindowMessageA("STOOLBAR_RESETKEYBAORD");

// The section name under which SPGetRegPath builds the registry path for each profile;
// ParametersKey below uses it.
LPCTSTR const CSPToolBar::m_lpszProfileSection = "SToolBars";
// The bar being edited in customise mode; it is cleared when that mode is switched off.
CSPToolBar* CSPToolBar::m_pSelToolbar = NULL;
// The shared small-image collections: SetSizes gives these three the image size, and the three
// Large collections below twice that size.
CSPButtonImages CSPToolBar::m_Images;
CSPButtonImages CSPToolBar::m_ColdImages;
CSPButtonImages CSPToolBar::m_DisabledImages;
// Sized by SetMenuSizes alone and never doubled for large icons.
CSPButtonImages CSPToolBar::m_MenuImages;
CSPButtonImages CSPToolBar::m_DisabledMenuImages;
CSPButtonImages CSPToolBar::m_LargeImages;
CSPButtonImages CSPToolBar::m_LargeColdImages;
CSPButtonImages CSPToolBar::m_LargeDisabledImages;
// Not owned here: SetUserImages only stores the pointer, and only for a non-empty collection whose
// image size matches m_sizeImage.
CSPButtonImages* CSPToolBar::m_pUserImages = NULL;
// Maps a command ID to an image index; ResetAllImages empties it and UpdateTextFromResource in the
// button code reads it.
CMap<UINT, UINT, int, int> CSPToolBar::m_DefaultImages(10);
// Set and removed only through SetMouseHook; ToolBarMouseProc passes every non-action code on to
// the next hook with this handle.
HHOOK CSPToolBar::m_hookMouseHelp = NULL;
// The bar that received the last forwarded mouse move, so the hook can end its hot tracking once
// the cursor moves elsewhere.
CSPToolBar* CSPToolBar::m_pLastHookedToolbar = NULL;
HCURSOR CSPToolBar::m_hcurStretch = NULL;
HCURSOR CSPToolBar::m_hcurSizeAll = NULL;
CSPToolbarDropSource CSPToolBar::m_DropSource;

namespace {
// The library's clean-up frees the image collections above wherever they
// live: in a program with a workspace or without one.
struct CleanUpRegistration {
    // Runs as part of this file's static initialisation, so the hook pointer is set before program
    // code asks for a clean-up.
    CleanUpRegistration() { SPClientHooks::pfnCleanUpToolbarImages = &CSPToolBar::CleanUpImages; }
} s_cleanUpRegistration;
}  // namespace

// The command-to-image map starts with the table size of the stored form.
static struct ToolBarMapSetUp {
    // InitHashTable must run while the map is still empty; FALSE delays allocating the table until
    // the first entry is added.
    ToolBarMapSetUp() { CSPToolBar::m_DefaultImages.InitHashTable(17, FALSE); }
} s_toolBarMapSetUp;

// A bar counts as live only when its window exists and the permanent handle map still points back
// at this very object, which leaves out destroyed bars and objects not permanently attached to
// that window.
static BOOL IsLiveToolbar(CObject* pObj) {
    CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, pObj);
    return pBar != NULL && pBar->GetSafeHwnd() != NULL &&
           CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) == pBar;
}

// Returns FALSE without touching any bar when the mode is already bOn; otherwise it returns TRUE
// after all three passes.
BOOL CSPToolBar::SetCustomizeMode(BOOL bOn) {
    if (g_bCustomizeMode == bOn) return FALSE;

    // A bar may create or destroy a neighbour while switching; the pass
    // then starts again, and bars already switched are called once more.
    BOOL bChanged;
    do {
        bChanged = FALSE;
        // The count taken before the pass is the only sign that OnCustomizeMode added or removed a
        // bar; POSITION values may be stale after such a change, hence the break and the fresh
        // start.
        const INT_PTR nCount = g_lstAllToolbars.GetCount();
        for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
            CSPToolBar* pBar = (CSPToolBar*)g_lstAllToolbars.GetNext(pos);
            if (IsLiveToolbar(pBar)) pBar->OnCustomizeMode(bOn);
            if (g_lstAllToolbars.GetCount() != nCount) {
                bChanged = TRUE;
                break;
            }
        }
    } while (bChanged);

    // The global flag changes only after every bar has switched, so g_bCustomizeMode still holds
    // the previous mode during each OnCustomizeMode call.
    g_bCustomizeMode = bOn;
    if (!bOn) m_pSelToolbar = NULL;

    // Each live bar lays out its buttons again, but only the first dock site found gets
    // RecalcLayout, and only once.
    BOOL bFrameLaidOut = FALSE;
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = (CSPToolBar*)g_lstAllToolbars.GetNext(pos);
        if (!IsLiveToolbar(pBar)) continue;
        pBar->AdjustLayout();
        CFrameWnd* pDockSite = pBar->GetDockSite();
        if (!bFrameLaidOut && pDockSite != NULL && pDockSite->GetSafeHwnd() != NULL) {
            pDockSite->RecalcLayout(TRUE);
            bFrameLaidOut = TRUE;
        }
    }
    // Repainting is a separate pass, so each bar is drawn after all bars and the frame have been
    // laid out.
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = (CSPToolBar*)g_lstAllToolbars.GetNext(pos);
        if (IsLiveToolbar(pBar))
            pBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return TRUE;
}

// Collects every button whose ID is uiCmd, bar by bar in list order and then in button order,
// skipping bars without a window. The output list is emptied first, and command 0 gives an empty
// list and 0.
int CSPToolBar::GetCommandButtons(UINT uiCmd, CObList& listButtons) {
    listButtons.RemoveAll();
    if (uiCmd == 0) return 0;
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, g_lstAllToolbars.GetNext(pos));
        if (pBar == NULL || pBar->GetSafeHwnd() == NULL) continue;
        for (POSITION posBtn = pBar->m_Buttons.GetHeadPosition(); posBtn != NULL;) {
            CSPToolbarButton* pButton = (CSPToolbarButton*)pBar->m_Buttons.GetNext(posBtn);
            if (pButton->m_nID == uiCmd) listButtons.AddTail(pButton);
        }
    }
    return (int)listButtons.GetCount();
}

// Sizes below 1 would make every later division and wrap meaningless.
static CSize AtLeastOne(SIZE size) { return CSize(size.cx > 0 ? size.cx : 1, size.cy > 0 ? size.cy : 1); }

// Example: a button of (23,22) and an image of (16,15) with large icons on give current sizes of
// (46,44) and (32,30), and the large collections get 32 by 30 in either mode. A size such as
// (0,-4) is raised to (1,1) first.
void CSPToolBar::ApplySizes(CSPSizeSet& set, SIZE sizeButton, SIZE sizeImage) {
    set.sizeButton = AtLeastOne(sizeButton);
    set.sizeImage = AtLeastOne(sizeImage);
    const int nFactor = m_bLargeIcons ? 2 : 1;
    set.sizeCurButton = CSize(set.sizeButton.cx * nFactor, set.sizeButton.cy * nFactor);
    set.sizeCurImage = CSize(set.sizeImage.cx * nFactor, set.sizeImage.cy * nFactor);
    const CSize sizeLarge(set.sizeImage.cx * 2, set.sizeImage.cy * 2);
    for (int i = 0; i < 3; i++) {
        set.pImages[i]->SetImageSize(set.sizeImage);
        set.pLargeImages[i]->SetImageSize(sizeLarge);
    }
}

void CSPToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    CSPSizeSet set = {m_sizeButton, m_sizeImage, m_sizeCurButton, m_sizeCurImage,
                      {&m_Images, &m_ColdImages, &m_DisabledImages},
                      {&m_LargeImages, &m_LargeColdImages, &m_LargeDisabledImages}};
    ApplySizes(set, sizeButton, sizeImage);
    // The user collection attached earlier is resized along with the shared ones, so the size rule
    // of SetUserImages keeps holding after a size change.
    if (m_pUserImages != NULL) m_pUserImages->SetImageSize(m_sizeImage);
}

// Menu sizes are kept apart from toolbar sizes and only the menu collection is resized.
void CSPToolBar::SetMenuSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeMenuButton = AtLeastOne(sizeButton);
    m_sizeMenuImage = AtLeastOne(sizeImage);
    m_MenuImages.SetImageSize(m_sizeMenuImage);
}


// Call this after SetSizes. The collection must already hold images of exactly m_sizeImage;
// otherwise nothing changes and FALSE is returned.
BOOL CSPToolBar::SetUserImages(CSPButtonImages* pUserImages) {
    if (pUserImages == NULL || pUserImages->GetCount() <= 0 || pUserImages->GetImageSize() != m_sizeImage)
        return FALSE;
    m_pUserImages = pUserImages;
    return TRUE;
}

BOOL CSPToolBar::AddToolBarForImageCollection(UINT uiResID, UINT uiBmpResIDHot, UINT uiColdResID,
                                              UINT uiMenuResID, UINT uiDisabledResID, UINT uiMenuDisabledResID) {
    // A bar on the stack that is destroyed on return; only the result of its LoadToolBar call is
    // kept. Note that the hot bitmap ID moves to the last argument.
    CSPToolBar bar;
    return bar.LoadToolBar(uiResID, uiColdResID, uiMenuResID, FALSE, uiDisabledResID, uiMenuDisabledResID,
                           uiBmpResIDHot);
}

// Leaves m_DisabledImages and the usage counts alone; CleanUpImages clears those as well.
void CSPToolBar::ResetAllImages() {
    m_Images.Clear();
    m_ColdImages.Clear();
    m_MenuImages.Clear();
    m_DisabledMenuImages.Clear();
    m_LargeImages.Clear();
    m_LargeColdImages.Clear();
    m_LargeDisabledImages.Clear();
    m_DefaultImages.RemoveAll();
}

// Installed as the library's clean-up hook at start-up. Afterwards all collections and the command
// map are empty and the usage counts are reset.
void CSPToolBar::CleanUpImages() {
    ResetAllImages();
    m_DisabledImages.Clear();
    m_UsageCount.Reset();
    CSPButtonImages::CleanUp();
}

// Recomputes the current sizes from the base sizes, doubling them for large icons, so an image of
// (16,15) becomes (32,30). Locked bars get the same factor on their own locked sizes, then each
// bar with a window lays itself out again.
void CSPToolBar::SetLargeIcons(BOOL bLargeIcons) {
    m_bLargeIcons = bLargeIcons;
    const int nFactor = bLargeIcons ? 2 : 1;
    m_sizeCurButton = CSize(m_sizeButton.cx * nFactor, m_sizeButton.cy * nFactor);
    m_sizeCurImage = CSize(m_sizeImage.cx * nFactor, m_sizeImage.cy * nFactor);
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, g_lstAllToolbars.GetNext(pos));
        if (pBar == NULL || pBar->GetSafeHwnd() == NULL) continue;
        if (pBar->m_bLocked) {
            pBar->m_sizeCurButtonLocked =
                CSize(pBar->m_sizeButtonLocked.cx * nFactor, pBar->m_sizeButtonLocked.cy * nFactor);
            pBar->m_sizeCurImageLocked =
                CSize(pBar->m_sizeImageLocked.cx * nFactor, pBar->m_sizeImageLocked.cy * nFactor);
        }
        pBar->AdjustLayout();
    }
}

// Replaces rather than appends: lstDest ends up as a copy of lstSrc in the same order, with
// duplicates kept.
static void CopyList(CList<UINT, UINT>& lstDest, const CList<UINT, UINT>& lstSrc) {
    lstDest.RemoveAll();
    for (POSITION pos = lstSrc.GetHeadPosition(); pos != NULL;) lstDest.AddTail(lstSrc.GetNext(pos));
}

void CSPToolBar::SetNonPermittedCommands(CList<UINT, UINT>& lstCommands) {
    CopyList(m_lstUnpermittedCommands, lstCommands);
}

void CSPToolBar::SetBasicCommands(CList<UINT, UINT>& lstCommands) { CopyList(m_lstBasicCommands, lstCommands); }

void CSPToolBar::AddBasicCommand(UINT uiCmd) {
    // Adds only commands not already present, so this path never puts the same ID into the list
    // twice.
    if (m_lstBasicCommands.Find(uiCmd) == NULL) m_lstBasicCommands.AddTail(uiCmd);
}

// Returns FALSE, so the command is shown, in customise mode, for 0 and -1, for the ranges the
// button's IsEditable treats as reserved, for the tools entry, and whenever no basic command has
// been set at all. Otherwise a command counts as rare only when the usage count does not find it
// frequent.
BOOL CSPToolBar::IsCommandRarelyUsed(UINT uiCmd) {
    if (g_bCustomizeMode || uiCmd == 0 || uiCmd == (UINT)-1) return FALSE;
    if ((uiCmd >= 0xE110 && uiCmd < 0xE120) || (uiCmd >= 0xF000 && uiCmd < 0xF1F0) || uiCmd >= 0xFF00 ||
        (uiCmd >= 0xE210 && uiCmd < 0xE220))
        return FALSE;
    if (g_pUserToolsManager != NULL && uiCmd == g_pUserToolsManager->GetToolsEntryCmd()) return FALSE;
    if (m_lstBasicCommands.IsEmpty() || IsBasicCommand(uiCmd)) return FALSE;
    return !m_UsageCount.IsFrequentlyUsedCmd(uiCmd);
}

BOOL CSPToolBar::SetCommandUsageOptions(UINT nStartCount, UINT nMinUsagePercentage) {
    return CSPCmdUsageCount::SetOptions(nStartCount, nMinUsagePercentage);
}

void CSPToolBar::SetLook2000(BOOL bLook2000) {
    // The visual manager keeps the look, not the bars: it is stored as 1 for on and 0 for off.
    CSPVisualManager::GetInstance()->SetLook(bLook2000 ? 1 : 0);
}

BOOL CSPToolBar::IsLook2000() { return CSPVisualManager::GetInstance()->GetLook() != 0; }

// --- options in the registry ------------------------------------------------

static CString ParametersKey(LPCTSTR lpszProfileName) {
    CString strKey;
    // The key is the profile's path for the SToolBars section with SToolbarParameters appended
    // directly.
    strKey.Format("%sSToolbarParameters",
                  (LPCTSTR)SPGetRegPath(CSPToolBar::m_lpszProfileSection, lpszProfileName));
    return strKey;
}

BOOL CSPToolBar::SaveParameters(LPCTSTR lpszProfileName) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    if (pReg == NULL || !pReg->CreateKey(ParametersKey(lpszProfileName))) return FALSE;
    // The chain stops at the first write that fails, so the later values keep what the registry
    // held before, and FALSE is returned.
    return pReg->Write("Tooltips", (DWORD)m_bShowTooltips) &&
           pReg->Write("ShortcutKeys", (DWORD)m_bShowShortcutKeys) &&
           pReg->Write("LargeIcons", (DWORD)m_bLargeIcons) &&
           pReg->Write("MenuAnimation", (DWORD)m_nMenuAnimation) &&
           pReg->Write("RecentlyUsedMenus", (DWORD)m_bRecentlyUsedMenus) &&
           pReg->Write("MenuShadows", (DWORD)m_bMenuShadows) &&
           pReg->Write("ShowAllMenusAfterDelay", (DWORD)m_bShowAllMenusAfterDelay) &&
           pReg->Write("Look2000", (DWORD)IsLook2000()) && pReg->Write("CommandsUsage", m_UsageCount);
}

// A damaged "CommandsUsage" must add nothing: it is read apart first, then
// added to what is counted already, as the stored form adds its entries.
static BOOL ReadUsageCounts(CSPRegistry* pReg, CSPCmdUsageCount& counts) {
    CSPCmdUsageCount countsRead;
    if (!pReg->Read("CommandsUsage", countsRead)) return FALSE;
    CMemFile file;
    CArchive arOut(&file, CArchive::store);
    countsRead.Serialize(arOut);
    arOut.Close();
    // The store archive is closed before the rewind so all its bytes are in the file; the same
    // file is then read back from its start by a load archive.
    file.SeekToBegin();
    CArchive arIn(&file, CArchive::load);
    counts.Serialize(arIn);
    arIn.Close();
    return TRUE;
}

// Each value is read only if every value before it was read. Values read before a failure stay
// applied, and TRUE is returned only when all eight values and the usage counts were read.
BOOL CSPToolBar::LoadParameters(LPCTSTR lpszProfileName) {
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, TRUE);
    if (pReg == NULL || !pReg->Open(ParametersKey(lpszProfileName))) return FALSE;

    // If the reads stop before these values, animation 0 and Look2000 off are applied below. A
    // stored animation of 5 also ends up as 0.
    int nAnimation = 0;
    DWORD dwLook = 0;
    DWORD dwTooltips, dwShortcuts, dwLarge, dwAnimation, dwRecent, dwShadows, dwShowAll;
    BOOL bAll = FALSE;
    if (pReg->Read("Tooltips", dwTooltips)) {
        m_bShowTooltips = dwTooltips != 0;
        if (pReg->Read("ShortcutKeys", dwShortcuts)) {
            m_bShowShortcutKeys = dwShortcuts != 0;
            if (pReg->Read("LargeIcons", dwLarge)) {
                m_bLargeIcons = dwLarge != 0;
                if (pReg->Read("MenuAnimation", dwAnimation)) {
                    nAnimation = (int)dwAnimation;
                    if (pReg->Read("RecentlyUsedMenus", dwRecent)) {
                        m_bRecentlyUsedMenus = dwRecent != 0;
                        if (pReg->Read("MenuShadows", dwShadows)) {
                            m_bMenuShadows = dwShadows != 0;
                            if (pReg->Read("ShowAllMenusAfterDelay", dwShowAll)) {
                                m_bShowAllMenusAfterDelay = dwShowAll != 0;
                                if (pReg->Read("Look2000", dwLook))
                                    bAll = ReadUsageCounts(pReg, m_UsageCount);
                            }
                        }
                    }
                }
            }
        }
    }
    // An animation type the popup menus do not know falls back to none.
    m_nMenuAnimation = nAnimation >= 0 && nAnimation <= 3 ? nAnimation : 0;
    // Both calls pass the loaded values on: current sizes and layout to every bar with a window,
    // and the look to the visual manager.
    SetLargeIcons(m_bLargeIcons);
    SetLook2000(dwLook != 0);
    return bAll;
}

// --- the context-help mouse hook ---------------------------------------------

static LRESULT CALLBACK ToolBarMouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
    // Codes other than 0 (HC_ACTION) go straight to the next hook.
    if (nCode != 0) return ::CallNextHookEx(CSPToolBar::m_hookMouseHelp, nCode, wParam, lParam);
    if (wParam == WM_MOUSEMOVE) {
        const MOUSEHOOKSTRUCT* pMS = (const MOUSEHOOKSTRUCT*)lParam;
        // Only a window with a permanent CWnd object that is a CSPToolBar is picked; over any
        // other window pBar stays NULL.
        CSPToolBar* pBar = DYNAMIC_DOWNCAST(CSPToolBar, CWnd::FromHandlePermanent(::WindowFromPoint(pMS->pt)));
        if (pBar != NULL) {
            CPoint ptClient = pMS->pt;
            pBar->ScreenToClient(&ptClient);
            // The move is sent again in client coordinates, as WM_MOUSEMOVE carries them.
            pBar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y));
        }
        CSPToolBar* pLast = CSPToolBar::m_pLastHookedToolbar;
        // When the cursor has left the previous bar, that bar ends its hot tracking, but only if
        // it is still a live bar.
        if (pLast != NULL && pLast != pBar && IsLiveToolbar(pLast)) pLast->LeaveHotTracking();
        CSPToolBar::m_pLastHookedToolbar = pBar;
    }
    return 0;
}

// With bSet, the hook is installed once on the calling thread and the result tells whether it
// exists. Otherwise the hook is removed, the last bar is forgotten and each live bar cancels its
// toolbar mode; TRUE is returned even when no hook was set.
BOOL CSPToolBar::SetMouseHook(BOOL bSet) {
    if (bSet) {
        if (m_hookMouseHelp == NULL)
            m_hookMouseHelp = ::SetWindowsHookExA(WH_MOUSE, ToolBarMouseProc, NULL, ::GetCurrentThreadId());
        return m_hookMouseHelp != NULL;
    }
    if (m_hookMouseHelp != NULL) {
        ::UnhookWindowsHookEx(m_hookMouseHelp);
        m_hookMouseHelp = NULL;
    }
    m_pLastHookedToolbar = NULL;
    for (POSITION pos = g_lstAllToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pBar = (CSPToolBar*)g_lstAllToolbars.GetNext(pos);
        if (IsLiveToolbar(pBar)) pBar->OnCancelToolbarMode();
    }
    return TRUE;
}

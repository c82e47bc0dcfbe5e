// The persistence side of CSPFrameImpl: the window's place and show state
// from one run to the next, the user-defined toolbars, and the docking
// state handed to the dock manager.
#include "SPFrameImpl.h"

#include "SPDockBar.h"
#include "SPFrameWnd.h"
#include "SPMDIFrameWnd.h"
#include "SPGlobalData.h"
#include "SPRegistry.h"
#include "SPToolBar.h"
#include "SPWorkspace.h"

namespace {

// The style of a user toolbar: child, visible, gripper, top, hidden in place.
const DWORD dwUserToolbarStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOP | CBRS_HIDE_INPLACE;
const UINT nIDSUserToolbarLimit = 16243;

BOOL IsValidRange(UINT uiFirst, UINT uiLast) {
    return uiFirst != (UINT)-1 && uiLast != (UINT)-1 && uiFirst <= uiLast;
}

// Deletes what the control bar levels of a bar saved for its id, so that a
// later user toolbar of the same id starts afresh.
void RemoveBarState(const CString& strProfile, UINT uiID) {
    // Example: for id 500 the keys deleted are the prefix followed by "SPBaseControlBar-500" and
    // "SPControlBar-500"; with no registry object nothing is deleted.
    const CString strPrefix = SPGetRegPath(CSPControlBar::m_lpszSection, strProfile);
    CSPRegistryPtr reg;
    CSPRegistry* pReg = reg.Create(FALSE, FALSE);
    if (pReg == NULL) return;
    for (LPCTSTR lpszClassWord : {_T("SPBaseControlBar"), _T("SPControlBar")}) {
        CString strKey;
        strKey.Format("%s%s-%u", (LPCTSTR)strPrefix, lpszClassWord, uiID);
        pReg->DeleteKey(strKey);
    }
}

}  // namespace

// Registered once at static initialisation; the same string gives the same message number in every
// process, so the customisation sheet and the frame agree on it.
const UINT CSPFrameImpl::SP_WM_TOOLBAR_CREATE = ::RegisterWindowMessage(_T("STOOLBAR_CREATE"));
const UINT CSPFrameImpl::SP_WM_TOOLBAR_DELETE = ::RegisterWindowMessage(_T("STOOLBAR_DELETE"));

// --- window place ---------------------------------------------------------------------

BOOL CSPFrameImpl::IsMainFrameKind() const {
    // IsKindOf also accepts any class derived from the two main frame classes.
    return m_pFrame->IsKindOf(RUNTIME_CLASS(CSPFrameWnd)) || m_pFrame->IsKindOf(RUNTIME_CLASS(CSPMDIFrameWnd));
}

void CSPFrameImpl::PreCreateWindow(CREATESTRUCT& cs) {
    CSPWorkspace* pWorkspace = CSPWorkspace::GetInstance();
    if (pWorkspace == NULL || cs.hInstance == NULL) return;

    CRect rectStored(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy);
    int nFlags = 0;
    int nShowCmd = SW_SHOWNORMAL;
    // The stored rectangle replaces the one the caller proposed; with nothing stored, cs stays as
    // it came.
    if (!pWorkspace->LoadWindowPlacement(rectStored, nFlags, nShowCmd)) return;

    // A window never comes back minimised.
    if (nShowCmd != SW_SHOWMAXIMIZED) nShowCmd = SW_SHOWNORMAL;
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL) {
        // A minimised or maximised show command the application was started with wins over the
        // stored one; any other is replaced by it.
        const int nCaller = pApp->m_nCmdShow;
        if (nCaller != SW_SHOWMINIMIZED && nCaller != SW_SHOWMAXIMIZED && nCaller != SW_MINIMIZE &&
            nCaller != SW_SHOWMINNOACTIVE)
            pApp->m_nCmdShow = nShowCmd;
    }

    CRect rectWork;
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    // The work area is that of the monitor nearest the stored top-left corner, or the system's
    // work area when no monitor answers.
    HMONITOR hMonitor = ::MonitorFromPoint(rectStored.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (hMonitor != NULL && ::GetMonitorInfo(hMonitor, &mi))
        rectWork = mi.rcWork;
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);

    // A rectangle off every work area (a monitor gone) keeps the default;
    // one that overlaps by a strip starts at the strip's visible corner.
    CRect rectVisible;
    if (rectStored.Width() <= 0 || rectStored.Height() <= 0 || !rectVisible.IntersectRect(rectWork, rectStored))
        return;
    cs.x = rectVisible.left;
    cs.y = rectVisible.top;
    cs.cx = rectStored.Width();
    cs.cy = rectStored.Height();
}

void CSPFrameImpl::OnLoadFrame() {
    CSPWorkspace* pWorkspace = CSPWorkspace::GetInstance();
    // Without a workspace, nothing is loaded.
    if (pWorkspace != NULL) pWorkspace->LoadState(NULL, this);
}

void CSPFrameImpl::OnCloseFrame() {
    CSPWorkspace* pWorkspace = CSPWorkspace::GetInstance();
    if (pWorkspace == NULL) return;
    // The workspace state is saved first, even when the placement below cannot be read.
    pWorkspace->SaveState(this);

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (m_pFrame->GetSafeHwnd() == NULL || !::GetWindowPlacement(m_pFrame->GetSafeHwnd(), &wp)) return;
    // A frame closed minimised is stored as SW_SHOWNORMAL, so it comes back restored.
    const int nShowCmd = wp.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The normal position is in work-area coordinates.
    CRect rectWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    CRect rect = wp.rcNormalPosition;
    rect.OffsetRect(rectWork.left, rectWork.top);
    pWorkspace->StoreWindowPlacement(rect, (int)wp.flags, nShowCmd);
}

// --- user toolbars --------------------------------------------------------------------

void CSPFrameImpl::InitUserToolbars(LPCTSTR lpszProfile, UINT uiFirstID, UINT uiLastID) {
    // With either bound unset, the earlier range and profile stay as they were.
    if (uiFirstID == (UINT)-1 || uiLastID == (UINT)-1) return;
    m_uiUserToolbarFirst = uiFirstID;
    m_uiUserToolbarLast = uiLastID;
    if (lpszProfile != NULL)
        m_strUserToolbarsProfile = lpszProfile;
    else if (CSPWorkspace::GetInstance() != NULL)
        m_strUserToolbarsProfile = CSPWorkspace::GetInstance()->GetRegSectionPath();
    else
        m_strUserToolbarsProfile.Empty();
}

UINT CSPFrameImpl::FindFreeToolbarID(UINT uiFirstID, UINT uiLastID, const CObList& lstBars) {
    // Returns 0 for "no id": an unset range, or one already as full as the list, e.g. 4 bars in
    // 100 to 103.
    if (!IsValidRange(uiFirstID, uiLastID)) return 0;
    if ((UINT)lstBars.GetCount() >= uiLastID - uiFirstID + 1) return 0;
    // The lowest id no bar uses: with bars 100 and 102 in 100 to 103, the answer is 101.
    for (UINT uiID = uiFirstID; uiID <= uiLastID; uiID++) {
        BOOL bTaken = FALSE;
        for (POSITION pos = lstBars.GetHeadPosition(); pos != NULL && !bTaken;) {
            CWnd* pBar = (CWnd*)lstBars.GetNext(pos);
            bTaken = (UINT)pBar->GetDlgCtrlID() == uiID;
        }
        if (!bTaken) return uiID;
    }
    return 0;
}

BOOL CSPFrameImpl::IsUserBarID(CWnd* pWnd) const {
    // Without a valid range no window counts as a user toolbar.
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL || !IsValidRange(m_uiUserToolbarFirst, m_uiUserToolbarLast))
        return FALSE;
    const UINT uiID = (UINT)pWnd->GetDlgCtrlID();
    return uiID >= m_uiUserToolbarFirst && uiID <= m_uiUserToolbarLast;
}

CSPToolBar* CSPFrameImpl::GetUserToolbarByIndex(int iIndex) const {
    // Zero-based in the list's order, the order of loading and creation; a negative or too large
    // index gives NULL.
    POSITION pos = iIndex >= 0 ? m_listUserDefinedToolbars.FindIndex(iIndex) : NULL;
    return pos != NULL ? (CSPToolBar*)m_listUserDefinedToolbars.GetAt(pos) : NULL;
}

CSPToolBar* CSPFrameImpl::CreateUserToolbarWindow(UINT uiID) {
    // On a failed Create the object is deleted here, so a NULL answer leaves the caller nothing to
    // free.
    CSPToolBar* pToolBar = new CSPToolBar;
    if (!pToolBar->Create(m_pFrame, dwUserToolbarStyle, uiID)) {
        delete pToolBar;
        return NULL;
    }
    return pToolBar;
}

void CSPFrameImpl::SetUserToolbarStyle(CSPToolBar* pToolBar) {
    // Adds tooltips, fly-by and dynamic sizing to the bar's own style and lets it dock on any
    // side; applied both to new bars and to bars read back by LoadUserToolbars.
    pToolBar->SetControlBarStyle(pToolBar->GetControlBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    pToolBar->EnableDocking(CBRS_ALIGN_ANY);
}

CSPToolBar* CSPFrameImpl::CreateNewToolbar(LPCTSTR lpszName) {
    const UINT uiID = FindFreeToolbarID(m_uiUserToolbarFirst, m_uiUserToolbarLast, m_listUserDefinedToolbars);
    if (uiID == 0) {
        CString strFormat;
        {
            CSPResourceScope scope;
            // The message comes from the library's resources while the scope lives; when the
            // string is missing there, the built-in text is used.
            if (!strFormat.LoadString(nIDSUserToolbarLimit))
                strFormat = _T("You can't create more than %d user-defined toolbars!");
        }
        CString strMessage;
        // The limit shown is the size of the id range, e.g. 100 to 109 gives 10.
        const int nMax = IsValidRange(m_uiUserToolbarFirst, m_uiUserToolbarLast)
                             ? (int)(m_uiUserToolbarLast - m_uiUserToolbarFirst + 1)
                             : 0;
        strMessage.Format(strFormat, nMax);
        AfxMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
        return NULL;
    }

    CSPToolBar* pToolBar = CreateUserToolbarWindow(uiID);
    if (pToolBar == NULL) return NULL;
    pToolBar->SetWindowText(lpszName);
    SetUserToolbarStyle(pToolBar);

    CRect rectBar;
    pToolBar->GetWindowRect(rectBar);
    // The new bar floats with its top-left corner at the centre of the full-screen area, at its
    // created size.
    const CPoint ptFloat(::GetSystemMetrics(SM_CXFULLSCREEN) / 2, ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
    pToolBar->FloatControlBar(CRect(ptFloat, rectBar.Size()), 0, true);
    pToolBar->SetMRUWidth(32767);
    // The layout is recalculated before the bar joins the list, so the list only ever holds bars
    // whose setup went through.
    m_pFrame->RecalcLayout();
    m_listUserDefinedToolbars.AddTail(pToolBar);
    return pToolBar;
}

BOOL CSPFrameImpl::DeleteToolbar(CSPToolBar* pToolBar) {
    POSITION pos = m_listUserDefinedToolbars.Find(pToolBar);
    if (pos == NULL) return FALSE;
    // A bar not in this frame's list is left untouched and FALSE returned.
    m_listUserDefinedToolbars.RemoveAt(pos);
    // Its buttons and name go with it, so that the next start does not
    // build it again from what it left in the registry.
    pToolBar->RemoveStateFromRegistry(m_strUserToolbarsProfile, -1, (UINT)-1);
    // The id is read here, while the window still exists; after DestroyWindow it could not be.
    RemoveBarState(m_strUserToolbarsProfile, (UINT)pToolBar->GetDlgCtrlID());

    CSPDockBar* pDockBar = pToolBar->GetParentDockBar();
    if (pDockBar != NULL) pDockBar->RemoveControlBar(pToolBar);
    // A floating bar leaves its mini frame when the mini frames exist.
    m_dockManager.RemoveControlBar(pToolBar, FALSE, FALSE, FALSE);
    pToolBar->DestroyWindow();
    // The frame owns its user toolbars, so the object is deleted here as well as its window.
    delete pToolBar;
    m_pFrame->RecalcLayout();
    return TRUE;
}

void CSPFrameImpl::SetupToolbarMenu(CMenu& menu, UINT uiFirst, UINT uiLast) {
    for (int iPos = 0; iPos < (int)menu.GetMenuItemCount();) {
        // Each item with a command in [uiFirst, uiLast] stands for a user toolbar by offset: with
        // uiFirst 500, command 502 is the third toolbar in the list.
        const UINT uiCmd = menu.GetMenuItemID(iPos);
        if (uiCmd < uiFirst || uiCmd > uiLast) {
            iPos++;
            continue;
        }
        CSPToolBar* pToolBar = GetUserToolbarByIndex((int)(uiCmd - uiFirst));
        if (pToolBar == NULL) {
            // iPos is not advanced: the items after the deleted one move up into its place.
            menu.DeleteMenu(iPos, MF_BYPOSITION);
            continue;
        }
        CString strName;
        pToolBar->GetWindowText(strName);
        // The item takes the toolbar's window text as its label.
        menu.ModifyMenu(iPos, MF_BYPOSITION | MF_STRING, uiCmd, strName);
        iPos++;
    }
}

void CSPFrameImpl::LoadUserToolbars() {
    if (!IsValidRange(m_uiUserToolbarFirst, m_uiUserToolbarLast)) return;
    // Every id of the range is tried; only those with stored state become toolbars.
    for (UINT uiID = m_uiUserToolbarFirst; uiID <= m_uiUserToolbarLast; uiID++) {
        CSPToolBar* pToolBar = CreateUserToolbarWindow(uiID);
        if (pToolBar == NULL) continue;
        // Nothing stored for the id: no toolbar of that id.
        if (!pToolBar->LoadState(m_strUserToolbarsProfile, -1, (UINT)-1)) {
            pToolBar->DestroyWindow();
            delete pToolBar;
            continue;
        }
        SetUserToolbarStyle(pToolBar);
        // Loaded bars go to the dock manager with no dock bar id or rectangle.
        m_dockManager.DockControlBar(pToolBar, 0, NULL);
        m_listUserDefinedToolbars.AddTail(pToolBar);
    }
}

void CSPFrameImpl::SaveUserToolbars(BOOL bFrameBarsOnly) {
    for (POSITION pos = m_listUserDefinedToolbars.GetHeadPosition(); pos != NULL;) {
        CSPToolBar* pToolBar = (CSPToolBar*)m_listUserDefinedToolbars.GetNext(pos);
        // With bFrameBarsOnly, bars whose top-level frame is another window are skipped.
        if (bFrameBarsOnly && pToolBar->GetTopLevelFrame() != m_pFrame) continue;
        pToolBar->SaveState(m_strUserToolbarsProfile, -1, (UINT)-1);
    }
}

// --- the docking state ------------------------------------------------------------------

// The docking panes' layout is the dock manager's, saved under the frame's
// resource id; the bars carry their own places as well (their SaveState).
BOOL CSPFrameImpl::LoadDockState(LPCTSTR lpszProfile) {
    // Fails without the frame window; the key also holds the frame's resource id, which is 0
    // before LoadFrame.
    return m_pFrame->GetSafeHwnd() != NULL && m_dockManager.LoadState(lpszProfile, m_nIDDefaultResource);
}

BOOL CSPFrameImpl::SaveDockState(LPCTSTR lpszProfile) {
    return m_pFrame->GetSafeHwnd() != NULL && m_dockManager.SaveState(lpszProfile, m_nIDDefaultResource);
}

// Any state is accepted.
BOOL CSPFrameImpl::IsDockStateValid(const CDockState& /*state*/) { return TRUE; }

BOOL CSPFrameImpl::SetDockState(const CDockState& state) {
    // The framework's bars are placed first, then the dock manager applies its own layout.
    m_pFrame->SetDockState(state);
    m_dockManager.SetDockState();
    // A layout the dock manager could not read was not applied.
    return !m_dockManager.IsLoadFailed();
}

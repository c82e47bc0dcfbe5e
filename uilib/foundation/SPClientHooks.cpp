/*
 * Defines the answers of the client interfaces and the hook pointers declared in the header. Each
 * answer starts from a default-built record, which holds the neutral values, and lets the object
 * fill it only when SPClientOf finds the interface. The task-pane answers go through their
 * function pointers instead, and those start NULL. The active popup menu is one static pointer
 * shared by every caller of SPPopupMenuClient, and the floating frames' list is a function-local
 * static.
 */
#include "SPClientHooks.h"
#include "SPGlobalData.h"

// FromHandlePermanent finds only a window that already has an MFC object attached, so a handle
// without one gives FALSE rather than a temporary object.
BOOL SPIsFrameworkDockBar(HWND hWnd) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    return pWnd != NULL && pWnd->IsKindOf(RUNTIME_CLASS(CDockBar));
}

HIMAGELIST SPGetImageListHandle(CImageList* pImageList) {
    return pImageList != NULL ? pImageList->GetSafeHandle() : NULL;
}

// Every hook starts unset; the task-pane answers below check their hook before calling it, so an
// unset hook yields the neutral record.
void (*SPClientHooks::pfnGetTasksGroupInfo)(CSPTasksGroup*, SPTasksGroupInfo&) = NULL;
void (*SPClientHooks::pfnGetTaskInfo)(CSPTask*, SPTaskInfo&) = NULL;
CRuntimeClass* SPClientHooks::pDefaultTabWrapperClass = NULL;
CColorPopup* (*SPClientHooks::pfnOpenColorPropPopup)(const SPColorPopupRequest&) = NULL;
void (*SPClientHooks::pfnCloseColorPropPopup)(CColorPopup*) = NULL;
CString (*SPClientHooks::pfnGetWorkspaceRegSection)() = NULL;
void (*SPClientHooks::pfnCleanUpToolbarImages)() = NULL;

SPBarInfo SPClientHooks::GetBarInfo(CSPBaseControlBar* pBar) {
    SPBarInfo info;
    if (ISPVisualBar* pClient = SPClientOf<ISPVisualBar>(pBar)) pClient->GetVisualInfo(info);
    return info;
}

ISPBarOwnBackground* SPClientHooks::GetOwnBackground(CSPBaseControlBar* pBar) {
    return SPClientOf<ISPBarOwnBackground>(pBar);
}

BOOL SPClientHooks::IsDockingPane(CWnd* pWnd) {
    // Without the interface the record keeps bDockingPane FALSE, so any window that is not such a
    // bar answers FALSE.
    SPBarInfo info;
    if (ISPVisualBar* pClient = SPClientOf<ISPVisualBar>(pWnd)) pClient->GetVisualInfo(info);
    return info.bDockingPane;
}

// One body serves both button kinds; SPClientOf casts through CObject, so each pointer type
// reaches the same interface test.
template <class T>
static SPToolbarButtonInfo ToolbarButtonInfo(T* pButton) {
    SPToolbarButtonInfo info;
    if (const ISPVisualToolbarButton* pClient = SPClientOf<ISPVisualToolbarButton>(pButton))
        pClient->GetVisualInfo(info);
    return info;
}
SPToolbarButtonInfo SPClientHooks::GetToolbarButtonInfo(CSPToolbarButton* pButton) {
    return ToolbarButtonInfo(pButton);
}
SPToolbarButtonInfo SPClientHooks::GetToolbarButtonInfo(CSPToolbarMenuButton* pButton) {
    return ToolbarButtonInfo(pButton);
}

UINT SPClientHooks::GetDefaultAccelResId(CFrameWnd* pFrame) {
    // A plain dynamic_cast is enough here because CFrameWnd is a complete class, unlike the
    // declared-only types that need SPClientOf; a frame without the interface gives 0.
    const ISPAccelFrame* pClient = dynamic_cast<const ISPAccelFrame*>(pFrame);
    return pClient != NULL ? pClient->GetDefaultResId() : 0;
}

SPCaptionButtonInfo SPClientHooks::GetCaptionButtonInfo(CSPCaptionButton* pButton) {
    SPCaptionButtonInfo info;
    const ISPVisualCaptionButton* pClient = SPClientOf<ISPVisualCaptionButton>(pButton);
    if (pClient != NULL) pClient->GetVisualInfo(info);
    return info;
}

ISPMiniFrame* SPClientHooks::GetMiniFrame(CWnd* pWnd) { return SPClientOf<ISPMiniFrame>(pWnd); }

CList<HWND, HWND>& SPMiniFrameList::Windows() {
    // A function-local static, so the list exists on first use whatever order static objects start
    // in.
    static CList<HWND, HWND> s_lst(10);
    return s_lst;
}

void SPMiniFrameList::RedrawAll() {
    for (POSITION pos = Windows().GetHeadPosition(); pos != NULL;) {
        HWND hwnd = Windows().GetNext(pos);
        // IsWindow skips handles whose windows are gone; each live frame is redrawn at once with
        // its non-client frame and all its children.
        if (::IsWindow(hwnd))
            ::RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

SPPopupMenuInfo SPClientHooks::GetPopupMenuInfo(CSPPopupMenu* pMenu) {
    SPPopupMenuInfo info;
    if (ISPVisualPopupMenu* pClient = SPClientOf<ISPVisualPopupMenu>(pMenu)) pClient->GetVisualInfo(info);
    return info;
}

SPTabInfo SPClientHooks::GetTabInfo(CSPBaseTabWnd* pTabWnd, int iTab) {
    SPTabInfo info;
    if (ISPVisualTabWnd* pClient = SPClientOf<ISPVisualTabWnd>(pTabWnd)) pClient->GetTabVisualInfo(iTab, info);
    return info;
}

BOOL SPClientHooks::IsFlatTabWnd(CSPTabWnd* pTabWnd) {
    SPTabInfo info;
    if (ISPVisualTabWnd* pClient = SPClientOf<ISPVisualTabWnd>(pTabWnd)) pClient->GetTabVisualInfo(-1, info);
    return info.bFlatTabs;
}

SPButtonInfo SPClientHooks::GetButtonInfo(CSPButton* pButton) {
    SPButtonInfo info;
    if (ISPVisualButton* pClient = SPClientOf<ISPVisualButton>(pButton)) pClient->GetVisualInfo(info);
    return info;
}

SPTasksGroupInfo SPClientHooks::GetTasksGroupInfo(CSPTasksGroup* pGroup) {
    SPTasksGroupInfo info;
    if (pGroup != NULL && pfnGetTasksGroupInfo != NULL) pfnGetTasksGroupInfo(pGroup, info);
    return info;
}

SPTaskInfo SPClientHooks::GetTaskInfo(CSPTask* pTask) {
    SPTaskInfo info;
    if (pTask != NULL && pfnGetTaskInfo != NULL) pfnGetTaskInfo(pTask, info);
    return info;
}

// ---------------------------------------------------------------------------
// The dialog menu helper's hooks

static CSPPopupMenu* s_pActivePopupMenu = NULL;

CSPPopupMenu* SPPopupMenuClient::GetActivePopupMenu() { return s_pActivePopupMenu; }
void SPPopupMenuClient::SetActivePopupMenu(CSPPopupMenu* pMenu) { s_pActivePopupMenu = pMenu; }
CWnd* SPPopupMenuClient::PopupAsWnd(CSPPopupMenu* pMenu) {
    ISPDialogPopupMenu* pClient = SPClientOf<ISPDialogPopupMenu>(pMenu);
    return pClient != NULL ? pClient->GetPopupWnd() : NULL;
}
int SPPopupMenuClient::MenuHitTest(CSPPopupMenu* pMenu, CPoint ptScreen) {
    ISPDialogPopupMenu* pClient = SPClientOf<ISPDialogPopupMenu>(pMenu);
    // 4 is the outside answer, so a menu without the interface counts as not hit and stays open.
    return pClient != NULL ? pClient->MenuHitTest(ptScreen) : 4;
}
CSPPopupMenu* SPPopupMenuClient::GetParentPopupMenu(CSPPopupMenu* pMenu) {
    ISPDialogPopupMenu* pClient = SPClientOf<ISPDialogPopupMenu>(pMenu);
    return pClient != NULL ? pClient->GetParentPopupMenu() : NULL;
}
BOOL SPPopupMenuClient::GetParentButton(CSPPopupMenu* pMenu, CRect& rectScreen, BOOL& bOnPopupMenuBar,
                                        BOOL& bHoldsPopupOpen) {
    // The outputs are reset first, so with no client the caller sees an empty rectangle and FALSE
    // flags.
    rectScreen.SetRectEmpty();
    bOnPopupMenuBar = bHoldsPopupOpen = FALSE;
    ISPDialogPopupMenu* pClient = SPClientOf<ISPDialogPopupMenu>(pMenu);
    return pClient != NULL && pClient->GetParentButtonRect(rectScreen, bOnPopupMenuBar, bHoldsPopupOpen);
}
BOOL SPPopupMenuClient::IsOverPopupMenuBar(CPoint ptScreen) {
    ISPDialogPopupMenu* pClient = SPClientOf<ISPDialogPopupMenu>(s_pActivePopupMenu);
    return pClient != NULL && pClient->IsOverParentMenuBar(ptScreen);
}
void SPPopupMenuClient::UpdateAllShadows(LPRECT lprectScreen) {
    // Walks from the active popup up through each parent until GetParentPopupMenu answers NULL; a
    // menu without the interface ends the walk there, since its parent reads as NULL.
    for (CSPPopupMenu* pMenu = s_pActivePopupMenu; pMenu != NULL; pMenu = GetParentPopupMenu(pMenu)) {
        ISPDialogPopupMenu* pClient = SPClientOf<ISPDialogPopupMenu>(pMenu);
        if (pClient != NULL) pClient->UpdateShadow(lprectScreen);
    }
}

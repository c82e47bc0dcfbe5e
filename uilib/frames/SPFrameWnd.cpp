/*
 * Wraps CFrameWnd in the library's menu-bar and docking base. Loading, border negotiation, print
 * preview and live sizing go through the base's docking helpers, and menu changes reach the
 * library menu bar as well as the framework. Commands are dropped while toolbars are being
 * customized. Closing runs m_Impl's close step before the framework's. Destruction tells the base
 * first, then destroys the child windows, then lets CFrameWnd finish.
 */
#include "SPFrameWnd.h"

#include "afxpreview.h"

#include "SPMenuBar.h"

IMPLEMENT_DYNCREATE(CSPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CSPFrameWnd, CSPMenuBarFrame<CFrameWnd>)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MENUCHAR()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_SP_CONTROL_BAR_COMMANDS()
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
END_MESSAGE_MAP()

CSPFrameWnd::CSPFrameWnd() {}

CSPFrameWnd::~CSPFrameWnd() {}

BOOL CSPFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    return LoadDockingFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext, TRUE);
}

// --- layout ------------------------------------------------------------------------------

void CSPFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    // The docking frame switches mode first and its layout is rebuilt; only then does the
    // framework lay out the frame around those bars.
    SetPreviewModeOfDockingFrame(bPreview, pState);
    AdjustDockingLayout();
    RecalcLayout(TRUE);
}

// --- menus and commands -------------------------------------------------------------

void CSPFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt) {
    // The library menu bar is updated at once, and the framework's own delayed update still
    // follows.
    OnUpdateFrameMenu(hMenuAlt);
    CFrameWnd::DelayUpdateFrameMenu(hMenuAlt);
}

BOOL CSPFrameWnd::OnSetMenu(HMENU hMenu) {
    CSPMenuBar* pMenuBar = GetMenuBar();
    if (pMenuBar == NULL) return FALSE;
    HMENU hShow = hMenu != NULL ? hMenu : m_Impl.GetDefaultMenu();
    pMenuBar->CreateFromMenu(hShow, FALSE, FALSE);
    return TRUE;
}

BOOL CSPFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A command that the accelerator handler consumes counts as handled before the customize check
    // is reached.
    if (TakeAccelerator(wParam, lParam)) return TRUE;
    // Commands must not run while the user rearranges the bars.
    if (CSPToolbarSharedState::IsCustomizeMode()) return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

// --- messages ------------------------------------------------------------------------

void CSPFrameWnd::OnSizing(UINT fwSide, LPRECT pRect) {
    CFrameWnd::OnSizing(fwSide, pRect);
    AdjustDockingLayout();
}

void CSPFrameWnd::OnClose() {
    // The frame's state is saved while the bars still exist; a frame that
    // defers its close does not reach here.
    m_Impl.OnCloseFrame();
    CFrameWnd::OnClose();
}

void CSPFrameWnd::OnDestroy() {
    BeginDestroyFrame();
    SPDestroyChildWindows(this);
    CFrameWnd::OnDestroy();
}

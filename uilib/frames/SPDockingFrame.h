// SPDockingFrame.h - the frame side of the library frames.
//
// CSPDockingFrame<TFrame>: what each of the six library frames is besides
// its framework frame TFrame. It embeds a CSPFrameImpl, offers its bars the
// docking services (ISPDockSite, forwarded to the frame implementation and
// its dock manager) and lays the docked bars out around its view. What the
// frames do alike lives here too: the layout pass, the accelerator resource
// they were loaded with, the keys and commands the library routes, context
// help, the menu bar's hold on the window's menu and print preview. The
// handlers written afx_msg below run only in the frames whose message maps
// name them.
//
// CSPMenuBarFrame<TFrame>: a docking frame that shows a library menu bar
// (the single- and multiple-document frames and the two in-place frames):
// it answers what menus, toolbars and their buttons ask of their frame
// (ISPMenuFrame) and the keyboard manager's question for its accelerators
// (ISPAccelFrame).
#pragma once
#include "afxoleip.h"

#include "SPBaseControlBar.h"
#include "SPClientHooks.h"
#include "SPDockSite.h"
#include "SPFrameImpl.h"
#include "SPMenuFrame.h"
#include "SPToolBar.h"
#include "SPToolbarState.h"
#include "SPUserToolsManager.h"

class CSPPopupMenu;
class CSPToolbarButton;
class CSPToolbarMenuButton;

// The message-map entries that show and hide the status bar, toolbar and
// rebar by their commands, through the frame's OnUpdateControlBarMenu and
// OnBarCheck below.
#define ON_SP_CONTROL_BAR_COMMANDS()                                  \
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu) \
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)                    \
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)    \
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)                       \
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, OnUpdateControlBarMenu)      \
    ON_COMMAND_EX(ID_VIEW_REBAR, OnBarCheck)

template <class TFrame>
class CSPDockingFrame : public TFrame, public ISPDockSite, public ISPFrameImplOwner {
public:
    CSPDockingFrame()
        : m_Impl(this),
          m_uiDefaultAccelResId(0),
          m_bContextHelp(FALSE),
          m_bWasMaximized(FALSE),
          m_bIsMinimized(FALSE) {}

    CSPFrameImpl& GetFrameImpl() override { return m_Impl; }

    // --- the docking services (ISPDockSite) -------------------------------------------
    CSPDockManager* GetDockManager() override { return m_Impl.GetDockManager(); }

    BOOL AddControlBar(CSPBaseControlBar* pBar, BOOL bTail = TRUE) override {
        return m_Impl.AddControlBar(pBar, bTail);
    }
    BOOL RemoveControlBarFromDockManager(CSPBaseControlBar* pBar, BOOL bDestroy = TRUE, BOOL bAdjustLayout = FALSE,
                                         BOOL bAutoHide = FALSE) override {
        return m_Impl.RemoveControlBarFromDockManager(pBar, bDestroy, bAdjustLayout, bAutoHide);
    }
    BOOL IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const override {
        return m_Impl.IsPointNearDockBar(point, dwBarAlignment, bOuterEdge);
    }
    CSPBaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, bool bExactBar = false,
                                           CRuntimeClass* pRTCBarType = NULL) const override {
        return m_Impl.ControlBarFromPoint(point, nSensitivity, bExactBar, pRTCBarType);
    }
    BOOL InsertControlBar(CSPBaseControlBar* pBar, CSPBaseControlBar* pTarget, BOOL bAfter = TRUE) override {
        return m_Impl.InsertControlBar(pBar, pTarget, bAfter);
    }
    BOOL OnMoveMiniFrame(CWnd* pFrame) override { return m_Impl.OnMoveMiniFrame(pFrame); }
    void LayOutBarsAndView(HDWP hdwp) override { m_Impl.AdjustDockingLayout(hdwp); }
    BOOL IsInPlaceContainer() const override { return FALSE; }

    void DockControlBar(CSPBaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = NULL) {
        m_Impl.DockControlBar(pBar, nDockBarID, lpRect);
    }
    BOOL DockControlBarLeftOf(CSPControlBar* pBar, CSPControlBar* pLeftOf) {
        return m_Impl.DockControlBarLeftOf(pBar, pLeftOf);
    }
    BOOL EnableDocking(DWORD dwDockStyle) { return m_Impl.EnableDocking(dwDockStyle); }
    BOOL EnableAutoHideBars(DWORD dwDockStyle) { return m_Impl.EnableAutoHideBars(dwDockStyle); }
    void SetPrintPreviewMode(BOOL bPreview, CPrintPreviewState* pState) { m_Impl.SetPrintPreviewMode(bPreview, pState); }
    BOOL SendMessageToMiniFrames(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0) {
        return m_Impl.SendMessageToMiniFrames(uMessage, wParam, lParam);
    }

    // A bar of the dock manager, floating ones included; NULL when none.
    CWnd* GetControlBar(UINT nID) { return GetDockManager()->FindBarByID(nID, TRUE); }
    void ShowControlBar(CSPBaseControlBar* pBar, BOOL bShow, BOOL bDelay, BOOL bActivate) {
        if (pBar != NULL) pBar->ShowControlBar(bShow, bDelay, bActivate);
    }
    BOOL CanBarsBeTabbed(CSPBaseControlBar* pBar, CSPBaseControlBar* pTabbedBar) {
        return GetDockManager()->CanBarsBeTabbed(pBar, pTabbedBar);
    }
    CSPMenuBar* GetMenuBar() const { return m_Impl.GetMenuBar(); }
    BOOL IsMinimizedFrame() const { return m_bIsMinimized; }

    // --- layout -------------------------------------------------------------------------
    // The docking layout only: the bars, then the view in what they leave.
    void AdjustDockingLayout(HDWP hdwp = NULL) override {
        m_Impl.LayOutDockedBars(hdwp);
        AdjustClientArea();
        if (GetDockManager()->AreDockedBarsHidden()) this->RecalcLayout(TRUE);
    }
    // Moves the view into the room the docked bars leave.
    virtual void AdjustClientArea() { m_Impl.PlaceView(TRUE); }
    // Hides every docked bar (FALSE) or brings them back (TRUE).
    virtual BOOL ShowDockedBars(BOOL bShow) {
        const BOOL bResult = GetDockManager()->ShowDockedBars(bShow);
        AdjustDockingLayout();
        return bResult;
    }
    // The frame's layout is the docking layout; the framework lays the
    // frame out only while the bars are hidden or another preview shows.
    void RecalcLayout(BOOL bNotify = TRUE) override {
        if (this->m_bInRecalcLayout) return;
        // A minimised frame has no room to lay anything out in; the layout
        // runs again when it is restored.
        if (m_bIsMinimized) return;
        this->m_bInRecalcLayout = TRUE;
        this->m_nIdleFlags &= ~(CFrameWnd::idleLayout | CFrameWnd::idleNotify);
        CSPDockManager* pDockManager = GetDockManager();
        if (!pDockManager->IsPrintPreviewValid() && !pDockManager->AreDockedBarsHidden()) {
            m_Impl.LayOutDockedBars();
            pDockManager->AdjustBarsLayout();
            AdjustClientArea();
        } else if (pDockManager->IsPrintPreviewValid() && SPIsLibraryPreviewView(this->GetActiveView())) {
            // The preview view covers the whole room the bars leave.
            m_Impl.LayOutDockedBars();
            pDockManager->AdjustBarsLayout();
            m_Impl.PlaceView(FALSE);
        } else {
            TFrame::RecalcLayout(bNotify);
            AdjustClientArea();
        }
        this->m_bInRecalcLayout = FALSE;
    }

    // Print preview hides the bars and brings them back afterwards.
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override {
        m_Impl.SetPrintPreviewMode(bPreview, pState);
        TFrame::OnSetPreviewMode(bPreview, pState);
    }

    // The item active in place in the active view's document, or NULL:
    // while it shows its window, the menu it is handed stays on the window.
    virtual COleClientItem* GetActiveOleItem() { return SPGetActiveOleItem(this); }

    // While the framework's help mode runs, a request for help on a toolbar
    // button is the frame's context help.
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override {
        if (dwData == 0 && m_bContextHelp) {
            OnContextHelp();
            return;
        }
        TFrame::WinHelp(dwData, nCmd);
    }

    CSPFrameImpl m_Impl;

    // A main frame (SDI or MDI) comes up where it was left.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (m_Impl.IsMainFrameKind()) m_Impl.PreCreateWindow(cs);
        return TFrame::PreCreateWindow(cs);
    }

protected:
    // The accelerator resource the frame was loaded with, 0 for none: the
    // keyboard manager installs that table again when it resets the keys.
    UINT m_uiDefaultAccelResId;
    BOOL m_bContextHelp;
    BOOL m_bWasMaximized;
    BOOL m_bIsMinimized;

    // The framework's LoadFrame, remembering the resource and whether it
    // brought an accelerator table; with bRestoreState the saved user
    // interface comes back once the frame is complete.
    BOOL LoadDockingFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext,
                          BOOL bRestoreState) {
        m_Impl.SetDefaultResId(nIDResource);
        // A failed load has deleted the frame: nothing of it may be touched then.
        if (!TFrame::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
        m_uiDefaultAccelResId = this->m_hAccelTable != NULL ? nIDResource : 0;
        if (bRestoreState) m_Impl.OnLoadFrame();
        return TRUE;
    }

    // What a frame that is going does first: its accelerator table goes, and
    // no layout pass may touch the dying bars any more.
    void BeginDestroyFrame() {
        if (this->m_hAccelTable != NULL) {
            ::DestroyAcceleratorTable(this->m_hAccelTable);
            this->m_hAccelTable = NULL;
        }
        GetDockManager()->EnableLayout(FALSE);
    }

    // The keys and clicks the library routes before the framework's
    // translation (bInPlace: an in-place frame's, which leaves the system
    // keys to its container).
    BOOL PreTranslateFrameMessage(MSG* pMsg, BOOL bInPlace) {
        switch (m_Impl.RouteMessage(pMsg, bInPlace)) {
        case CSPFrameImpl::SP_ROUTE_DONE: return TRUE;
        case CSPFrameImpl::SP_ROUTE_UNTRANSLATED: return FALSE;
        default: return TFrame::PreTranslateMessage(pMsg);
        }
    }

    // An accelerator is counted like a click; with a menu open (or the frame
    // minimised) it only gives the menu its Escape; a user tool runs. A user
    // tool chosen from a menu (its command posted to the frame) runs too:
    // the application has no handler for it. TRUE when the command ends
    // here.
    BOOL TakeAccelerator(WPARAM wParam, LPARAM lParam) {
        const UINT uiCmd = LOWORD(wParam);
        if (HIWORD(wParam) == 0 && lParam == 0)
            return !CSPToolbarSharedState::IsCustomizeMode() && g_pUserToolsManager != NULL &&
                   g_pUserToolsManager->InvokeTool(uiCmd);
        if (HIWORD(wParam) != 1) return FALSE;
        CSPToolbarSharedState::AddCommandUsage(uiCmd);
        if (m_Impl.ProcessKeyboard(VK_ESCAPE)) return TRUE;
        return g_pUserToolsManager != NULL && g_pUserToolsManager->InvokeTool(uiCmd);
    }

    // The framework's menu update, after which the library menu bar shows
    // the menu: only an in-place server's merged menu, which the menu bar
    // cannot show, stays on the window.
    void UpdateMenuOfMenuBarFrame(HMENU hMenuAlt) {
        TFrame::OnUpdateFrameMenu(hMenuAlt);
        if (!m_Impl.IsMenuBarVisible()) return;
        COleClientItem* pItem = GetActiveOleItem();
        if (pItem != NULL && pItem->GetInPlaceWindow() != NULL)
            ::SetMenu(this->m_hWnd, hMenuAlt);
        else if (::GetMenu(this->m_hWnd) != NULL)
            ::SetMenu(this->m_hWnd, NULL);
    }

    // The border space an in-place server may have is what the docked bars
    // leave.
    BOOL NegotiateDockingBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) {
        switch (nBorderCmd) {
        case BORDER_GET:
            TFrame::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
            if (lpRectBorder != NULL) *lpRectBorder = m_Impl.GetClientAreaRect();
            return TRUE;
        case BORDER_SET: return TFrame::NegotiateBorderSpace(nBorderCmd, lpRectBorder);
        default: return TRUE;
        }
    }

    // Print preview on or off: the dock manager hides the bars (or brings
    // them back), then the framework's preview runs. It would hide the bars
    // by its own mask; the caller keeps its mask.
    void SetPreviewModeOfDockingFrame(BOOL bPreview, CPrintPreviewState* pState) {
        m_Impl.SetPrintPreviewMode(bPreview, pState);
        const DWORD dwStates = pState != NULL ? pState->dwStates : 0;
        TFrame::OnSetPreviewMode(bPreview, pState);
        if (pState != NULL) pState->dwStates = dwStates;
    }

    afx_msg void OnContextHelp() {
        // While the framework's help mode runs, a click on a toolbar button
        // asks for its help instead of running it: the toolbars' mouse hook
        // sees it.
        m_bContextHelp = TRUE;
        const BOOL bHook = this->m_bHelpMode == TFrame::HELP_INACTIVE && this->CanEnterHelpMode();
        if (bHook) CSPToolBar::SetMouseHook(TRUE);
        TFrame::OnContextHelp();
        if (bHook && this->m_bHelpMode == TFrame::HELP_INACTIVE) CSPToolBar::SetMouseHook(FALSE);
        m_bContextHelp = FALSE;
    }

    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
        // MNC_EXECUTE in the high word: the key was taken, no beep.
        if (m_Impl.OnMenuChar(nChar)) return MAKELRESULT(2, 0xFFFF);
        return TFrame::OnMenuChar(nChar, nFlags, pMenu);
    }

    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
        TFrame::OnActivate(nState, pWndOther, bMinimized);
        if (nState == WA_INACTIVE) {
            if (!CSPToolbarSharedState::IsCustomizeMode()) m_Impl.DeactivateMenu();
        } else if (nState == WA_CLICKACTIVE) {
            this->UpdateWindow();
        }
    }

    afx_msg void OnSize(UINT nType, int cx, int cy) {
        m_bIsMinimized = nType == SIZE_MINIMIZED;
        // Floating bars go with a minimised frame and come back with it.
        GetDockManager()->OnActivateFrame(!m_bIsMinimized);
        if (!m_bIsMinimized && nType != SIZE_MAXIMIZED && !m_bWasMaximized) {
            OnPlainResize(nType, cx, cy);
        } else {
            SizeFrameWindow(nType, cx, cy);
            // Leaving or entering the maximised state may change what fits
            // in the bars: the full layout.
            if (nType == SIZE_MAXIMIZED || (nType == SIZE_RESTORED && m_bWasMaximized)) this->RecalcLayout(TRUE);
        }
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
    }
    // The framework's handling of the new size.
    virtual void SizeFrameWindow(UINT nType, int cx, int cy) { TFrame::OnSize(nType, cx, cy); }
    // A resize that neither minimises the frame nor enters or leaves the
    // maximised state moves the bars; nothing inside them changes.
    virtual void OnPlainResize(UINT nType, int cx, int cy) {
        // (under the dock manager's sizing mark, the bars moved first)
        GetDockManager()->m_bSizeFrame = TRUE;
        AdjustDockingLayout();
        SizeFrameWindow(nType, cx, cy);
        GetDockManager()->m_bSizeFrame = FALSE;
    }

    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID) {
        TFrame::OnActivateApp(bActive, dwThreadID);
        GetDockManager()->OnActivateFrame(bActive);
    }

    // The toolbar, status bar and rebar commands show and hide the bars
    // through the dock manager, which finds floating bars too.
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
        CWnd* pBar = GetControlBar(pCmdUI->m_nID);
        if (pBar == NULL) {
            pCmdUI->ContinueRouting();
            return;
        }
        pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
    }

    afx_msg BOOL OnBarCheck(UINT nID) {
        CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, GetControlBar(nID));
        if (pBar == NULL) return FALSE;
        pBar->ShowControlBar((pBar->GetStyle() & WS_VISIBLE) == 0, FALSE, FALSE);
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Floating frames are no descendants of the frame: the idle update
        // reaches them through the dock manager.
        if (message == WM_IDLEUPDATECMDUI) m_Impl.SendMessageToMiniFrames(message, wParam, lParam);
        // The customisation sheet asks the frame for new and deleted user toolbars.
        if (message == CSPFrameImpl::SP_WM_TOOLBAR_CREATE)
            return (LRESULT)m_Impl.CreateNewToolbar((LPCTSTR)lParam);
        if (message == CSPFrameImpl::SP_WM_TOOLBAR_DELETE) return m_Impl.DeleteToolbar((CSPToolBar*)lParam);
        return TFrame::WindowProc(message, wParam, lParam);
    }
};

template <class TFrame>
class CSPMenuBarFrame : public CSPDockingFrame<TFrame>, public ISPMenuFrame, public ISPAccelFrame {
public:
    // The accelerator resource the frame was loaded with (0 without one),
    // which the keyboard manager's reset brings back.
    UINT GetDefaultResId() const override { return this->m_uiDefaultAccelResId; }

    // --- library popup menus --------------------------------------------------------
    BOOL ShowPopupMenu(CSPPopupMenu* pMenuPopup) override {
        if (!this->m_Impl.OnShowPopupMenu(pMenuPopup)) return FALSE;
        return OnShowPopupMenu(pMenuPopup);
    }
    // The application's hook before a popup menu opens: FALSE keeps it shut.
    virtual BOOL OnShowPopupMenu(CSPPopupMenu* /*pMenuPopup*/) { return TRUE; }
    void OnClosePopupMenu(CSPPopupMenu* pMenuPopup) override {
        if (SPPopupMenuClient::GetActivePopupMenu() == pMenuPopup) SPPopupMenuClient::SetActivePopupMenu(NULL);
    }
    // The hooks an application overrides; the defaults give nothing.
    BOOL OnMenuButtonToolHitTest(CSPToolbarButton* /*pButton*/, TOOLINFO* /*pTI*/) override { return FALSE; }
    BOOL OnToolbarButtonToolTip(CSPToolbarButton* /*pButton*/, CString& /*strText*/) override { return FALSE; }
    BOOL OnDrawMenuImage(CDC* /*pDC*/, const CSPToolbarMenuButton* /*pMenuButton*/, const CRect& /*rectImage*/) override {
        return FALSE;
    }
    void OnDrawMenuLogo(CDC* /*pDC*/, CSPPopupMenu* /*pMenu*/, const CRect& /*rectLogo*/) override {}

    // --- the menu bar, torn-off and user toolbars: the frame implementation's ---------
    void SetMenuBar(CSPMenuBar* pMenuBar) override { this->m_Impl.SetMenuBar(pMenuBar); }
    HMENU GetDefaultMenu() const override { return this->m_Impl.GetDefaultMenu(); }
    void SetDefaultMenu(HMENU hMenu) override { this->m_Impl.SetDefaultMenu(hMenu); }
    CSPBaseControlBar* FindTearOffBar(UINT uiID) const override { return this->m_Impl.FindTearOffBar(uiID); }
    void AddTearOffBar(CSPBaseControlBar* pBar) override { this->m_Impl.AddTearOffBar(pBar); }
    void RemoveTearOffBar(CSPBaseControlBar* pBar) override { this->m_Impl.RemoveTearOffBar(pBar); }
    BOOL IsUserBarID(CWnd* pBar) const override { return this->m_Impl.IsUserBarID(pBar); }
};

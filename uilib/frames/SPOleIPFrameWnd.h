// SPOleIPFrameWnd.h - CSPOleIPFrameWnd: the library's in-place frame of an
// embedded object. Its bars live in the container's frame (through a
// CSPOleCntrFrameWnd) and, while it is active, it is the library's
// top-level frame. CSPInPlaceFrame<TBase> is what it shares with
// CSPOleDocIPFrameWnd.
#pragma once
#include "afxoleip.h"

#include "SPDockingFrame.h"
#include "SPOleCntrFrameWnd.h"

template <class TBase>
class CSPInPlaceFrame : public CSPMenuBarFrame<TBase> {
public:
    CSPInPlaceFrame() : m_hwndLastTopLevelFrame(NULL), m_bInLayout(FALSE) {}

    // The container's frame window becomes a library frame for the time of
    // the activation, so that the server's bars dock in it. A second call
    // keeps the wrapper it made the first time.
    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override {
        (void)pWndDoc;
        if (pWndFrame != NULL && pWndFrame->IsKindOf(RUNTIME_CLASS(CSPOleCntrFrameWnd))) return TRUE;
        if (this->m_pMainFrame == NULL) return TRUE;
        HWND hWndContainer = this->m_pMainFrame->DetachContainer();
        delete this->m_pMainFrame;
        CSPOleCntrFrameWnd* pWrapper = new CSPOleCntrFrameWnd(this);
        this->m_pMainFrame = pWrapper;
        if (hWndContainer != NULL) pWrapper->AttachContainer(hWndContainer);
        pWrapper->GetDockManager()->SetDockSite(pWrapper);
        return TRUE;
    }

    void RecalcLayout(BOOL bNotify = TRUE) override {
        TBase::RecalcLayout(bNotify);
        if (m_bInLayout) return;
        m_bInLayout = TRUE;
        this->m_Impl.LayOutDockedBars();
        this->GetDockManager()->AdjustBarsLayout();
        if (this->GetDockManager()->IsPrintPreviewValid() && SPIsLibraryPreviewView(this->GetActiveView()))
            this->m_Impl.PlaceView(FALSE);
        m_bInLayout = FALSE;
    }
    void AdjustDockingLayout(HDWP hdwp = NULL) override { this->m_Impl.LayOutDockedBars(hdwp); }

    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override {
        this->SetPreviewModeOfDockingFrame(bPreview, pState);
        RecalcLayout(TRUE);
    }

    // The frame that was the library's top-level frame before this one.
    HWND GetLastTopLevelFrame() const { return m_hwndLastTopLevelFrame; }

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override {
        // (an in-place frame loads no saved state)
        return this->LoadDockingFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext, FALSE);
    }

    // The toolbar, status bar and rebar commands show and hide the bars
    // through the dock manager, which finds floating bars too.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if ((nID == ID_VIEW_TOOLBAR || nID == ID_VIEW_STATUS_BAR || nID == ID_VIEW_REBAR) && pHandlerInfo == NULL &&
            (nCode == (int)CN_COMMAND || nCode == (int)CN_UPDATE_COMMAND_UI)) {
            CSPBaseControlBar* pBar = DYNAMIC_DOWNCAST(CSPBaseControlBar, this->GetControlBar(nID));
            if (pBar != NULL) {
                const BOOL bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
                if (nCode == (int)CN_UPDATE_COMMAND_UI)
                    ((CCmdUI*)pExtra)->SetCheck(bVisible);
                else
                    pBar->ShowControlBar(!bVisible, FALSE, FALSE);
                return TRUE;
            }
        }
        return TBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

    // The keys and clicks of an in-place frame: the system keys stay the
    // container's.
    BOOL PreTranslateMessage(MSG* pMsg) override { return this->PreTranslateFrameMessage(pMsg, TRUE); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (this->TakeAccelerator(wParam, lParam)) return TRUE;
        if (CSPToolbarSharedState::IsCustomizeMode()) return FALSE;
        return TBase::OnCommand(wParam, lParam);
    }

protected:
    HWND m_hwndLastTopLevelFrame;
    BOOL m_bInLayout;

    // The previous top-level frame comes back, when this one is it.
    void RestoreTopLevelFrame() {
        if (g_pTopLevelFrame != this) return;
        g_pTopLevelFrame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(m_hwndLastTopLevelFrame));
        m_hwndLastTopLevelFrame = NULL;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_ACTIVATE: {
            const LRESULT lResult = CSPDockingFrame<TBase>::WindowProc(message, wParam, lParam);
            const UINT nState = LOWORD(wParam);
            if (nState == WA_CLICKACTIVE) this->UpdateWindow();
            if (nState != WA_INACTIVE) {
                // Activated again while it is the top-level frame, it keeps
                // the frame it replaced.
                if (g_pTopLevelFrame != this) {
                    m_hwndLastTopLevelFrame = g_pTopLevelFrame->GetSafeHwnd();
                    g_pTopLevelFrame = this;
                }
            } else {
                if (!CSPToolbarSharedState::IsCustomizeMode()) this->m_Impl.DeactivateMenu();
                SPCloseActivePopupMenu();
                RestoreTopLevelFrame();
            }
            return lResult;
        }
        case WM_DESTROY:
            SPCloseActivePopupMenu();
            RestoreTopLevelFrame();
            this->m_Impl.DeactivateMenu();
            this->BeginDestroyFrame();
            SPDestroyChildWindows(this);
            break;
        case WM_MENUCHAR:
            if (this->m_Impl.OnMenuChar(LOWORD(wParam))) return MAKELRESULT(2, 0xFFFF);
            break;
        case WM_CLOSE:
            // The state is saved while the bars still exist.
            this->m_Impl.OnCloseFrame();
            break;
        case WM_ACTIVATEAPP: {
            const LRESULT lResult = CSPDockingFrame<TBase>::WindowProc(message, wParam, lParam);
            this->GetDockManager()->OnActivateFrame((BOOL)wParam);
            return lResult;
        }
        case WM_SIZE: {
            // Floating bars go with a minimised frame and come back with it.
            const BOOL bMinimized = wParam == SIZE_MINIMIZED;
            this->GetDockManager()->OnActivateFrame(!bMinimized);
            const LRESULT lResult = CSPDockingFrame<TBase>::WindowProc(message, wParam, lParam);
            if (!bMinimized) AdjustDockingLayout();
            return lResult;
        }
        case WM_SIZING: {
            const LRESULT lResult = CSPDockingFrame<TBase>::WindowProc(message, wParam, lParam);
            AdjustDockingLayout();
            return lResult;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == ID_CONTEXT_HELP && lParam == 0) {
                this->OnContextHelp();
                return 0;
            }
            break;
        case WM_IDLEUPDATECMDUI: {
            const LRESULT lResult = CSPDockingFrame<TBase>::WindowProc(message, wParam, lParam);
            if (CSPOleCntrFrameWnd* pWrapper = DYNAMIC_DOWNCAST(CSPOleCntrFrameWnd, this->m_pMainFrame))
                pWrapper->OnIdleUpdate(wParam, lParam);
            return lResult;
        }
        }
        return CSPDockingFrame<TBase>::WindowProc(message, wParam, lParam);
    }
};

class CSPOleIPFrameWnd : public CSPInPlaceFrame<COleIPFrameWnd> {
    DECLARE_DYNCREATE(CSPOleIPFrameWnd)

public:
    CSPOleIPFrameWnd();
    virtual ~CSPOleIPFrameWnd();
};

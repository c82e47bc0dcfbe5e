// Helpers of the pane tests (pane ids stay clear of the sliders' ids, which
// count from 1): panes of a given minimum size in a shown
// library frame, and regions of them behind default sliders.
#pragma once
#include "layout_support.h"

#include "SPBarContainer.h"
#include "SPBarContainerManager.h"
#include "SPDockingControlBar.h"
#include "SPMultiMiniFrameWnd.h"
#include "SPSlider.h"

namespace panetest {

using namespace docktest;

// A resizable pane that keeps at least 20 x 20 pixels.
class CPane : public CSPControlBar {
public:
    void GetMinSize(CSize& size) const override { size = CSize(20, 20); }
    // A white page with the pane's name, so that pictures show the panes.
    void DoPaint(CDC* pDC) override {
        CRect rect;
        GetClientRect(rect);
        pDC->FillSolidRect(rect, RGB(255, 255, 255));
        pDC->Draw3dRect(rect, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHILIGHT));
        CString strText;
        GetWindowText(strText);
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(strText, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    void PostNcDestroy() override { delete this; }
};

inline CPane* MakePane(CWnd* pParent, UINT nID, const CRect& rect, BOOL bVisible = TRUE) {
    CPane* pPane = new CPane;
    if (!pPane->Create(NULL, WS_CHILD | (bVisible ? WS_VISIBLE : 0), rect, pParent, nID)) {
        // it has deleted itself (PostNcDestroy)
        return NULL;
    }
    return pPane;
}

// A docking pane of at least 20 x 20 pixels that shows its name on white.
class CNamedDockingPane : public CSPDockingControlBar {
public:
    void GetMinSize(CSize& size) const override { size = CSize(20, 20); }
    void PostNcDestroy() override { delete this; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return CSPDockingControlBar::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(rect);
        dc.FillSolidRect(rect, RGB(255, 255, 255));
        CString strText;
        GetWindowText(strText);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(strText, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return 0;
    }
};

const DWORD dwAllBarStyles = SPCBRS_FLOAT | SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE;

// A docking pane named "Pane <id>" on the frame, docked nowhere yet and
// able to dock on every side; NULL when it was not made.
inline CNamedDockingPane* MakeDockingPane(CFrameWnd* pFrame, UINT nID, CSize size, DWORD dwExtraStyle = 0,
                                          DWORD dwBarStyle = dwAllBarStyles) {
    CNamedDockingPane* pPane = new CNamedDockingPane;
    CString strName;
    strName.Format(_T("Pane %u"), nID);
    if (!pPane->Create(strName, pFrame, CRect(CPoint(0, 0), size), TRUE, nID,
                       WS_CHILD | WS_VISIBLE | CBRS_LEFT | dwExtraStyle, 0x20, dwBarStyle)) {
        // it has deleted itself (PostNcDestroy)
        return NULL;
    }
    pPane->EnableDocking(CBRS_ALIGN_ANY);
    return pPane;
}

// A frame with a default slider on each side that a test asks for.
struct PanesFixture : DockingFixture {
    // A default slider for the side, listed by the dock manager.
    CSPSlider* SideSlider(DWORD dwSide) {
        CSPSlider* pSlider = new CSPSlider(TRUE, pFrame);
        const DWORD dwStyle = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? SP_SS_VERT : SP_SS_HORZ;
        if (!pSlider->Create(dwStyle | WS_VISIBLE, CRect(0, 0, 4, 4), pFrame, (UINT)-1)) return NULL;
        pSlider->SetCurrentAlignment(dwSide);
        pManager->AddControlBar(pSlider);
        return pSlider;
    }
    // A side with panes of the ids, the first added, each next inserted
    // after (below or right of) the one before.
    CSPSlider* DockedSide(DWORD dwSide, std::vector<UINT> ids, int nExtent) {
        CSPSlider* pSlider = SideSlider(dwSide);
        if (pSlider == NULL) return NULL;
        const BOOL bVertSide = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
        const CRect rectClient = ClientRect();
        CPane* pPrev = NULL;
        for (UINT nID : ids) {
            const CRect rect = bVertSide ? CRect(0, 0, nExtent, rectClient.Height())
                                         : CRect(0, 0, rectClient.Width(), nExtent);
            CPane* pPane = MakePane(pFrame, nID, rect);
            if (pPane == NULL) return NULL;
            CString strName;
            strName.Format(_T("Pane %u"), nID);
            pPane->SetWindowText(strName);
            pManager->AddControlBar(pPane);
            if (pPrev == NULL)
                pSlider->AddControlBar(pPane);
            else if (!pSlider->InsertControlBar(pPane, pPrev, bVertSide ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT))
                return NULL;
            pPrev = pPane;
        }
        pFrame->RecalcLayout();
        return pSlider;
    }
    // The pane of the id (the library-wide slider ids reach the panes' ids
    // once enough sliders were made: sliders are passed over).
    CWnd* Bar(UINT nID) {
        for (CWnd* pChild = pFrame->GetWindow(GW_CHILD); pChild != NULL; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            if ((UINT)pChild->GetDlgCtrlID() != nID) continue;
            CWnd* pPermanent = CWnd::FromHandlePermanent(pChild->GetSafeHwnd());
            if (pPermanent == NULL || !pPermanent->IsKindOf(RUNTIME_CLASS(CSPSlider))) return pPermanent;
        }
        return NULL;
    }
    CRect Rect(UINT nID) { return FrameRect(pFrame, Bar(nID)); }
    CRect Rect(CWnd* pWnd) { return FrameRect(pFrame, pWnd); }
};

// A floating frame of panes at the rectangle: the first pane floated there,
// each next one put beside the one before (below the first, then right of
// each other); NULL when one of them did not go in.
template <class TPane>
CSPMultiMiniFrameWnd* FloatTogether(const std::vector<TPane*>& panes, const CRect& rect) {
    if (panes.empty() || !panes[0]->FloatControlBar(rect, SP_DM_SHOW, true)) return NULL;
    CSPMultiMiniFrameWnd* pMulti = DYNAMIC_DOWNCAST(CSPMultiMiniFrameWnd, panes[0]->GetParentMiniFrame(TRUE));
    if (pMulti == NULL) return NULL;
    pMulti->MoveWindow(rect);
    for (size_t i = 1; i < panes.size(); i++) {
        panes[i]->UnDockControlBar(FALSE);
        if (!pMulti->InsertBar(panes[i], panes[i - 1], i == 1 ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT)) return NULL;
    }
    PumpPending();
    return pMulti;
}

}  // namespace panetest

// A frame set up as the application sets up its main frame (a menu bar and
// a toolbar with grippers on the top, a contents pane holding a tree docked
// on the left, docking on the left side only, auto-hide strips on every
// side), moved about with the real pointer: the bars drag out by their
// grippers and float, dragged back over the top dock bar they dock, double
// clicks float and dock them, the pane floats by its caption and docks on
// the frame's left edge, and pinned away and back it is painted whole; the
// page under a floating pane is painted again once the pane docks.
#include "afxwin.h"

#include <gtest/gtest.h>

#include <string>

#include "SPDockingControlBar.h"
#include "SPMDIChildWnd.h"
#include "SPMDIFrameWnd.h"
#include "SPMenuBar.h"
#include "SPMiniFrameWnd.h"
#include "SPSlider.h"
#include "SPToolBar.h"
#include "SPToolbarButton.h"
#include "WindowPicture.h"
#include "layout_support.h"
#include "SolidColorWnd.h"

using namespace docktest;

namespace {

// nIdFrame is the resource id LoadFrame is given in SetUp; nIdMenuBar and nIdPane are the control
// ids the menu bar and the contents pane are created with.
const UINT nIdFrame = 310;
const UINT nIdMenuBar = 0xE81A;
const UINT nIdPane = 0x7020;

// The contents pane: a tree that fills it, as the application's.
class CTreePane : public CSPDockingControlBar {
public:
    // Created as child 1 of the pane while it handles WM_CREATE and kept inset on every WM_SIZE;
    // if its Create fails it has no window, which the WM_SIZE branch checks for.
    CTreeCtrl m_wndTree;

protected:
    // The base class handles every message first, and the tree is added only after a WM_CREATE the
    // base did not fail with -1. The base's result is returned unchanged, so a tree that cannot be
    // created does not fail the pane.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT lResult = CSPDockingControlBar::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE && lResult != -1 &&
            m_wndTree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                             CRect(0, 0, 0, 0), this, 1)) {
            // Sixty collapsed topics, each with one child page, give more rows than the pane
            // shows, which the pin test relies on when it expects a vertical scroll bar.
            for (int i = 0; i < 60; i++) {
                CString str;
                str.Format(_T("Topic %d"), i);
                HTREEITEM hItem = m_wndTree.InsertItem(str);
                m_wndTree.InsertItem(_T("Page"), hItem);
            }
        }
        // LOWORD and HIWORD of lParam are the new client width and height; a 200 by 300 pane puts
        // the tree at (1,1) sized 198 by 298, leaving a one-pixel border.
        if (message == WM_SIZE && m_wndTree.GetSafeHwnd() != NULL)
            m_wndTree.SetWindowPos(NULL, 1, 1, LOWORD(lParam) - 2, HIWORD(lParam) - 2, SWP_NOZORDER | SWP_NOACTIVATE);
        return lResult;
    }
};

// OnCreate creates all three bars first, then sets the sides each bar may dock on, then the
// frame's own docking sides and auto-hide strips, and only then docks the bars.
class CAppFrame : public CSPMDIFrameWnd {
public:
    CSPMenuBar m_wndMenuBar;
    CSPToolBar m_wndToolBar;
    CTreePane m_wndPane;

protected:
    // Any bar that cannot be created returns -1, which fails the frame's creation and so the
    // LoadFrame assertion in SetUp.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CSPMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
        if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, nIdMenuBar))
            return -1;
        // The menu bar is created without CBRS_SIZE_DYNAMIC, so the style is added to its control
        // bar style afterwards to match the toolbar.
        m_wndMenuBar.SetControlBarStyle(m_wndMenuBar.GetControlBarStyle() | CBRS_SIZE_DYNAMIC);
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                       CBRS_SIZE_DYNAMIC,
                                   CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR))
            return -1;
        // Three text-only buttons with image index -1, m_bText set and m_bImage cleared, so the
        // toolbar draws with no bitmap.
        for (UINT nID : {0x7010u, 0x7011u, 0x7012u}) {
            CSPToolbarButton button(nID, -1, _T("Tool"));
            button.m_bText = TRUE;
            button.m_bImage = FALSE;
            m_wndToolBar.InsertButtonCopy(button);
        }
        m_wndToolBar.SetWindowText(_T("Standard"));
        if (!m_wndPane.Create(_T("CHM Contents"), this, CRect(0, 0, 200, 200), TRUE, nIdPane,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT |
                                  CBRS_FLOAT_MULTI,
                              0x40, SPCBRS_FLOAT | SPCBRS_AUTOHIDE | SPCBRS_RESIZE | SPCBRS_CLOSE))
            return -1;
        // The menu bar may dock only on the top, the pane on the left or right, while the frame
        // accepts docking on its left side only; the tests use the left edge as the pane's drop
        // target.
        m_wndMenuBar.EnableDocking(CBRS_ALIGN_TOP);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndPane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        EnableDocking(CBRS_ALIGN_LEFT);
        EnableAutoHideBars(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_wndPane, AFX_IDW_DOCKBAR_LEFT);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAppFrame, CSPMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CPoint GripperOf(CWnd* pBar) {
    // Four pixels in from the bar's left edge at its vertical centre, the point the tests press
    // and double click as the gripper of a bar docked in a row.
    CRect rect;
    pBar->GetWindowRect(rect);
    return CPoint(rect.left + 4, rect.CenterPoint().y);
}

CPoint CaptionOf(CSPMiniFrameWnd* pMini) {
    CRect rect;
    pMini->GetWindowRect(rect);
    // Twelve pixels in from the left and two below the caption's middle; a 20-pixel caption gives
    // a point 12 pixels below the window's top.
    return CPoint(rect.left + 12, rect.top + pMini->GetCaptionHeight() / 2 + 2);
}

CPoint CaptionOf(CSPDockingControlBar* pPane) {
    CRect rect;
    pPane->GetWindowRect(rect);
    // One pixel below the caption's middle rather than two; an 18-pixel caption gives a point 10
    // pixels below the pane's top.
    return CPoint(rect.left + 12, rect.top + pPane->GetCaptionHeight() / 2 + 1);
}

// Each test gets a fresh frame with a maximised MDI child whose page is an edit control; pManager
// is read from the frame once it is shown.
struct AppFrameFixture : ::testing::Test {
    CAppFrame* pFrame = NULL;
    CSPDockManager* pManager = NULL;
    void SetUp() override {
        pFrame = new CAppFrame;
        ASSERT_TRUE(pFrame->LoadFrame(nIdFrame, WS_OVERLAPPEDWINDOW));
        // The real pointer is moved in screen coordinates, so the frame is given a known screen
        // rectangle, (30,30) to (750,550).
        pFrame->SetWindowPos(NULL, 30, 30, 720, 520, SWP_NOZORDER);
        // A document window with a white page, maximised as the
        // application's.
        CSPMDIChildWnd* pChild = new CSPMDIChildWnd;
        ASSERT_TRUE(pChild->Create(NULL, _T("Page"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300),
                                   pFrame));
        // The id AFX_IDW_PANE_FIRST lets the child's RecalcLayout size this edit over its whole
        // client area, and a later test finds and replaces the page by that id.
        CWnd* pView = new CWnd;
        pView->CreateEx(WS_EX_CLIENTEDGE, _T("EDIT"), _T("The page of the document."),
                        WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 10, 10), pChild, AFX_IDW_PANE_FIRST);
        pChild->MDIMaximize();
        pChild->RecalcLayout();
        // Shown and brought to the foreground so that the pointer events the tests inject land on
        // this frame.
        pFrame->ShowWindow(SW_SHOWNORMAL);
        pFrame->SetForegroundWindow();
        pFrame->RecalcLayout();
        PumpPending();
        pManager = pFrame->GetDockManager();
        ASSERT_NE(pManager, nullptr);
        // The drag tests are written for SP_DT_STANDARD; under another dock mode the fixture stops
        // here.
        ASSERT_EQ(pFrame->m_wndToolBar.GetDockMode(), SP_DT_STANDARD) << "the application's dock mode";
    }
    void TearDown() override {
        // A test that stopped mid-drag can leave the button down and capture held; the left-up and
        // release end that drag before the frame is destroyed, so the next test starts with no
        // capture.
        if (::GetCapture() != NULL) {
            SendMouse(MOUSEEVENTF_LEFTUP);
            ::ReleaseCapture();
        }
        // Destroying an MFC frame window deletes its CFrameWnd object, so pFrame is not deleted
        // here.
        if (pFrame != NULL && pFrame->GetSafeHwnd() != NULL) pFrame->DestroyWindow();
        PumpPending();
    }
    // The top dock bar where the menu bar and the toolbar start and to which the drags return
    // them.
    CSPDockBar* Top() { return pManager->FindDockBar(CBRS_ALIGN_TOP, TRUE); }
    // Drags a floating frame by its caption over the top dock bar and lets go.
    bool DragFrameOverTheTop(CSPMiniFrameWnd* pMini) {
        // Aims 260 pixels in and 4 down from the top dock bar's top-left corner; returns false as
        // soon as the press, the drag or the release does.
        CRect rectTop;
        Top()->GetWindowRect(rectTop);
        if (!PressAndCapture(CaptionOf(pMini), pMini->GetSafeHwnd())) return false;
        if (!DragAlong(CPoint(rectTop.left + 260, rectTop.top + 4))) return false;
        return ReleaseButton();
    }
};

}  // namespace

// Each bar in turn is pressed on its gripper, dragged 300 right and 220 down until its outline
// shows, released to float, then dragged back by its caption; rectTop is read once before either
// bar moves.
TEST_F(AppFrameFixture, TheToolbarAndTheMenuBarDragOutByTheirGrippersFloatAndDockBackOverTheTop) {
    CRect rectTop;
    Top()->GetWindowRect(rectTop);
    struct {
        const char* name;
        CSPToolBar* pBar;
    } bars[] = {{"toolbar", &pFrame->m_wndToolBar}, {"menu bar", &pFrame->m_wndMenuBar}};
    for (auto& b : bars) {
        SCOPED_TRACE(b.name);
        CSPToolBar* pBar = b.pBar;
        ASSERT_EQ(pBar->GetParentDockBar(), Top());
        const CPoint pt = GripperOf(pBar);
        ASSERT_TRUE(PressAndCapture(pt, pBar->GetSafeHwnd()));
        ASSERT_TRUE(DragAlong(pt + CSize(300, 220)));
        ASSERT_TRUE(pBar->GetDragHelper().IsOutlineShown());
        // Read while the button is still down: the floating frame created on release must then
        // stand where this outline was.
        const CRect rectOutline = pBar->GetDragHelper().m_rectFloat;
        // A picture of the drag for the documentation, when asked for.
        const char* pszPicture = getenv("TW_OUTLINE_DRAG_SCREENSHOT");
        if (pszPicture != NULL && *pszPicture != 0 && pBar == &pFrame->m_wndToolBar) {
            CRect rectShot;
            pFrame->GetWindowRect(rectShot);
            EXPECT_TRUE(WriteScreenBitmap(rectShot, pszPicture));
        }
        // The outline has the bar's own length, not its row's.
        EXPECT_LT(rectOutline.Width(), rectTop.Width() * 3 / 4);
        ASSERT_TRUE(ReleaseButton());
        CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
        ASSERT_NE(pMini, nullptr) << "it floats";
        CRect rectMini;
        pMini->GetWindowRect(rectMini);
        EXPECT_EQ(rectMini.TopLeft(), rectOutline.TopLeft());
        // The top-left must match exactly, the width only within 2 pixels.
        EXPECT_NEAR(rectMini.Width(), rectOutline.Width(), 2) << "the outline showed the floating frame";
        EXPECT_TRUE(pMini->IsWindowVisible());

        ASSERT_TRUE(DragFrameOverTheTop(pMini));
        PumpPending();
        EXPECT_EQ(pBar->GetParentDockBar(), Top()) << "dragged back over the top dock bar, it docks";
        EXPECT_EQ(::GetCapture(), (HWND)NULL);
    }
    std::string strWhich;
    // After both round trips the two bars share the top dock bar without overlapping; strWhich is
    // printed with any failure.
    EXPECT_TRUE(NoneOverlap({&pFrame->m_wndMenuBar, &pFrame->m_wndToolBar}, &strWhich)) << strWhich;
}

TEST_F(AppFrameFixture, ADoubleClickOnTheGripperFloatsTheToolbarAndOnItsCaptionDocksIt) {
    CSPToolBar* pBar = &pFrame->m_wndToolBar;
    // Up to five double clicks, stopping as soon as the bar floats; the gripper point is read
    // afresh each time.
    for (int i = 0; i < 5 && pBar->GetParentMiniFrame() == NULL; i++) DoubleClickAt(GripperOf(pBar));
    CSPMiniFrameWnd* pMini = pBar->GetParentMiniFrame();
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    // Up to five double clicks on the caption, stopping once the bar is docked or the floating
    // frame's window no longer exists.
    for (int i = 0; i < 5 && pBar->GetParentDockBar() == NULL && ::IsWindow(pMini->GetSafeHwnd()); i++)
        DoubleClickAt(CaptionOf(pMini));
    EXPECT_EQ(pBar->GetParentDockBar(), Top());
}

TEST_F(AppFrameFixture, ThePaneFloatsByItsCaptionAndDocksWhenDroppedOnTheFramesLeftEdge) {
    CTreePane* pPane = &pFrame->m_wndPane;
    // The tests use the default slider as the docked signal: present while docked, absent while
    // floating.
    ASSERT_NE(pPane->GetDefaultSlider(), nullptr);
    const CPoint pt = CaptionOf(pPane);
    ASSERT_TRUE(PressAndCapture(pt, pPane->GetSafeHwnd()));
    ASSERT_TRUE(DragAlong(pt + CSize(300, 60)));
    ASSERT_TRUE(ReleaseButton());
    CSPMiniFrameWnd* pMini = pPane->GetParentMiniFrame(TRUE);
    ASSERT_NE(pMini, nullptr) << "it floats";
    EXPECT_EQ(pPane->GetDefaultSlider(), nullptr);

    CRect rectClient, rectFloating;
    pFrame->GetClientRect(rectClient);
    pFrame->ClientToScreen(rectClient);
    pMini->GetWindowRect(rectFloating);
    ASSERT_TRUE(PressAndCapture(CaptionOf(pMini), pMini->GetSafeHwnd()));
    // Three pixels inside the frame's left client edge at mid-height, on the one side the frame
    // accepts docking.
    ASSERT_TRUE(DragAlong(CPoint(rectClient.left + 3, rectClient.CenterPoint().y)));
    ASSERT_TRUE(ReleaseButton());
    PumpPending();
    ASSERT_NE(pPane->GetDefaultSlider(), nullptr) << "dropped on the left edge, it docks";
    EXPECT_EQ(pPane->GetDefaultSlider()->GetCurrentAlignment(), (DWORD)CBRS_ALIGN_LEFT);
    EXPECT_TRUE(pPane->IsWindowVisible());
    // Where the floating frame stood, the page shows again.
    const CPoint ptWas(rectFloating.right - 10, rectFloating.CenterPoint().y);
    HWND hwndThere = ::WindowFromPoint(ptWas);
    ASSERT_NE(hwndThere, (HWND)NULL);
    char szClass[32] = "";
    ::GetClassNameA(hwndThere, szClass, sizeof(szClass));
    ASSERT_EQ(lstrcmpiA(szClass, "Edit"), 0) << szClass;
    EXPECT_TRUE(WaitUntil([ptWas]() {
        HDC hdc = ::GetDC(NULL);
        const COLORREF clr = ::GetPixel(hdc, ptWas.x, ptWas.y);
        ::ReleaseDC(NULL, hdc);
        return clr == ::GetSysColor(COLOR_WINDOW);
    }, 2000)) << "the page is painted again where the frame was";
}

TEST_F(AppFrameFixture, ThePanePinnedAwayAndBackIsPaintedWholeWithItsScrollBar) {
    CTreePane* pPane = &pFrame->m_wndPane;
    // The pin button's rect is relative to the pane's window, so it is offset by the window's
    // screen top-left: a pin at (170,4)-(186,18) in a pane at (34,90) is clicked at (212,101).
    // Returns false only if the cursor cannot be moved.
    auto clickPin = [pPane]() {
        CRect rect = pPane->GetPinButton().GetRect(), rectWnd;
        pPane->GetWindowRect(rectWnd);
        rect.OffsetRect(rectWnd.TopLeft());
        if (!MoveCursorTo(rect.CenterPoint().x, rect.CenterPoint().y)) return false;
        PumpFor(30);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        PumpPending();
        return true;
    };
    // Clicks until the pane is in auto-hide mode, at most five times; a cursor that cannot be
    // moved ends the test.
    for (int i = 0; i < 5 && !pPane->IsAutoHideMode(); i++) ASSERT_TRUE(clickPin());
    ASSERT_TRUE(pPane->IsAutoHideMode());
    CRect rectClient;
    pFrame->GetClientRect(rectClient);
    pFrame->ClientToScreen(rectClient);
    // The pointer goes to the frame's far corner, away from the pane, which must then hide within
    // 10 seconds.
    ASSERT_TRUE(MoveCursorTo(rectClient.right - 30, rectClient.bottom - 30));
    ASSERT_TRUE(WaitUntil([pPane]() { return !pPane->IsWindowVisible(); }, 10000));
    pPane->ShowControlBar(TRUE, FALSE, TRUE);
    // The pane is pinned back only once it is visible and has finished sliding.
    ASSERT_TRUE(WaitUntil([pPane]() { return pPane->IsWindowVisible() && !pPane->IsSliding(); }));
    for (int i = 0; i < 5 && pPane->IsAutoHideMode(); i++) ASSERT_TRUE(clickPin());
    ASSERT_FALSE(pPane->IsAutoHideMode());
    ASSERT_TRUE(MoveCursorTo(rectClient.right - 30, rectClient.bottom - 30));
    PumpPending();

    // The tree has its scroll bar, and a column right of its texts shows
    // the tree's own background from top to bottom: no grey band.
    CTreeCtrl& tree = pPane->m_wndTree;
    EXPECT_TRUE(tree.GetStyle() & WS_VSCROLL);
    CRect rectTree;
    tree.GetClientRect(rectTree);
    tree.ClientToScreen(rectTree);
    ASSERT_GT(rectTree.Height(), 40);
    // Samples every sixth row, 2 pixels in from top and bottom, 6 pixels left of the client right
    // edge, which lies left of the scroll bar; each pixel not COLOR_WINDOW counts as bad.
    const COLORREF clrBack = ::GetSysColor(COLOR_WINDOW);
    HDC hdc = ::GetDC(NULL);
    int nBad = 0;
    for (int y = rectTree.top + 2; y < rectTree.bottom - 2; y += 6)
        if (::GetPixel(hdc, rectTree.right - 6, y) != clrBack) nBad++;
    ::ReleaseDC(NULL, hdc);
    EXPECT_EQ(nBad, 0);
}

namespace {


}  // namespace

// The page changes while the floating pane stands over it; docked again,
// by a double click or dropped on the frame's edge, the pane leaves the page
// painted whole where its frame stood.
TEST_F(AppFrameFixture, WhereTheFloatingPaneStoodThePageIsPaintedAfterItDocks) {
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    // The edit page is replaced by a solid-colour window under the same id, so the child's
    // RecalcLayout sizes it over the whole client area.
    pChild->GetDlgItem(AFX_IDW_PANE_FIRST)->DestroyWindow();
    CSolidColorWnd* pPage = new CSolidColorWnd(RGB(255, 0, 0));
    // No background brush is given to the class, so the page's own painting decides every pixel
    // the test samples.
    ASSERT_TRUE(pPage->Create(AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW)), _T(""),
                              WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pChild, AFX_IDW_PANE_FIRST));
    pChild->RecalcLayout();
    PumpPending();
    CTreePane* pPane = &pFrame->m_wndPane;
    // Each case paints its own colour, different from the starting red and from the other case, so
    // pixels left from an earlier state fail the check.
    const COLORREF colours[] = {RGB(0, 0, 255), RGB(0, 160, 0)};
    for (int nCase = 0; nCase < 2; nCase++) {
        const bool bDoubleClick = nCase == 0;
        SCOPED_TRACE(bDoubleClick ? "docked by a double click" : "dropped on the frame's left edge");
        ASSERT_NE(pPane->GetDefaultSlider(), nullptr);
        const CPoint pt = CaptionOf(pPane);
        ASSERT_TRUE(PressAndCapture(pt, pPane->GetSafeHwnd()));
        ASSERT_TRUE(DragAlong(pt + CSize(320, 80), 3));
        ASSERT_TRUE(ReleaseButton());
        CSPMiniFrameWnd* pMini = pPane->GetParentMiniFrame(TRUE);
        ASSERT_NE(pMini, nullptr) << "it floats";
        PumpPending();
        CRect rectFloating;
        pMini->GetWindowRect(rectFloating);
        // The page changes under the frame.
        pPage->m_clr = colours[nCase];
        pPage->Invalidate(FALSE);
        pPage->UpdateWindow();
        PumpPending();

        if (bDoubleClick) {
            // Up to three double clicks, each followed by up to 2 seconds of waiting for the pane
            // to dock.
            for (int nTry = 0; nTry < 3 && pPane->GetParentMiniFrame(TRUE) != NULL; nTry++) {
                DoubleClickAt(CaptionOf(pMini));
                WaitUntil([&] { return pPane->GetParentMiniFrame(TRUE) == NULL; }, 2000);
            }
        } else {
            CRect rectClient;
            pFrame->GetClientRect(rectClient);
            pFrame->ClientToScreen(rectClient);
            ASSERT_TRUE(PressAndCapture(CaptionOf(pMini), pMini->GetSafeHwnd()));
            ASSERT_TRUE(DragAlong(CPoint(rectClient.left + 3, rectClient.CenterPoint().y), 3));
            ASSERT_TRUE(ReleaseButton());
        }
        ASSERT_TRUE(WaitUntil([&] { return pPane->GetDefaultSlider() != NULL; })) << "docked";
        // The pointer is moved 200 to the right of and 100 below where the frame stood, away from
        // the sampled area.
        SettleCursorAt(rectFloating.right + 200, rectFloating.bottom + 100);

        CRect rectPage, rectWas;
        pPage->GetWindowRect(rectPage);
        // rectWas is the part of the page the floating frame covered, the only area sampled.
        ASSERT_TRUE(rectWas.IntersectRect(rectPage, rectFloating)) << "the frame stood over the page";
        // Samples a 9 by 9 grid at tenths of rectWas, points 1 to 9 on each axis and none on its
        // edges: 81 points in all, so a 100 by 50 overlap is sampled every 10 pixels across and
        // every 5 down.
        auto unpainted = [&] {
            HDC hdc = ::GetDC(NULL);
            int nBad = 0;
            for (int i = 1; i < 10; i++)
                for (int j = 1; j < 10; j++)
                    if (::GetPixel(hdc, rectWas.left + rectWas.Width() * i / 10,
                                   rectWas.top + rectWas.Height() * j / 10) != colours[nCase])
                        nBad++;
            ::ReleaseDC(NULL, hdc);
            return nBad;
        };
        // Waits up to 3 seconds for all 81 points to show the case's colour, then reports how many
        // did not.
        EXPECT_TRUE(WaitUntil([&] { return unpainted() == 0; }, 3000))
            << unpainted() << " of 81 points of the page not painted where the frame stood";
    }
}

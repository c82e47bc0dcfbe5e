// The in-place frames over a container made of plain windows: the library's
// top-level frame switched while active and restored afterwards, the user
// toolbar range asked of the in-place frame, the container wrapper kept on
// a second OnCreateControlBars, a container that only moves leaving its
// bars alone, an open popup closed with the frame, a container destroyed
// first, and the container's own windows left alone.
#include "afxwin.h"
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "SPDockBar.h"
#include "SPFrameWnd.h"
#include "SPMiniFrameWnd.h"
#include "SPOleDocIPFrameWnd.h"
#include "SPOleIPFrameWnd.h"
#include "SPPopupMenu.h"
#include "SPToolBar.h"
#include "SPWorkspace.h"
#include "TestRegistry.h"
#include "frames_test_ids.h"

namespace {

const UINT ID_SERVER_BAR = 0x8001;  // inside the in-place frame's user range
const UINT ID_CONTAINER_CHILD = 0x7501;

// The server's frame: its toolbar goes into the container's frame.
template <class TFrame>
class CServerFrame : public TFrame {
public:
    CSPToolBar* pBar = NULL;
    int nCreateCalls = 0;

    BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc) override {
        nCreateCalls++;
        if (!TFrame::OnCreateControlBars(pWndFrame, pWndDoc)) return FALSE;
        CSPOleCntrFrameWnd* pWrapper = DYNAMIC_DOWNCAST(CSPOleCntrFrameWnd, this->m_pMainFrame);
        if (pWrapper == NULL || pBar != NULL) return TRUE;
        pBar = new CSPToolBar;
        if (!pBar->Create(pWrapper, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_SERVER_BAR)) return FALSE;
        pBar->InsertButtonCopy(CSPToolbarButton(0x7502, -1, _T("Server")));
        pBar->AdjustLayout();
        pWrapper->AddControlBar(pBar);
        return TRUE;
    }
    ~CServerFrame() { delete pBar; }
};


template <class TFrame>
struct InPlaceFixture {
    HWND hContainer = NULL, hDoc = NULL, hOwnChild = NULL;
    CServerFrame<TFrame>* pIP = NULL;

    void Make() {
        WNDCLASS wc = {};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = ::GetModuleHandle(NULL);
        wc.lpszClassName = _T("TwTestContainer");
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        ::RegisterClass(&wc);
        hContainer = ::CreateWindow(_T("TwTestContainer"), _T("container"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                    600, 400, NULL, NULL, wc.hInstance, NULL);
        hDoc = ::CreateWindow(_T("TwTestContainer"), _T(""), WS_CHILD | WS_VISIBLE, 0, 60, 580, 300, hContainer,
                              NULL, wc.hInstance, NULL);
        hOwnChild = ::CreateWindow(_T("STATIC"), _T("own"), WS_CHILD | WS_VISIBLE, 500, 0, 60, 20, hContainer,
                                   (HMENU)(UINT_PTR)ID_CONTAINER_CHILD, wc.hInstance, NULL);
        pIP = new CServerFrame<TFrame>;
        ASSERT_TRUE(pIP->Create(NULL, NULL, WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(hDoc)));
        pIP->m_Impl.InitUserToolbars(NULL, 0x8000, 0x8010);
    }
    void Destroy() {
        if (pIP != NULL && pIP->GetSafeHwnd() != NULL) pIP->DestroyWindow();
        if (::IsWindow(hContainer)) ::DestroyWindow(hContainer);
        g_pTopLevelFrame = NULL;
    }
};

template <class TFrame>
struct OleFramesTest : ::testing::Test, InPlaceFixture<TFrame> {
    void TearDown() override { this->Destroy(); }
};
typedef ::testing::Types<CSPOleIPFrameWnd, CSPOleDocIPFrameWnd> InPlaceFrameKinds;
TYPED_TEST_SUITE(OleFramesTest, InPlaceFrameKinds);

TYPED_TEST(OleFramesTest, TheTopLevelFrameIsSwitchedWhileActive) {
    this->Make();
    CSPFrameWnd* pOther = new CSPFrameWnd;
    ASSERT_TRUE(pOther->Create(NULL, _T("earlier top level"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100)));
    g_pTopLevelFrame = pOther;

    ASSERT_TRUE(this->pIP->ActivateInPlace(this->hContainer, this->hDoc, CRect(10, 10, 300, 200)));
    EXPECT_EQ(this->pIP, g_pTopLevelFrame);
    EXPECT_EQ(1, this->pIP->nCreateCalls);
    ASSERT_TRUE(this->pIP->pBar != NULL);
    // The server's bar sits in the container but belongs to the in-place
    // frame's user-toolbar range.
    EXPECT_EQ(this->hContainer, ::GetParent(this->pIP->pBar->m_hWnd));
    EXPECT_TRUE(SPIsUserToolbar(this->pIP->pBar));

    // Activated again it keeps the frame it replaced.
    this->pIP->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    this->pIP->DeactivateInPlace();
    EXPECT_EQ(pOther, g_pTopLevelFrame);
    pOther->DestroyWindow();
}

TYPED_TEST(OleFramesTest, ASecondOnCreateControlBarsKeepsTheWrapper) {
    this->Make();
    ASSERT_TRUE(this->pIP->ActivateInPlace(this->hContainer, this->hDoc, CRect(10, 10, 300, 200)));
    COleCntrFrameWnd* pWrapper = this->pIP->m_pMainFrame;
    ASSERT_TRUE(pWrapper->IsKindOf(RUNTIME_CLASS(CSPOleCntrFrameWnd)));
    EXPECT_TRUE(this->pIP->OnCreateControlBars(pWrapper, this->pIP->m_pDocFrame));
    EXPECT_EQ(pWrapper, this->pIP->m_pMainFrame);
    EXPECT_EQ(this->hContainer, pWrapper->m_hWnd);
}

TYPED_TEST(OleFramesTest, MovingTheContainerLeavesItsBarsAlone) {
    this->Make();
    ASSERT_TRUE(this->pIP->ActivateInPlace(this->hContainer, this->hDoc, CRect(10, 10, 300, 200)));
    CSPToolBar* pBar = this->pIP->pBar;
    CRect rectContainer;
    ::GetWindowRect(this->hContainer, rectContainer);
    pBar->SetWindowPos(NULL, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    auto barLeft = [&] {
        CRect rect;
        pBar->GetWindowRect(rect);
        ::ScreenToClient(this->hContainer, &rect.TopLeft());
        return rect.left;
    };
    CRect rectMoved = rectContainer + CPoint(30, 20);
    ::SendMessage(this->hContainer, WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)&rectMoved);
    EXPECT_EQ(40, barLeft());
    CRect rectWider = rectContainer;
    rectWider.right += 50;
    ::SendMessage(this->hContainer, WM_SIZING, WMSZ_RIGHT, (LPARAM)&rectWider);
    EXPECT_EQ(0, barLeft());  // laid out again
}

TYPED_TEST(OleFramesTest, DestroyingTheActiveFrameClosesTheOpenPopup) {
    this->Make();
    // A library popup deletes itself with its window.
    CSPPopupMenu* pPopup = new CSPPopupMenu;
    ASSERT_TRUE(pPopup->CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP, CRect(0, 0, 10, 10), NULL, 0));
    const HWND hwndPopup = pPopup->GetSafeHwnd();
    SPPopupMenuClient::SetActivePopupMenu(pPopup);
    ASSERT_TRUE(this->pIP->ActivateInPlace(this->hContainer, this->hDoc, CRect(10, 10, 300, 200)));
    this->pIP->DestroyWindow();
    this->pIP = NULL;  // deleted with its window
    PumpPending();
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(NULL, g_pTopLevelFrame);
    if (::IsWindow(hwndPopup)) ::DestroyWindow(hwndPopup);
    SPPopupMenuClient::SetActivePopupMenu(NULL);
}

TYPED_TEST(OleFramesTest, TheContainerDestroyedFirst) {
    this->Make();
    ASSERT_TRUE(this->pIP->ActivateInPlace(this->hContainer, this->hDoc, CRect(10, 10, 300, 200)));
    ::DestroyWindow(this->hContainer);  // the in-place frame goes with it
    PumpPending();
    EXPECT_EQ(NULL, g_pTopLevelFrame);
    this->pIP = NULL;  // deleted with its window
}

TYPED_TEST(OleFramesTest, DeactivationTakesTheServersBarsAndLeavesTheContainersOwn) {
    this->Make();
    ASSERT_TRUE(this->pIP->ActivateInPlace(this->hContainer, this->hDoc, CRect(10, 10, 300, 200)));
    HWND hBar = this->pIP->pBar->m_hWnd;
    // A dock bar on the top and a second server bar floating.
    CSPOleCntrFrameWnd* pWrapper = DYNAMIC_DOWNCAST(CSPOleCntrFrameWnd, this->pIP->m_pMainFrame);
    ASSERT_NE(pWrapper, nullptr);
    ASSERT_TRUE(pWrapper->EnableDocking(CBRS_ALIGN_TOP));
    CSPDockBar* pDockBar = pWrapper->GetDockManager()->FindDockBar(CBRS_ALIGN_TOP, TRUE);
    ASSERT_NE(pDockBar, nullptr);
    const HWND hDockBar = pDockBar->GetSafeHwnd();
    CSPToolBar floating;
    ASSERT_TRUE(floating.Create(pWrapper, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_SERVER_BAR + 1));
    floating.InsertButtonCopy(CSPToolbarButton(0x7503, -1, _T("Float")));
    floating.EnableDocking(CBRS_ALIGN_ANY);
    pWrapper->DockControlBar(&floating, AFX_IDW_DOCKBAR_TOP);
    ASSERT_TRUE(floating.FloatControlBar(CRect(400, 400, 500, 460), SP_DM_SHOW, true));
    CSPMiniFrameWnd* pMini = floating.GetParentMiniFrame(TRUE);
    ASSERT_NE(pMini, nullptr);
    const HWND hMini = pMini->GetSafeHwnd(), hFloating = floating.GetSafeHwnd();

    this->pIP->DeactivateInPlace();
    // All of it goes at once, the floating frame first, not at a later
    // posted check.
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_FALSE(::IsWindow(hFloating));
    EXPECT_FALSE(::IsWindow(hDockBar));
    EXPECT_FALSE(::IsWindow(hBar));
    EXPECT_TRUE(::IsWindow(this->hOwnChild));
    EXPECT_TRUE(::IsWindow(this->hDoc));
    EXPECT_EQ(NULL, CWnd::FromHandlePermanent(this->hContainer));  // the container is its own again
}

// A workspace that counts its save passes.
class CSaveCountingWorkspace : public CSPWorkspace {
public:
    int nSaves = 0;
    void OnBeforeSaveState() override { nSaves++; }
};

// What a menu item or button would show for a command.
class CCheckRecorder : public CCmdUI {
public:
    int nCheck = -1;
    void SetCheck(int nCheckState) override { nCheck = nCheckState; }
};

TYPED_TEST(OleFramesTest, BarsToggleAndTheFrameClosesAsTheSingleDocumentFrame) {
    this->Make();
    TypeParam* pFrame = this->pIP;
    CSPToolBar* pBar = new CSPToolBar;
    ASSERT_TRUE(pBar->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    pBar->InsertButtonCopy(CSPToolbarButton(0x7503, -1, _T("Own")));
    pFrame->AddControlBar(pBar);

    // The toolbar command hides and shows the bar through the dock manager.
    CCheckRecorder cmdUI;
    cmdUI.m_nID = ID_VIEW_TOOLBAR;
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &cmdUI, NULL));
    EXPECT_EQ(1, cmdUI.nCheck);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(pBar->GetStyle() & WS_VISIBLE);
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &cmdUI, NULL));
    EXPECT_EQ(0, cmdUI.nCheck);
    pFrame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(pBar->GetStyle() & WS_VISIBLE);
    // without a status bar the command goes on to the framework
    EXPECT_EQ(NULL, pFrame->GetControlBar(ID_VIEW_STATUS_BAR));

    // Closing saves the state once.
    CSaveCountingWorkspace ws;
    ws.SetRegistryBase(_T("OleFramesTest"));
    const HWND hwnd = pFrame->GetSafeHwnd();
    pFrame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ(1, ws.nSaves);
    if (!::IsWindow(hwnd)) this->pIP = NULL;  // the frame deleted itself
    DeleteRegTree(ws.GetRegSectionPath());
}

// A floating toolbar of an in-place frame: it goes with the application's
// deactivation and comes back with its activation, and the toolbar command
// finds it in its floating frame.
TEST(InPlaceFrames, AFloatingBarFollowsTheApplicationAndTheToolbarCommand) {
    for (CFrameWnd* pNew : {(CFrameWnd*)new CSPOleIPFrameWnd, (CFrameWnd*)new CSPOleDocIPFrameWnd}) {
        ASSERT_TRUE(pNew->LoadFrame(IDR_TESTMDI, WS_OVERLAPPEDWINDOW));
        CSPOleIPFrameWnd* pIP = DYNAMIC_DOWNCAST(CSPOleIPFrameWnd, pNew);
        CSPOleDocIPFrameWnd* pDocIP = DYNAMIC_DOWNCAST(CSPOleDocIPFrameWnd, pNew);
        pNew->ShowWindow(SW_SHOWNOACTIVATE);
        CSPToolBar bar;
        ASSERT_TRUE(bar.Create(pNew, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
        bar.InsertButtonCopy(CSPToolbarButton(0x7504, -1, _T("Float")));
        bar.SetSPBarStyle(SPCBRS_FLOAT | SPCBRS_RESIZE);
        bar.EnableDocking(CBRS_ALIGN_ANY);
        if (pIP != NULL) {
            ASSERT_TRUE(pIP->EnableDocking(CBRS_ALIGN_ANY));
            pIP->DockControlBar(&bar);
        } else {
            ASSERT_TRUE(pDocIP->EnableDocking(CBRS_ALIGN_ANY));
            pDocIP->DockControlBar(&bar);
        }
        ASSERT_TRUE(bar.FloatControlBar(CRect(300, 300, 420, 340), SP_DM_RECT, true));
        PumpPending();
        CWnd* pMiniFrame = bar.GetParentMiniFrameWnd();
        ASSERT_TRUE(pMiniFrame != NULL);
        EXPECT_TRUE(pMiniFrame->IsWindowVisible());

        pNew->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
        EXPECT_FALSE(pMiniFrame->IsWindowVisible());
        pNew->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
        EXPECT_TRUE(pMiniFrame->IsWindowVisible());

        pNew->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
        PumpPending();
        EXPECT_FALSE(bar.IsWindowVisible());
        pNew->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
        PumpPending();
        EXPECT_TRUE(bar.IsWindowVisible());
        pNew->DestroyWindow();
        PumpPending();
    }
}

TEST(InPlaceFrames, KeepTheirAcceleratorResourceAndTheWrapperIsCreatable) {
    for (CFrameWnd* pFrame : {(CFrameWnd*)new CSPOleIPFrameWnd, (CFrameWnd*)new CSPOleDocIPFrameWnd}) {
        ASSERT_TRUE(pFrame->LoadFrame(IDR_TESTMDI, WS_OVERLAPPEDWINDOW));
        // the keyboard manager's reset finds the table the frame came with
        EXPECT_EQ((UINT)IDR_TESTMDI, SPClientHooks::GetDefaultAccelResId(pFrame));
        pFrame->DestroyWindow();
    }
    CObject* pObject = CRuntimeClass::CreateObject("CSPOleCntrFrameWnd");
    ASSERT_TRUE(pObject != NULL);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CSPOleCntrFrameWnd)));
    delete pObject;
}

}  // namespace

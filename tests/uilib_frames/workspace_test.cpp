// The workspace: the version stamp, the load and save passes over an empty,
// a cleaned and a damaged registry, the window placement and how a frame
// fits it to the screen, and the user toolbars of a frame.
#include "afxwin.h"
#include <gtest/gtest.h>

#include <vector>

#include "MessageBoxRecorder.h"
#include "MessagePump.h"
#include "RealInput.h"
#include "SPCommandManager.h"
#include "SPFrameWnd.h"
#include "SPMouseManager.h"
#include "SPMDIFrameWnd.h"
#include "SPRegistry.h"
#include "SPToolBar.h"
#include "SPToolbarButton.h"
#include "SPToolbarState.h"
#include "SPWorkspace.h"
#include "TestRegistry.h"
#include "frames_test_ids.h"

namespace {

// Each test gets a fresh workspace rooted at the "WorkspaceTest" base. Its registry section is
// deleted before and after the test, so no saved state carries over. The shared tooltip option is
// reset to TRUE at both ends because several tests change it. The frame is made only on demand
// through MakeFrame, since some tests need none or build their own.
struct WorkspaceFixture : ::testing::Test {
    // The workspace under test; the first test checks that it is the instance
    // CSPWorkspace::GetInstance returns.
    CSPWorkspace ws;
    CSPFrameWnd* pFrame = NULL;
    // Read once in SetUp after the base is set, so TearDown deletes the same tree that the test
    // wrote to.
    CString strPath;

    void SetUp() override {
        // The base must be set before GetRegSectionPath is read, since the path ends in this base
        // followed by a backslash.
        ws.SetRegistryBase(_T("WorkspaceTest"));
        strPath = ws.GetRegSectionPath();
        // Clears anything a previous run left, so each test starts as a first start would.
        DeleteRegTree(strPath);
        CSPToolbarSharedState::m_bShowTooltips = TRUE;
    }
    // ASSERT_TRUE inside this void helper returns only from the helper. A failed Create leaves
    // pFrame set but windowless, and TearDown's GetSafeHwnd check allows for that.
    void MakeFrame() {
        pFrame = new CSPFrameWnd;
        ASSERT_TRUE(pFrame->Create(NULL, _T("workspace test"), WS_OVERLAPPEDWINDOW, CRect(30, 30, 530, 430)));
    }
    void TearDown() override {
        // Tests that destroy the frame themselves either set pFrame to NULL or leave it without a
        // window; both cases skip the destroy.
        if (pFrame != NULL && pFrame->GetSafeHwnd() != NULL) pFrame->DestroyWindow();
        DeleteRegTree(strPath);
        CSPToolbarSharedState::m_bShowTooltips = TRUE;
    }
    // Path of a sub-section under the workspace's section, for example
    // Sub(_T("SControlBarVersion")) for the version stamp.
    CString Sub(LPCTSTR sub) { return ws.GetRegSectionPath(sub); }
};

TEST_F(WorkspaceFixture, TheSingletonAndTheSectionPath) {
    EXPECT_EQ(&ws, CSPWorkspace::GetInstance());
    EXPECT_EQ(_T("SOFTWARE\\TomewiseTests\\UilibFramesTests\\WorkspaceTest\\"), strPath);
    // A sub-section path appends its name and another backslash to the section path.
    EXPECT_EQ(strPath + _T("Sub\\"), ws.GetRegSectionPath(_T("Sub")));
    // A second init with another base leaves the existing instance and its base as they were, as
    // the next two checks show.
    SPInitWorkspace(_T("Other"));  // one exists: nothing happens
    EXPECT_EQ(&ws, CSPWorkspace::GetInstance());
    EXPECT_EQ(_T("WorkspaceTest"), CString(ws.GetRegistryBase()));
}

TEST_F(WorkspaceFixture, AFirstStartLoadsNothingAndEndsWithVersion63) {
    MakeFrame();
    // -1 means no version has been read or set yet.
    EXPECT_EQ(-1, ws.GetDataVersionMajor());
    // Loading from an empty section still succeeds, and it sets the version to the current 6.3
    // while options keep their defaults.
    EXPECT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
    EXPECT_EQ(6, ws.GetDataVersionMajor());
    EXPECT_EQ(3, ws.GetDataVersionMinor());
    EXPECT_TRUE(CSPToolbarSharedState::m_bShowTooltips);
    EXPECT_FALSE(RegKeyExists(Sub(_T("SControlBarVersion"))));  // loading writes no stamp

    // Only a save writes the stamp, as DWORD values Major and Minor under the SControlBarVersion
    // sub-key.
    EXPECT_TRUE(ws.SaveState(NULL, &pFrame->m_Impl));
    EXPECT_EQ(6, ReadRegDword(Sub(_T("SControlBarVersion")), "Major"));
    EXPECT_EQ(3, ReadRegDword(Sub(_T("SControlBarVersion")), "Minor"));
}

TEST_F(WorkspaceFixture, SavingDisabledWritesNothing) {
    MakeFrame();
    // With saving disabled, SaveState returns FALSE and does not even create the section key. The
    // setting is turned back on before the test ends.
    ws.EnableSaveState(FALSE);
    EXPECT_FALSE(ws.SaveState(NULL, &pFrame->m_Impl));
    EXPECT_FALSE(RegKeyExists(strPath));
    ws.EnableSaveState(TRUE);
}

// A registry that refuses every write.
class CReadOnlyRegistry : public CSPRegistry {
    // Dynamic creation lets the class be handed to SPSetRegistryClass as a runtime class and
    // created from it.
    DECLARE_DYNCREATE(CReadOnlyRegistry)
public:
    // The base flags are passed as they stand. Only CreateKey is overridden, to fail, and that
    // alone makes a save fail.
    CReadOnlyRegistry() : CSPRegistry(FALSE, TRUE) {}
    BOOL CreateKey(LPCTSTR) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CReadOnlyRegistry, CSPRegistry)

TEST_F(WorkspaceFixture, ARegistryRefusingWritesFailsTheSaveAndDamagesNothing) {
    MakeFrame();
    CSPToolbarSharedState::m_bShowTooltips = FALSE;
    // A real save with tooltips off comes first, so there is stored state the failing save could
    // damage.
    ASSERT_TRUE(ws.SaveState(NULL, &pFrame->m_Impl));
    CSPToolbarSharedState::m_bShowTooltips = TRUE;
    // From here on, registry objects are of the read-only class until the NULL call restores the
    // default class.
    ASSERT_TRUE(SPSetRegistryClass(RUNTIME_CLASS(CReadOnlyRegistry)));
    EXPECT_FALSE(ws.SaveState(NULL, &pFrame->m_Impl));
    // The default class is restored before loading, so the check reads through the normal class.
    ASSERT_TRUE(SPSetRegistryClass(NULL));
    ASSERT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
    EXPECT_FALSE(CSPToolbarSharedState::m_bShowTooltips);  // the stored options are intact
}

TEST_F(WorkspaceFixture, CleanStateThenLoadStateActsAsAFirstStart) {
    MakeFrame();
    CSPToolbarSharedState::m_bShowTooltips = FALSE;
    ASSERT_TRUE(ws.SaveState(NULL, &pFrame->m_Impl));
    CSPToolbarSharedState::m_bShowTooltips = TRUE;
    // Without cleaning, the saved option comes back.
    ASSERT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
    EXPECT_FALSE(CSPToolbarSharedState::m_bShowTooltips);

    CSPToolbarSharedState::m_bShowTooltips = TRUE;
    // CleanState removes the whole section, so the following load finds nothing and leaves the
    // option at the TRUE set just before.
    EXPECT_TRUE(ws.CleanState());
    EXPECT_FALSE(RegKeyExists(strPath));
    ASSERT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
    EXPECT_TRUE(CSPToolbarSharedState::m_bShowTooltips);
    EXPECT_EQ(6, ws.GetDataVersionMajor());
}

TEST_F(WorkspaceFixture, DamagedValuesKeepTheirDefaultsAndTheRestLoads) {
    MakeFrame();
    ASSERT_TRUE(ws.SaveState(NULL, &pFrame->m_Impl));
    // Stores a placement so that a real MainWindowRect exists to damage.
    ASSERT_TRUE(ws.StoreWindowPlacement(CRect(10, 20, 310, 220), 0, SW_SHOWNORMAL));
    // The version as a string, the rectangle cut short.
    ASSERT_TRUE(WriteRegRaw(Sub(_T("SControlBarVersion")), "Major", REG_SZ, "6", 2));
    // Three bytes are written where a whole rectangle is expected.
    ASSERT_TRUE(WriteRegRaw(Sub(_T("WindowPlacement")), "MainWindowRect", std::vector<BYTE>{1, 2, 3}));
    // The load still succeeds even though Major now holds a string rather than a DWORD. The
    // version ends up 6, which the default would give as well.
    EXPECT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
    EXPECT_EQ(6, ws.GetDataVersionMajor());
    // Sentinel values: a failing LoadWindowPlacement must leave the caller's rectangle and show
    // state untouched.
    CRect rect(1, 1, 2, 2);
    int nFlags = 7, nShow = 7;
    EXPECT_FALSE(ws.LoadWindowPlacement(rect, nFlags, nShow));
    EXPECT_EQ(CRect(1, 1, 2, 2), rect);
    EXPECT_EQ(7, nShow);
}

TEST_F(WorkspaceFixture, TypedValuesDirectlyAndInSubSections) {
    // A missing value returns the caller's default, both at the top level and in a sub-section.
    EXPECT_EQ(42, ws.GetInt(_T("Missing"), 42));
    EXPECT_EQ(_T("dflt"), ws.GetSectionString(_T("Sub"), _T("Missing"), _T("dflt")));
    ASSERT_TRUE(ws.WriteInt(_T("Count"), 5));
    ASSERT_TRUE(ws.WriteSectionString(_T("Sub"), _T("Name"), _T("value")));
    BYTE data[] = {9, 8, 7};
    ASSERT_TRUE(ws.WriteSectionBinary(_T("Sub"), _T("Blob"), data, sizeof(data)));
    EXPECT_EQ(5, ws.GetInt(_T("Count")));
    EXPECT_EQ(_T("value"), ws.GetSectionString(_T("Sub"), _T("Name")));
    LPBYTE pData = NULL;
    UINT nBytes = 0;
    // GetSectionBinary allocates the buffer it returns, and the caller frees it with delete[]
    // below.
    ASSERT_TRUE(ws.GetSectionBinary(_T("Sub"), _T("Blob"), &pData, &nBytes));
    EXPECT_EQ(3u, nBytes);
    EXPECT_EQ(7, pData[2]);
    delete[] pData;
    // A value of another type reads as missing.
    EXPECT_EQ(-3, ws.GetSectionInt(_T("Sub"), _T("Name"), -3));
}

TEST_F(WorkspaceFixture, AStoredPlacementIsFittedToTheWorkArea) {
    CRect rectWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
    // bMoved says whether PreCreateWindow takes the stored rectangle. When it is false, the
    // CREATESTRUCT must keep 11,12 and 200x150. ptExpected is the top-left the frame lands on, and
    // the stored size is always kept. For "strip overlap", the stored rectangle sticks 350 pixels
    // out left of the work area. It is moved so its left is rectWork.left, with the same top and
    // its 400x300 size kept.
    struct Case {
        const char* name;
        CRect rectStored;
        int nStoredShow;
        int nCallerShow;
        bool bMoved;
        CPoint ptExpected;
        int nShowExpected;
    } cases[] = {
        {"inside", CRect(100, 80, 500, 380), SW_SHOWNORMAL, SW_SHOWNORMAL, true, CPoint(100, 80), SW_SHOWNORMAL},
        {"minimised comes back normal", CRect(100, 80, 500, 380), SW_SHOWMINIMIZED, SW_SHOWNORMAL, true,
         CPoint(100, 80), SW_SHOWNORMAL},
        {"maximised stays", CRect(100, 80, 500, 380), SW_SHOWMAXIMIZED, SW_SHOWNORMAL, true, CPoint(100, 80),
         SW_SHOWMAXIMIZED},
        {"caller's minimise wins", CRect(100, 80, 500, 380), SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE, true,
         CPoint(100, 80), SW_SHOWMINNOACTIVE},
        {"strip overlap", CRect(rectWork.left - 350, rectWork.top + 50, rectWork.left + 50, rectWork.top + 350),
         SW_SHOWNORMAL, SW_SHOWNORMAL, true, CPoint(rectWork.left, rectWork.top + 50), SW_SHOWNORMAL},
        {"monitor gone", CRect(-30000, -30000, -29600, -29700), SW_SHOWNORMAL, SW_SHOWNORMAL, false, CPoint(),
         SW_SHOWNORMAL},
        {"zero size", CRect(100, 80, 100, 80), SW_SHOWNORMAL, SW_SHOWNORMAL, false, CPoint(), SW_SHOWNORMAL},
    };
    MakeFrame();
    // PreCreateWindow writes the show command into the application's m_nCmdShow, so the old value
    // is saved here and restored after the loop.
    CWinApp* pApp = AfxGetApp();
    const int nOldShow = pApp->m_nCmdShow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ws.StoreWindowPlacement(c.rectStored, 0, c.nStoredShow));
        pApp->m_nCmdShow = c.nCallerShow;
        CREATESTRUCT cs = {};
        cs.hInstance = AfxGetInstanceHandle();
        // The position and size the frame would get if no stored placement applied.
        cs.x = 11, cs.y = 12, cs.cx = 200, cs.cy = 150;
        pFrame->m_Impl.PreCreateWindow(cs);
        if (c.bMoved) {
            EXPECT_EQ(c.ptExpected, CPoint(cs.x, cs.y));
            EXPECT_EQ(c.rectStored.Size(), CSize(cs.cx, cs.cy));
        } else {
            EXPECT_EQ(CRect(11, 12, 211, 162), CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy));
        }
        EXPECT_EQ(c.nShowExpected, pApp->m_nCmdShow);
    }
    pApp->m_nCmdShow = nOldShow;
}

TEST_F(WorkspaceFixture, ClosingTheFrameStoresItsPlacementAndState) {
    MakeFrame();
    pFrame->ShowWindow(SW_SHOWMINIMIZED);
    pFrame->SendMessage(WM_CLOSE);  // destroys the frame
    pFrame = NULL;
    EXPECT_EQ(6, ReadRegDword(Sub(_T("SControlBarVersion")), "Major"));
    CRect rect;
    int nFlags = 0, nShow = 0;
    ASSERT_TRUE(ws.LoadWindowPlacement(rect, nFlags, nShow));
    EXPECT_EQ(SW_SHOWNORMAL, nShow);  // a minimised window is stored as normal
    // 500x400 comes from MakeFrame's CRect(30, 30, 530, 430); the normal rectangle is what gets
    // stored for a minimised window.
    EXPECT_EQ(CSize(500, 400), rect.Size());
}

TEST_F(WorkspaceFixture, UserToolbarsHaveALimitAndReuseFreedIds) {
    MakeFrame();
    CSPFrameImpl& impl = pFrame->m_Impl;
    {
        // Never enabled: no free id, and loading creates nothing.
        MessageBoxRecorder rec;
        // No id range has been given yet, so no toolbar can be made. The recorder takes any
        // message box in place of showing it.
        EXPECT_EQ(NULL, impl.CreateNewToolbar(_T("none")));
        impl.LoadUserToolbars();
        EXPECT_TRUE(impl.GetUserToolbars().IsEmpty());
    }
    const UINT uiFirst = 0xE900, uiLast = 0xE904;
    // The inclusive range 0xE900 to 0xE904 allows five toolbars, and each new one takes the next
    // id in order.
    impl.InitUserToolbars(NULL, uiFirst, uiLast);
    CSPToolBar* bars[5];
    for (int i = 0; i < 5; i++) {
        bars[i] = impl.CreateNewToolbar(_T("mine"));
        ASSERT_NE(nullptr, bars[i]);
        EXPECT_EQ((int)(uiFirst + i), bars[i]->GetDlgCtrlID());
        EXPECT_TRUE(impl.IsUserBarID(bars[i]));
    }
    {
        MessageBoxRecorder rec;
        // A sixth toolbar is refused, and the limit is reported in one message box.
        EXPECT_EQ(NULL, impl.CreateNewToolbar(_T("sixth")));
        ASSERT_EQ(1u, rec.texts.size());
        EXPECT_EQ("You can't create more than 5 user-defined toolbars!", rec.texts[0]);
    }
    // Deleting the second toolbar frees 0xE901. The next new toolbar reuses that id instead of
    // going past the range.
    EXPECT_TRUE(impl.DeleteToolbar(bars[1]));
    EXPECT_FALSE(impl.DeleteToolbar(bars[1]));  // no longer in the list
    CSPToolBar* pNew = impl.CreateNewToolbar(_T("again"));
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ((int)(uiFirst + 1), pNew->GetDlgCtrlID());
    CString strName;
    pNew->GetWindowText(strName);
    EXPECT_EQ(_T("again"), strName);

    // The toolbar menu lists the user toolbars by name and drops the rest.
    CMenu menu;
    menu.CreatePopupMenu();
    // Seven items with ids 0x8000 through 0x8006.
    for (UINT id = 0x8000; id < 0x8007; id++) menu.AppendMenu(MF_STRING, id, _T("x"));
    // The items with ids 0x8000 to 0x8005 give way to one item per user toolbar, while 0x8006 lies
    // outside the range and stays: 5 + 1 = 6.
    impl.SetupToolbarMenu(menu, 0x8000, 0x8005);
    EXPECT_EQ(6u, menu.GetMenuItemCount());  // 5 toolbars + the item outside the range
    // Position 4 is the last toolbar entry, and it is "again" even though its id is second. The
    // menu therefore follows list order, where the re-created toolbar sits at the end.
    menu.GetMenuString(4, strName, MF_BYPOSITION);
    EXPECT_EQ(_T("again"), strName);
}

TEST_F(WorkspaceFixture, SavedUserToolbarsComeBackInANewFrame) {
    MakeFrame();
    pFrame->m_Impl.InitUserToolbars(NULL, 0xE900, 0xE904);
    ASSERT_NE(nullptr, pFrame->m_Impl.CreateNewToolbar(_T("one")));
    ASSERT_NE(nullptr, pFrame->m_Impl.CreateNewToolbar(_T("two")));
    ASSERT_TRUE(ws.SaveState(NULL, &pFrame->m_Impl));
    pFrame->DestroyWindow();

    MakeFrame();
    // The new frame is given the same id range before the saved toolbars are loaded into it.
    pFrame->m_Impl.InitUserToolbars(NULL, 0xE900, 0xE904);
    ASSERT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
    ASSERT_EQ(2, pFrame->m_Impl.GetUserToolbars().GetCount());
    // Index 1 is the second saved toolbar, which got 0xE901 when it was created.
    EXPECT_EQ(0xE901, pFrame->m_Impl.GetUserToolbarByIndex(1)->GetDlgCtrlID());
}

// Toolbars torn off popup menus: each its own sub-key, the stale ones of a
// longer list deleted, and one stored as another class stopping the load.
TEST_F(WorkspaceFixture, TearOffBarsKeepOneSubKeyEachAndRefuseAForeignClass) {
    MakeFrame();
    CSPFrameImpl& impl = pFrame->m_Impl;
    // A failed ASSERT_TRUE here returns only from the lambda. Each bar is created with new and
    // handed to the frame's tear-off list.
    auto addBar = [&](UINT nID, LPCTSTR lpszName) {
        CSPToolBar* pBar = new CSPToolBar;
        ASSERT_TRUE(pBar->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID));
        pBar->SetWindowText(lpszName);
        impl.AddTearOffBar(pBar);
    };
    addBar(0xF100, _T("Tools"));
    addBar(0xF101, _T("Table"));
    addBar(0xF102, _T("Format"));
    const CString strKey = CSPFrameImpl::GetTearOffBarsKey();
    // Each bar is written under its own key, the tear-off key plus -0, -1 and -2 in list order.
    impl.SaveTearOffBars(FALSE);
    for (LPCTSTR lpszSub : {_T("-0"), _T("-1"), _T("-2")}) EXPECT_TRUE(RegKeyExists((LPCSTR)(strKey + lpszSub)));
    // Key -1 holds the second bar added, 0xF101 named "Table".
    EXPECT_EQ(0xF101, ReadRegDword((LPCSTR)(strKey + _T("-1")), "ID"));
    EXPECT_EQ("Table", ReadRegString((LPCSTR)(strKey + _T("-1")), "Name"));

    // One bar fewer: the third sub-key goes, and a load finds two.
    CSPBaseControlBar* pLast = impl.FindTearOffBar(0xF102);
    ASSERT_TRUE(pLast != NULL);
    // The bar leaves the list before it is destroyed and deleted, so the list never holds a
    // pointer to a deleted bar.
    impl.RemoveTearOffBar(pLast);
    pLast->DestroyWindow();
    delete pLast;
    // Saving two bars deletes the now-stale -2 key.
    impl.SaveTearOffBars(FALSE);
    EXPECT_TRUE(RegKeyExists((LPCSTR)(strKey + _T("-1"))));
    EXPECT_FALSE(RegKeyExists((LPCSTR)(strKey + _T("-2"))));
    impl.LoadTearOffBars();
    ASSERT_EQ(2, impl.GetTearOffBars().GetCount());
    CString strName;
    impl.FindTearOffBar(0xF101)->GetWindowText(strName);
    EXPECT_EQ(_T("Table"), strName);

    // The second stored as a button, not a bar: the first comes back, the
    // load stops there, and no stray object is made.
    {
        CSPRegistryPtr reg;
        CSPRegistry* pReg = reg.Create(FALSE, FALSE);
        ASSERT_TRUE(pReg != NULL && pReg->CreateKey(strKey + _T("-1")));
        CSPToolbarButton button(0x7301, -1, _T("x"));
        // A toolbar button object is written as the State of key -1, where the second bar's state
        // was stored.
        ASSERT_TRUE(pReg->Write(_T("State"), (CObject*)&button));
    }
    // Key -0 loads. Key -1 holds the wrong class, so the load stops there and the list ends with
    // only 0xF100.
    impl.LoadTearOffBars();
    ASSERT_EQ(1, impl.GetTearOffBars().GetCount());
    EXPECT_TRUE(impl.FindTearOffBar(0xF100) != NULL);
}

// --- closing -------------------------------------------------------------------------

// A workspace that counts its save passes.
class CCountingWorkspace : public CSPWorkspace {
public:
    int nSaves = 0;
    // Counts each save pass through the hook that runs before the state is saved.
    void OnBeforeSaveState() override { nSaves++; }
};

// Frames that, like an application busy with a conversion, may put their
// close off.
BOOL g_bDeferClose = FALSE;
class CDeferringSdiFrame : public CSPFrameWnd {
protected:
    afx_msg void OnClose() {
        // Returning without calling the base drops the close, so the window stays and nothing is
        // saved.
        if (g_bDeferClose) return;
        CSPFrameWnd::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDeferringSdiFrame, CSPFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

class CDeferringMdiFrame : public CSPMDIFrameWnd {
protected:
    afx_msg void OnClose() {
        if (g_bDeferClose) return;
        CSPMDIFrameWnd::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDeferringMdiFrame, CSPMDIFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// Alt+F4 from the keyboard to the frame, redone while a busy display lost
// it; TRUE once the frame has taken a close.
template <class Condition>
bool AltF4(CFrameWnd* pFrame, Condition closed) {
    // Each try brings the frame forward and gives it focus first, because the keys go to whichever
    // window has focus.
    for (int nTry = 0; nTry < 5; nTry++) {
        pFrame->SetForegroundWindow();
        pFrame->SetFocus();
        PumpPending();
        TypeKeys({VK_MENU, VK_F4});
        // Waits up to two seconds for the caller's condition; the single-document test uses the
        // window being gone.
        if (WaitUntil(closed, 2000)) return true;
    }
    return false;
}

TEST(WorkspaceClose, TheStateIsSavedOnceAndNotWhileTheCloseIsDeferred) {
    CCountingWorkspace ws;
    // Its own base, whose section is deleted at the end of the test.
    ws.SetRegistryBase(_T("WorkspaceCloseTest"));
    struct Case {
        const char* name;
        bool bMdi;
        bool bDefer;
        bool bKeyboard;  // Alt+F4 rather than a WM_CLOSE sent by a program
        int nSaves;
    } cases[] = {
        {"single document", false, false, false, 1},
        {"multiple documents", true, false, false, 1},
        {"multiple documents, Alt+F4", true, false, true, 1},
        {"single document, close deferred", false, true, false, 0},
        {"multiple documents, close deferred", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.nSaves = 0;
        CFrameWnd* pFrame = NULL;
        if (c.bMdi) {
            CDeferringMdiFrame* pMdi = new CDeferringMdiFrame;
            ASSERT_TRUE(pMdi->LoadFrame(IDR_TESTMDI, WS_OVERLAPPEDWINDOW));
            pFrame = pMdi;
        } else {
            CDeferringSdiFrame* pSdi = new CDeferringSdiFrame;
            ASSERT_TRUE(pSdi->Create(NULL, _T("close test"), WS_OVERLAPPEDWINDOW, CRect(30, 30, 430, 330)));
            pFrame = pSdi;
        }
        // The handle is kept because the frame object itself is gone once the window is destroyed.
        const HWND hwnd = pFrame->GetSafeHwnd();
        pFrame->ShowWindow(SW_SHOWNORMAL);
        g_bDeferClose = c.bDefer;
        if (c.bKeyboard)
            EXPECT_TRUE(AltF4(pFrame, [&] { return !::IsWindow(hwnd); }));
        else
            pFrame->SendMessage(WM_CLOSE);
        PumpPending();
        EXPECT_EQ(c.nSaves, ws.nSaves);
        // A deferred close leaves the window alive, and in that case the save count must be 0.
        EXPECT_EQ(c.bDefer, ::IsWindow(hwnd) != FALSE);
        g_bDeferClose = FALSE;
        if (::IsWindow(hwnd)) {
            // the deferred close, once the application lets it happen
            ::SendMessage(hwnd, WM_CLOSE, 0, 0);
            EXPECT_FALSE(::IsWindow(hwnd));
            EXPECT_EQ(1, ws.nSaves);
        }
    }
    DeleteRegTree(ws.GetRegSectionPath());
}

// --- smart update and the views' double click ---------------------------------------------

// A toolbar saved with its button's image at 7, then the resources give the
// command image 3 again: with smart update the loaded toolbar leaves the
// resource's image to the command manager, without it the saved one wins.
TEST(WorkspaceSmartUpdate, SavedToolbarsLeaveTheResourceImagesAlone) {
    const UINT uiCmd = 0x7310;
    for (BOOL bSmart : {TRUE, FALSE}) {
        SCOPED_TRACE(bSmart ? "smart update" : "no smart update");
        // The constructor's flag turns smart update on or off.
        CSPWorkspace ws(bSmart);
        ws.SetRegistryBase(_T("WorkspaceSmartTest"));
        DeleteRegTree(ws.GetRegSectionPath());
        CSPFrameWnd* pFrame = new CSPFrameWnd;
        ASSERT_TRUE(pFrame->Create(NULL, _T("smart update"), WS_OVERLAPPEDWINDOW, CRect(30, 30, 430, 330)));
        CSPToolBar* pBar = new CSPToolBar;
        ASSERT_TRUE(pBar->Create(pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
        pBar->InsertButtonCopy(CSPToolbarButton(uiCmd, 7, _T("Find")));
        ASSERT_TRUE(ws.SaveState(NULL, &pFrame->m_Impl));

        // The command manager now gives the command image 3, as if the resources had changed since
        // the save, which stored 7.
        SPGetCommandManager()->SetCmdImage(uiCmd, 3, FALSE);
        ASSERT_TRUE(ws.LoadState(NULL, &pFrame->m_Impl));
        EXPECT_EQ(bSmart ? 3 : 7, SPGetCommandManager()->GetCmdImage(uiCmd, FALSE));
        EXPECT_TRUE(CSPToolbarButton::m_bUpdateImages);  // on again after the load

        pFrame->DestroyWindow();
        // The bar, made with new, is deleted only after the frame's window is gone.
        delete pBar;
        DeleteRegTree(ws.GetRegSectionPath());
    }
}

TEST_F(WorkspaceFixture, ADoubleClickOnAViewRunsItsCommand) {
    MakeFrame();
    // The mouse manager must exist before views are added; view 5 gets ID_APP_ABOUT for its double
    // click.
    ASSERT_TRUE(ws.InitMouseManager());
    ASSERT_TRUE(g_pMouseManager->AddView(5, _T("Pages")));
    g_pMouseManager->SetCommandForDblClick(5, ID_APP_ABOUT);
    CWnd view;
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), _T("view"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50),
                              pFrame, AFX_IDW_PANE_FIRST));
    // The command reaches the view's frame; a view without a command beeps.
    int nAbout = 0;
    HHOOK hHook = NULL;
    // Static, so the capture-less lambda, which is converted to a hook procedure, can reach both
    // the counter and the hook handle.
    static int* s_pAbout;
    s_pAbout = &nAbout;
    static HHOOK s_hHook;
    // A call-window-procedure hook on this thread sees each sent message and counts WM_COMMAND
    // carrying ID_APP_ABOUT.
    hHook = ::SetWindowsHookEx(
        WH_CALLWNDPROC,
        [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const CWPSTRUCT* p = (const CWPSTRUCT*)lParam;
            if (nCode == HC_ACTION && p->message == WM_COMMAND && LOWORD(p->wParam) == ID_APP_ABOUT) (*s_pAbout)++;
            return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
        },
        NULL, ::GetCurrentThreadId());
    s_hHook = hHook;
    // View 5 has a command, so the call returns TRUE and the command is sent once.
    EXPECT_TRUE(ws.OnViewDoubleClick(&view, 5));
    EXPECT_EQ(1, nAbout);
    // View 6 has no command, so the call returns FALSE and no command is sent.
    EXPECT_FALSE(ws.OnViewDoubleClick(&view, 6));
    EXPECT_EQ(1, nAbout);
    ::UnhookWindowsHookEx(hHook);
    view.DestroyWindow();
}

namespace {
// A view as an application writes it: its double click goes to the
// workspace with the view's id.
class CDoubleClickView : public CWnd {
public:
    CSPWorkspace* pWorkspace = NULL;
    int iViewId = 0;

protected:
    // Forwards every double click with the view's id, so pWorkspace must be set before the window
    // can receive one.
    afx_msg void OnLButtonDblClk(UINT, CPoint) { pWorkspace->OnViewDoubleClick(this, iViewId); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDoubleClickView, CWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

// A frame that counts the commands it is sent.
class CCommandCountingFrame : public CSPFrameWnd {
public:
    std::vector<UINT> commands;
    // Records each command's id and reports it as handled, so no command runs further.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};
}  // namespace

// The user double-clicks a view with the pointer: the command the mouse
// manager holds for the view reaches the view's frame, once.
TEST_F(WorkspaceFixture, ARealDoubleClickOnAViewRunsItsCommand) {
    CCommandCountingFrame* pCounting = new CCommandCountingFrame;
    // Stored in the fixture so that TearDown destroys it.
    pFrame = pCounting;
    ASSERT_TRUE(pFrame->Create(NULL, _T("double click"), WS_OVERLAPPEDWINDOW, CRect(30, 30, 530, 430)));
    ASSERT_TRUE(ws.InitMouseManager());
    ASSERT_TRUE(g_pMouseManager->AddView(5, _T("Pages")));
    g_pMouseManager->SetCommandForDblClick(5, ID_APP_ABOUT);
    CDoubleClickView view;
    view.pWorkspace = &ws;
    view.iViewId = 5;
    // CS_DBLCLKS in the window class is needed for the window to receive WM_LBUTTONDBLCLK at all.
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), _T("view"), WS_CHILD | WS_VISIBLE,
                              CRect(10, 10, 210, 160), pFrame, AFX_IDW_PANE_FIRST));
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->UpdateWindow();
    CRect rectView;
    view.GetWindowRect(rectView);
    const CPoint pt = rectView.CenterPoint();
    // Retries while no command has arrived, in case the foreground or the input was lost.
    for (int nTry = 0; nTry < 5 && pCounting->commands.empty(); nTry++) {
        pFrame->SetForegroundWindow();
        DoubleClickAt(pt);
        PumpUntil([&] { return !pCounting->commands.empty(); }, 2000);
    }
    // Pumps any messages left over, so a second command would show up in the check below.
    PumpPending();
    EXPECT_EQ(std::vector<UINT>{ID_APP_ABOUT}, pCounting->commands);
    view.DestroyWindow();
}

// A docking layout damaged in the registry is not applied, and the frame
// says so; a sound one is.
TEST_F(WorkspaceFixture, ADamagedDockingLayoutIsReportedAndNotApplied) {
    MakeFrame();
    CSPFrameImpl& impl = pFrame->m_Impl;
    // A sound layout is saved first; loading it and applying it both succeed.
    ASSERT_TRUE(impl.SaveDockState(strPath));
    // The same empty CDockState is passed both times, so SetDockState's different results follow
    // the last load, not this argument.
    CDockState state;
    EXPECT_TRUE(impl.LoadDockState(strPath));
    EXPECT_TRUE(impl.SetDockState(state));

    const CString strKey = impl.GetDockManager()->GetStateKey(strPath, 0);
    // The stored docking data is overwritten with bytes that do not form a valid layout.
    ASSERT_TRUE(WriteRegRaw(strKey, "DockingCBAndSliders", std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0x7F, 1}));
    EXPECT_FALSE(impl.LoadDockState(strPath));
    EXPECT_FALSE(impl.SetDockState(state));
    // The failure is reported without the frame being destroyed.
    EXPECT_TRUE(::IsWindow(pFrame->GetSafeHwnd()));
}

}  // namespace

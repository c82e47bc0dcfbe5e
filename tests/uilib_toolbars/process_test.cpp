// A customised toolbar layout saved in one process and loaded in another:
// a button Alt-dragged to another bar is there again, and a command the
// toolbar resource gained since shows up in the customised bar.
#include "ChildProcess.h"
#include "SPCustomizeButton.h"
#include "SPRegistry.h"
#include "SPWorkspace.h"
#include "TestRegistry.h"
#include "interact_support.h"

using namespace tbtest;

namespace {

const char* const kChildVariable = "TW_TOOLBARS_CHILD";
LPCTSTR const kProfile = _T("process");

bool IsChild() { return ::GetEnvironmentVariableA(kChildVariable, NULL, 0) != 0; }

// Runs this program again with only the child test; its exit code.
DWORD RunChild() { return RunThisProgramAsChild(kChildVariable, "ToolbarProcessChild.*"); }

LPCTSTR const kWorkspaceSection = _T("ToolbarsRestart");
const int kFloatingWidth = 61;

// The program's frame shown, and its main bar with a customise button
// docked at the top of it.
class WorkspaceRestart : public InteractTest {
protected:
    CSPToolBar* ShowFrameWithMainBar() {
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        CSPToolBar* pBar = NewBar(IDR_MAIN);
        EXPECT_TRUE(pBar->EnableCustomizeButton(TRUE, 5001, "Customize..."));
        pBar->SetWindowText(_T("Main"));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(pBar);
        return pBar;
    }
    static CString BarKey(CSPWorkspace& workspace) {
        CString key;
        key.Format("%sSToolBar-%d", (LPCTSTR)workspace.GetRegSectionPath(), AFX_IDW_TOOLBAR);
        return key;
    }
};

class WorkspaceRestartChild : public WorkspaceRestart {};

}  // namespace

TEST_F(InteractTest, AltDraggedButtonComesBackInANewProcess) {
    if (IsChild()) GTEST_SKIP();
    CSPToolBar::SetWorkspaceState(TRUE, 6, 3, TRUE);
    CScriptedDragBar* pMain = NewBar<CScriptedDragBar>(IDR_MAIN);
    CSPToolBar* pSecond = NewBar(IDR_SECOND, AFX_IDW_TOOLBAR + 1, 40);
    const CRect rectLast = pSecond->GetButton(pSecond->GetCount() - 1)->Rect();
    pMain->pTarget = pSecond;
    pMain->ptDrop = CPoint(rectLast.right - 2, rectLast.CenterPoint().y);

    CSPToolBar::s_bAltCustomization = TRUE;
    pMain->bAltDown = true;
    Send(pMain, WM_LBUTTONDOWN, Center(pMain, 3), MK_LBUTTON);  // Print
    Send(pMain, WM_LBUTTONUP, Center(pMain, 3));
    ASSERT_EQ(Ids(pSecond), (std::vector<UINT>{ID_FIRST, ID_SECOND, 113, ID_PRINT}));
    ASSERT_EQ(Ids(pMain), (std::vector<UINT>{ID_OPEN, ID_SAVE, 0, ID_NOSHORT}));

    ASSERT_TRUE(pMain->SaveState(ProfilePath(kProfile)));
    ASSERT_TRUE(pSecond->SaveState(ProfilePath(kProfile)));
    EXPECT_EQ(RunChild(), 0u);
}

class ToolbarProcessChild : public InteractTest {};

// Disabled in ordinary runs: the test above runs it in its child process.
TEST_F(ToolbarProcessChild, DISABLED_LoadsTheSavedBars) {
    ASSERT_TRUE(IsChild());
    CSPToolBar::SetWorkspaceState(TRUE, 6, 3, TRUE);
    // This release's main bar: Export added to the resource, No-short gone.
    CSPToolBar* pMain = NewBar(IDR_MAIN_CHANGED);
    CSPToolBar* pSecond = NewBar(IDR_SECOND, AFX_IDW_TOOLBAR + 1, 40);
    EXPECT_TRUE(pMain->LoadState(ProfilePath(kProfile)));
    EXPECT_TRUE(pSecond->LoadState(ProfilePath(kProfile)));
    EXPECT_EQ(Ids(pSecond), (std::vector<UINT>{ID_FIRST, ID_SECOND, 113, ID_PRINT}));
    EXPECT_EQ(Ids(pMain), (std::vector<UINT>{ID_OPEN, ID_SAVE, ID_EXPORT}));
    EXPECT_TRUE(pMain->IsResourceChanged());
    EXPECT_FALSE(pSecond->IsResourceChanged());
}

// A bar the user floated, narrowed and reset to its resource, saved by the
// program's workspace: the next start shows it floating at its width, with
// its customise button, and its original buttons were stored for a later
// release's resource to merge with.
TEST_F(WorkspaceRestart, AFloatingBarKeepsItsWidthAndItsCustomizeButtonAfterAReset) {
    if (IsChild()) GTEST_SKIP();
    CSPWorkspace workspace;
    workspace.SetRegistryBase(kWorkspaceSection);
    DeleteRegTree(workspace.GetRegSectionPath());
    CSPToolBar* pBar = ShowFrameWithMainBar();
    CRect rectFrame;
    frame->GetWindowRect(rectFrame);
    ASSERT_TRUE(pBar->FloatControlBar(
        CRect(rectFrame.left + 300, rectFrame.top + 120, rectFrame.left + 400, rectFrame.top + 150), SP_DM_RECT, true));
    ASSERT_TRUE(pBar->IsFloating());
    pBar->RemoveButton(0);
    ASSERT_TRUE(pBar->RestoreOriginalState());  // the Toolbars page's Reset
    ASSERT_TRUE(pBar->GetCustomizeButton() != NULL);
    pBar->SetMRUWidth(kFloatingWidth);
    ASSERT_TRUE(workspace.SaveState(NULL, &frame->m_Impl));

    CSPRegistry reg(FALSE, TRUE);
    ASSERT_TRUE(reg.Open(BarKey(workspace)));
    BYTE* pData = NULL;
    UINT nBytes = 0;
    ASSERT_TRUE(reg.Read(_T("Buttons"), &pData, &nBytes));
    // The value ends with the floating width the workspace's version carries.
    ASSERT_GE(nBytes, 4u);
    DWORD dwWidth = 0;
    memcpy(&dwWidth, pData + nBytes - 4, 4);
    delete[] pData;
    EXPECT_EQ(dwWidth, (DWORD)kFloatingWidth);
    CObList originals;
    EXPECT_TRUE(reg.Read(_T("OriginalItems"), originals, RUNTIME_CLASS(CSPToolbarButton)));
    EXPECT_EQ(originals.GetCount(), 6);
    while (!originals.IsEmpty()) delete originals.RemoveHead();

    EXPECT_EQ(RunThisProgramAsChild(kChildVariable, "WorkspaceRestartChild.*"), 0u);
    DeleteRegTree(workspace.GetRegSectionPath());
}

// Disabled in ordinary runs: the test above runs it in its child process.
TEST_F(WorkspaceRestartChild, DISABLED_LoadsTheFloatingBar) {
    ASSERT_TRUE(IsChild());
    CSPWorkspace workspace;
    workspace.SetRegistryBase(kWorkspaceSection);
    CSPToolBar* pBar = ShowFrameWithMainBar();
    ASSERT_TRUE(workspace.LoadState(NULL, &frame->m_Impl));
    EXPECT_TRUE(pBar->IsFloating());
    EXPECT_EQ(pBar->GetMRUWidth(), kFloatingWidth);
    ASSERT_TRUE(pBar->GetCustomizeButton() != NULL);
    EXPECT_EQ(pBar->GetButton(pBar->GetCount() - 1), pBar->GetCustomizeButton());
    std::vector<UINT> ids = Ids(pBar);
    ids.pop_back();
    EXPECT_EQ(ids, (std::vector<UINT>{ID_OPEN, ID_SAVE, 0, ID_PRINT, 0, ID_NOSHORT}));
}

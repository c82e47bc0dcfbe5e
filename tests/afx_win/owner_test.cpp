// Who owns a dialog and where it opens: modal dialogs, property sheets,
// modeless dialogs, message boxes and the file dialog are owned by the main
// window (or the dialog it has open) and open centred on their owner; the
// owner waits while a modal one is open, also for the real pointer.
#include "test_app.h"
#include "test_res.h"
#include "afxdlgs.h"
#include "DialogScript.h"
#include <gtest/gtest.h>

namespace {

// The main window: counts the clicks and activations it gets.
class CMainProbe : public CWnd {
public:
    int nButtonDown = 0, nActivated = 0;

protected:
    afx_msg void OnLButtonDown(UINT, CPoint) { nButtonDown++; }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
        if (nState != WA_INACTIVE) nActivated++;
        CWnd::OnActivate(nState, pWndOther, bMinimized);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMainProbe, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

// A shown main window of the application, away from the screen's corner.
class DialogOwner : public ::testing::Test {
protected:
    CMainProbe main;
    void SetUp() override {
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW)), _T("main"),
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 140, 720, 520, NULL, NULL));
        theTestApp.m_pMainWnd = &main;
        ::SetForegroundWindow(main.m_hWnd);
        PumpPending();
    }
    void TearDown() override {
        theTestApp.m_pMainWnd = NULL;
        if (main.m_hWnd != NULL) main.DestroyWindow();
    }
    static CPoint Centre(HWND hWnd) {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        return rc.CenterPoint();
    }
};

// A step runs before the modal loop has shown its dialog (it does so once
// idle): a step that needs the dialog on the screen shows it itself.
void ShowAsTheModalLoopDoes(HWND hDlg) {
    ::ShowWindow(hDlg, SW_SHOWNORMAL);
    ::UpdateWindow(hDlg);
    ::SetForegroundWindow(hDlg);
    PumpPending();
}

// What a step saw of the dialog it got.
struct Seen {
    HWND hWnd = NULL, hWndOwner = NULL;
    CPoint ptCentre;
    BOOL bOwnerEnabled = TRUE;
};

DialogScript::Step Record(Seen* pSeen, int nEnd = IDCANCEL) {
    return [pSeen, nEnd](HWND hDlg) {
        pSeen->hWnd = hDlg;
        pSeen->hWndOwner = ::GetWindow(hDlg, GW_OWNER);
        CRect rc;
        ::GetWindowRect(hDlg, &rc);
        pSeen->ptCentre = rc.CenterPoint();
        pSeen->bOwnerEnabled = ::IsWindowEnabled(pSeen->hWndOwner);
        ::SendMessage(hDlg, WM_COMMAND, nEnd, 0);
    };
}

#define EXPECT_NEAR_POINT(a, b)          \
    do {                                 \
        EXPECT_NEAR((a).x, (b).x, 1);    \
        EXPECT_NEAR((a).y, (b).y, 1);    \
    } while (0)

TEST_F(DialogOwner, ModalDialogsOpenCentredOnTheMainWindowWhateverParentTheyAreGiven) {
    // a floating tool window the user touched last, a hidden popup and a
    // child of the main window: none of them owns a dialog
    CWnd floating, floatingFrame, hidden, child;
    ASSERT_TRUE(floating.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), _T("floating"),
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 120, 80, main.m_hWnd, NULL));
    ASSERT_TRUE(floatingFrame.CreateEx(0, AfxRegisterWndClass(0), _T("floating frame"),
                                       WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 20, 120, 120, 80,
                                       main.m_hWnd, NULL));
    ASSERT_TRUE(hidden.CreateEx(0, AfxRegisterWndClass(0), _T("hidden"), WS_POPUP, 0, 0, 50, 50, main.m_hWnd, NULL));
    ASSERT_TRUE(child.Create(NULL, _T(""), WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &main, 1));
    ::SetActiveWindow(floating.m_hWnd);
    PumpPending();
    struct Case {
        CWnd* pParent;
        const char* what;
    } cases[] = {{NULL, "no parent"},         {&floating, "a floating tool window"},
                 {&hidden, "a hidden popup"}, {&child, "a child window"},
                 {&floatingFrame, "a floating frame"}};
    for (const Case& c : cases) {
        DialogScript script;
        Seen seen;
        script.Then(Record(&seen));
        CDialog dlg(IDD_DATA, c.pParent);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.what;
        EXPECT_EQ(seen.hWndOwner, main.m_hWnd) << c.what;
        EXPECT_NEAR_POINT(seen.ptCentre, Centre(main.m_hWnd));
        EXPECT_FALSE(seen.bOwnerEnabled) << c.what;
        EXPECT_TRUE(main.IsWindowEnabled()) << c.what;
        EXPECT_EQ(script.nUnexpected, 0);
    }
    // the floating frame the user touched last does not own a dialog either
    ::SetActiveWindow(floatingFrame.m_hWnd);
    PumpPending();
    {
        DialogScript script;
        Seen seen;
        script.Then(Record(&seen));
        CDialog dlg(IDD_DATA);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen.hWndOwner, main.m_hWnd);
    }
    floating.DestroyWindow();
    floatingFrame.DestroyWindow();
    hidden.DestroyWindow();
}

TEST_F(DialogOwner, SheetsModelessDialogsMessageBoxesAndTheFileDialogAreOwnedByTheMainWindow) {
    // a modal sheet, centred on the main window, which waits for it
    {
        DialogScript script;
        Seen seen;
        script.Then(Record(&seen));
        CPropertyPage page(IDD_PAGE1);
        CPropertySheet sheet(IDS_SHEET_CAPTION);
        sheet.AddPage(&page);
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_EQ(seen.hWndOwner, main.m_hWnd);
        EXPECT_NEAR_POINT(seen.ptCentre, Centre(main.m_hWnd));
        EXPECT_FALSE(seen.bOwnerEnabled);
        EXPECT_TRUE(main.IsWindowEnabled());
    }
    // a modeless dialog and a modeless sheet, centred on the main window
    {
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_DATA));
        EXPECT_EQ(::GetWindow(dlg.m_hWnd, GW_OWNER), main.m_hWnd);
        EXPECT_NEAR_POINT(Centre(dlg.m_hWnd), Centre(main.m_hWnd));
        dlg.DestroyWindow();
        CPropertyPage page(IDD_PAGE1);
        CPropertySheet sheet(IDS_SHEET_CAPTION);
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        EXPECT_EQ(::GetWindow(sheet.m_hWnd, GW_OWNER), main.m_hWnd);
        EXPECT_NEAR_POINT(Centre(sheet.m_hWnd), Centre(main.m_hWnd));
        sheet.DestroyWindow();
    }
    // a message box: over the main window; over a modal dialog while one is open
    {
        AFX_MESSAGEBOX_HOOK pfnOld = AfxSetMessageBoxHook(NULL);  // the real box
        DialogScript script;
        Seen box;
        script.Then(Record(&box, IDOK));
        EXPECT_EQ(AfxMessageBox(_T("Over the main window")), IDOK);
        EXPECT_EQ(box.hWndOwner, main.m_hWnd);
        EXPECT_NEAR_POINT(box.ptCentre, Centre(main.m_hWnd));
        EXPECT_FALSE(box.bOwnerEnabled);

        Seen dialog, nested;
        script.Then([&](HWND hDlg) {
                  dialog.hWnd = hDlg;
                  dialog.ptCentre = Centre(hDlg);
                  ShowAsTheModalLoopDoes(hDlg);
                  AfxMessageBox(_T("Over the dialog"));
                  ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
              })
            .Then(Record(&nested, IDOK));
        CDialog dlg(IDD_DATA);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(nested.hWndOwner, dialog.hWnd);
        EXPECT_NEAR_POINT(nested.ptCentre, dialog.ptCentre);
        EXPECT_EQ(script.nUnexpected, 0);
        AfxSetMessageBoxHook(pfnOld);
    }
    // a message box over a modeless dialog the user works in: the main
    // window, which owns the dialog, waits for the box as well (a click
    // there would otherwise put it over the box)
    {
        AFX_MESSAGEBOX_HOOK pfnOld = AfxSetMessageBoxHook(NULL);
        CDialog modeless;
        ASSERT_TRUE(modeless.Create(IDD_DATA));
        ShowAsTheModalLoopDoes(modeless.m_hWnd);
        DialogScript script;
        Seen box;
        BOOL bMainEnabled = TRUE;
        const DialogScript::Step record = Record(&box, IDOK);
        script.Then([&](HWND hBox) {
            bMainEnabled = main.IsWindowEnabled();
            record(hBox);
        });
        EXPECT_EQ(AfxMessageBox(_T("Over the modeless dialog")), IDOK);
        EXPECT_EQ(box.hWndOwner, modeless.m_hWnd);
        EXPECT_FALSE(box.bOwnerEnabled);
        EXPECT_FALSE(bMainEnabled);
        EXPECT_TRUE(main.IsWindowEnabled());
        EXPECT_TRUE(modeless.IsWindowEnabled());
        EXPECT_EQ(script.nUnexpected, 0);
        modeless.DestroyWindow();
        AfxSetMessageBoxHook(pfnOld);
    }
    // the system's file dialog, owned by the main window
    {
        DialogScript script;
        Seen seen;
        script.Then(Record(&seen));
        CFileDialog dlg(TRUE, _T("chm"), NULL, OFN_FILEMUSTEXIST, _T("Help files (*.chm)|*.chm||"));
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen.hWndOwner, main.m_hWnd);
        EXPECT_FALSE(seen.bOwnerEnabled);
        EXPECT_TRUE(main.IsWindowEnabled());
    }
}

// --- the real pointer ---------------------------------------------------------------

TEST_F(DialogOwner, AClickOnTheMainWindowLeavesTheModalDialogInFront) {
    POINT ptBefore;  // the pointer goes back there: later tests may look at what is under it
    ::GetCursorPos(&ptBefore);
    DialogScript script;
    bool bClicked = false;
    HWND hWndActiveAfter = NULL, hWndDialog = NULL;
    BOOL bDialogAboveMain = FALSE;
    script.Then([&](HWND hDlg) {
        hWndDialog = hDlg;
        ShowAsTheModalLoopDoes(hDlg);
        // a point of the main window's client area beside the dialog
        CRect rcMain, rcDlg;
        main.GetClientRect(&rcMain);
        main.ClientToScreen(&rcMain);
        ::GetWindowRect(hDlg, &rcDlg);
        CPoint ptMain(rcMain.left + 10, rcMain.top + 10);
        EXPECT_FALSE(rcDlg.PtInRect(ptMain));
        // then a click on the dialog's second edit box: once it has the
        // focus, the click on the main window has been handled too
        HWND hWndEdit = ::GetDlgItem(hDlg, IDC_COUNT);
        CRect rcEdit;
        ::GetWindowRect(hWndEdit, &rcEdit);
        for (int i = 0; i < 3 && !bClicked; i++) {  // a busy display may lose a click
            if (!ClickAt(ptMain) || !ClickAt(rcEdit.CenterPoint())) continue;
            bClicked = WaitUntil([&] { return ::GetFocus() == hWndEdit; });
        }
        hWndActiveAfter = ::GetActiveWindow();
        for (HWND h = ::GetWindow(hDlg, GW_HWNDNEXT); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            if (h == main.m_hWnd) bDialogAboveMain = TRUE;
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    CDialog dlg(IDD_DATA);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ::SetCursorPos(ptBefore.x, ptBefore.y);
    ASSERT_TRUE(bClicked);
    EXPECT_EQ(main.nButtonDown, 0);  // the main window took no click
    EXPECT_EQ(hWndActiveAfter, hWndDialog);
    EXPECT_TRUE(bDialogAboveMain);
    EXPECT_TRUE(main.IsWindowEnabled());
}

}  // namespace

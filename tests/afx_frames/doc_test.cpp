// MDI frames with a document template: new and opened documents, titles,
// shared menus, command routing view -> document -> template -> frame ->
// application, CCmdUI updates, new windows and closing.
#include "frames_test.h"
#include <gtest/gtest.h>

namespace {

// Every handler below appends a tag to the application's shared log, so a test can read off which
// handler took a command; each test clears it first.
std::vector<std::string>& Log() { return theTestApp.log; }

// Untitled and opened documents for the test template; the constructor and destructor keep
// s_nAlive equal to the number of live instances, which every TearDown expects to be back at zero.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    static int s_nAlive;
    int nOpened = 0;
    BOOL bRefuseClose = FALSE;
    CTestDoc() { s_nAlive++; }
    ~CTestDoc() override { s_nAlive--; }
    // Counts the calls and reports success without reading anything, so opening a name that is
    // already open must leave nOpened at 1.
    BOOL OnOpenDocument(LPCTSTR) override {
        nOpened++;
        return TRUE;  // reads nothing
    }
    // While bRefuseClose is set the document keeps its child frame open against WM_CLOSE and
    // SC_CLOSE; otherwise the base class decides.
    BOOL CanCloseFrame(CFrameWnd* pFrame) override {
        return bRefuseClose ? FALSE : CDocument::CanCloseFrame(pFrame);
    }

protected:
    afx_msg void OnDocCmd() { Log().push_back("doc"); }
    // View, child, main frame, template and document all map ID_TEST_ALLCMD, each with its own
    // tag, so the one logged tag shows which of them the route asked first.
    afx_msg void OnAllCmd() { Log().push_back("doc-all"); }
    afx_msg void OnDisabled() { Log().push_back("disabled ran"); }
    // The command still has a handler above, so the test shows that an update handler disabling it
    // is enough for the command to be dropped and its menu item grayed.
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
int CTestDoc::s_nAlive = 0;
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_TEST_DOCCMD, OnDocCmd)
    ON_COMMAND(ID_TEST_ALLCMD, OnAllCmd)
    ON_COMMAND(ID_TEST_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    // Counts OnInitialUpdate calls; one new document with one frame is expected to give exactly 1.
    int nInitialUpdates = 0;
    // Draws nothing; the override exists only because CView's OnDraw is pure virtual.
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { nInitialUpdates++; }

protected:
    afx_msg void OnViewCmd() { Log().push_back("view"); }
    afx_msg void OnAllCmd() { Log().push_back("view-all"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_TEST_VIEWCMD, OnViewCmd)
    ON_COMMAND(ID_TEST_ALLCMD, OnAllCmd)
END_MESSAGE_MAP()

class CTestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChild)

protected:
    // Maps the same two frame IDs as the main frame, so the log tells the active child apart from
    // the main frame.
    afx_msg void OnFrameCmd() { Log().push_back("child"); }
    afx_msg void OnAllCmd() { Log().push_back("child-all"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
    ON_COMMAND(ID_TEST_FRAMECMD, OnFrameCmd)
    ON_COMMAND(ID_TEST_ALLCMD, OnAllCmd)
END_MESSAGE_MAP()

class CTestMainFrame : public CMDIFrameWnd {
public:
    // Counts every layout pass of the main frame; the override counts and then forwards, so layout
    // itself is unchanged.
    int m_nLayouts = 0;
    void RecalcLayout(BOOL bNotify = TRUE) override {
        m_nLayouts++;
        CMDIFrameWnd::RecalcLayout(bNotify);
    }

protected:
    afx_msg void OnFrameCmd() { Log().push_back("main"); }
    afx_msg void OnAllCmd() { Log().push_back("main-all"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_TEST_FRAMECMD, OnFrameCmd)
    ON_COMMAND(ID_TEST_ALLCMD, OnAllCmd)
END_MESSAGE_MAP()

class CTestTemplate : public CMultiDocTemplate {
public:
    // Binds the IDR_DOCTYPE resource to the document, child frame and view classes; the tests read
    // the document strings and the shared menu back from this template.
    CTestTemplate()
        : CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                            RUNTIME_CLASS(CTestView)) {}

protected:
    afx_msg void OnTemplCmd() { Log().push_back("template"); }
    afx_msg void OnAllCmd() { Log().push_back("template-all"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestTemplate, CMultiDocTemplate)
    ON_COMMAND(ID_TEST_TEMPLCMD, OnTemplCmd)
    ON_COMMAND(ID_TEST_ALLCMD, OnAllCmd)
END_MESSAGE_MAP()

class Mdi : public ::testing::Test {
protected:
    CDocManager* pManager = NULL;
    CTestTemplate* pTemplate = NULL;
    CTestMainFrame* pMain = NULL;
    HWND hWndMain = NULL;

    // The manager goes into the application before the template is added to it, and the frame is
    // loaded and made the application's main window before any document is opened.
    void SetUp() override {
        Log().clear();
        pManager = new CDocManager;
        theTestApp.m_pDocManager = pManager;
        pTemplate = new CTestTemplate;
        pManager->AddDocTemplate(pTemplate);
        pMain = new CTestMainFrame;
        // A failed load is fatal in SetUp, so the test body does not run.
        ASSERT_TRUE(pMain->LoadFrame(IDR_MAINFRAME));
        // The handle is kept apart because closing the main frame destroys it and pMain can no
        // longer be used; TearDown tests this handle before touching pMain.
        hWndMain = pMain->m_hWnd;
        theTestApp.m_pMainWnd = pMain;
        pMain->ShowWindow(SW_SHOW);
        pMain->UpdateWindow();
    }
    // Documents are closed and the frame destroyed only if a test left the main window standing.
    // The manager is then deleted, taking its templates with it. Queued messages are dispatched so
    // that none reach the next test, and finally no test document may remain alive.
    void TearDown() override {
        if (::IsWindow(hWndMain)) {
            pManager->CloseAllDocuments(TRUE);
            pMain->DestroyWindow();
        }
        theTestApp.m_pMainWnd = NULL;
        theTestApp.m_pDocManager = NULL;
        delete pManager;
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            // A WM_QUIT left in the queue is dropped rather than dispatched.
            if (msg.message != WM_QUIT) ::DispatchMessage(&msg);
        }
        EXPECT_EQ(CTestDoc::s_nAlive, 0);
    }
    // OpenDocumentFile(NULL) makes an untitled document with its own frame and view; it returns
    // NULL if any of these fails.
    CTestDoc* NewDoc() { return (CTestDoc*)pTemplate->OpenDocumentFile(NULL); }
    // Gives the frame of the document's first view, or NULL for a document without views, as after
    // its last frame closed.
    CTestChild* ChildOf(CDocument* pDoc) {
        POSITION pos = pDoc->GetFirstViewPosition();
        return pos != NULL ? (CTestChild*)pDoc->GetNextView(pos)->GetParentFrame() : NULL;
    }
    // Walks the MDI client's child windows and counts only those with no owner.
    int Children() {
        int n = 0;
        for (HWND h = ::GetWindow(pMain->m_hWndMDIClient, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetWindow(h, GW_OWNER) == NULL) n++;
        return n;
    }
};

// A new document's window lays the main frame out first only when a layout
// was put off (the client then has its size before the window takes it):
// a frame's layout lays out every bar again.
TEST_F(Mdi, NewWindowLaysTheFrameOutOnlyWhenALayoutWasPutOff) {
    // SetUp's load and show already laid the frame out, so the count starts afresh here.
    pMain->m_nLayouts = 0;
    ASSERT_NE(NewDoc(), nullptr);
    // With no layout put off, a new child window leaves the main frame's layout alone.
    EXPECT_EQ(0, pMain->m_nLayouts);
    // Puts a layout off by setting idleLayout; the next new window must run it exactly once and
    // clear the flag.
    pMain->DelayRecalcLayout();
    ASSERT_NE(NewDoc(), nullptr);
    EXPECT_EQ(1, pMain->m_nLayouts);
    EXPECT_EQ(0u, pMain->m_nIdleFlags & CFrameWnd::idleLayout);
}

TEST_F(Mdi, NewDocumentsGetNumberedTitlesAFrameAndTheSharedMenu) {
    ASSERT_NE(pMain->m_hWndMDIClient, (HWND)NULL);
    EXPECT_EQ(::GetMenu(hWndMain), pMain->m_hMenuDefault);
    EXPECT_NE(pTemplate->m_hMenuShared, (HMENU)NULL);
    CString str;
    EXPECT_TRUE(pTemplate->GetDocString(str, CDocTemplate::docName));
    EXPECT_EQ(str, CString(_T("Doc")));
    EXPECT_TRUE(pTemplate->GetDocString(str, CDocTemplate::filterExt));
    EXPECT_EQ(str, CString(_T(".tst")));
    EXPECT_TRUE(pTemplate->GetDocString(str, CDocTemplate::regFileTypeName));
    EXPECT_EQ(str, CString(_T("Frames Test Document")));
    // Index 7 lies past regFileTypeName, the last document string, so the lookup fails.
    EXPECT_FALSE(pTemplate->GetDocString(str, (CDocTemplate::DocStringIndex)7));

    CTestDoc* pDoc1 = NewDoc();
    ASSERT_NE(pDoc1, nullptr);
    // Untitled titles are docName plus a counter: "Doc" and 1 give "Doc1", and the next document
    // gets "Doc2".
    EXPECT_EQ(pDoc1->GetTitle(), CString(_T("Doc1")));
    EXPECT_EQ(pDoc1->GetDocTemplate(), pTemplate);
    CTestChild* pChild1 = ChildOf(pDoc1);
    ASSERT_NE(pChild1, nullptr);
    EXPECT_EQ(pMain->MDIGetActive(), pChild1);
    EXPECT_EQ(pMain->GetActiveFrame(), pChild1);
    EXPECT_EQ(WindowText(pChild1->m_hWnd), "Doc1");
    EXPECT_EQ(pChild1->m_hMenuShared, pTemplate->m_hMenuShared);
    // An active child replaces the frame's m_hMenuDefault with the template's shared menu in the
    // main window.
    EXPECT_EQ(::GetMenu(hWndMain), pTemplate->m_hMenuShared);
    // The main caption joins the active document's title and the application's title with " - ".
    EXPECT_EQ(WindowText(hWndMain), "Doc1 - Frames Test");
    CTestView* pView = (CTestView*)pChild1->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetDocument(), pDoc1);
    EXPECT_EQ(pView->nInitialUpdates, 1);
    // The template's view fills the frame as its first pane, under AFX_IDW_PANE_FIRST.
    EXPECT_EQ(pView->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(pChild1->GetActiveDocument(), pDoc1);

    CTestDoc* pDoc2 = NewDoc();
    ASSERT_NE(pDoc2, nullptr);
    EXPECT_EQ(pDoc2->GetTitle(), CString(_T("Doc2")));
    EXPECT_EQ(pMain->MDIGetActive(), ChildOf(pDoc2));
    EXPECT_EQ(pManager->GetOpenDocumentCount(), 2);
    // the window list of the Window menu activates a child through the frame
    pMain->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(pMain->MDIGetActive(), pChild1);
    pMain->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1);
    EXPECT_EQ(pMain->MDIGetActive(), ChildOf(pDoc2));

    // a second window on the first document numbers both
    pMain->MDIActivate(pChild1);
    // Opens a second frame on the active child's document, so there are 3 frames and both of
    // Doc1's get ":1" and ":2" suffixes.
    pMain->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    EXPECT_EQ(Children(), 3);
    EXPECT_EQ(WindowText(pChild1->m_hWnd), "Doc1:1");
    CMDIChildWnd* pActive = pMain->MDIGetActive();
    ASSERT_NE(pActive, nullptr);
    EXPECT_NE(pActive, pChild1);
    EXPECT_EQ(WindowText(pActive->m_hWnd), "Doc1:2");
    // closing one of the two windows keeps the document
    pActive->SendMessage(WM_CLOSE);
    EXPECT_EQ(Children(), 2);
    EXPECT_EQ(CTestDoc::s_nAlive, 2);
    EXPECT_EQ(WindowText(pChild1->m_hWnd), "Doc1");

    // the last frame of a document closes the document
    ChildOf(pDoc2)->SendMessage(WM_CLOSE);
    EXPECT_EQ(CTestDoc::s_nAlive, 1);
    pChild1->SendMessage(WM_CLOSE);
    EXPECT_EQ(CTestDoc::s_nAlive, 0);
    EXPECT_EQ(Children(), 0);
    // with no child the frame's own menu comes back
    EXPECT_EQ(::GetMenu(hWndMain), pMain->m_hMenuDefault);
    EXPECT_EQ(WindowText(hWndMain), "Frames Test");
}

// Each case sends WM_COMMAND to the main frame and compares the log. "view-all" alone shows that
// the view is asked first and that routing stops at the first handler. No handler and a disabled
// command both log nothing.
TEST_F(Mdi, CommandsRouteThroughViewDocumentTemplateFrameAndApplication) {
    CTestDoc* pDoc = NewDoc();
    ASSERT_NE(pDoc, nullptr);
    struct {
        UINT nID;
        std::vector<std::string> log;
    } cases[] = {
        {ID_TEST_VIEWCMD, {"view"}},
        {ID_TEST_DOCCMD, {"doc"}},
        {ID_TEST_TEMPLCMD, {"template"}},
        {ID_TEST_FRAMECMD, {"child"}},  // the active child before the main frame
        {ID_TEST_APPCMD, {"app"}},
        {ID_TEST_ALLCMD, {"view-all"}},  // the first taker only
        {ID_TEST_NOHANDLER, {}},
        {ID_TEST_DISABLED, {}},  // disabled by its update handler: dropped
    };
    for (const auto& c : cases) {
        Log().clear();
        pMain->SendMessage(WM_COMMAND, c.nID);
        // The ID is streamed so a failing case names its command.
        EXPECT_EQ(Log(), c.log) << c.nID;
    }
    // without a child the main frame handles its own command
    pDoc->OnCloseDocument();
    Log().clear();
    pMain->SendMessage(WM_COMMAND, ID_TEST_FRAMECMD);
    // With no child, ID_TEST_FRAMECMD reaches the main frame's own handler.
    EXPECT_EQ(Log(), std::vector<std::string>{"main"});
}

TEST_F(Mdi, MenuItemsAreUpdatedThroughTheRoute) {
    CTestDoc* pDoc = NewDoc();
    ASSERT_NE(pDoc, nullptr);
    // The test expects the shared menu's second popup to hold the ID_TEST_ items.
    HMENU hTest = ::GetSubMenu(pTemplate->m_hMenuShared, 1);
    ASSERT_NE(hTest, (HMENU)NULL);
    // The low word of lParam is the popup's position, 1, and FALSE in the high word says it is not
    // the system menu.
    pMain->SendMessage(WM_INITMENUPOPUP, (WPARAM)hTest, MAKELPARAM(1, FALSE));
    struct {
        UINT nID;
        bool bEnabled;
    } cases[] = {
        {ID_TEST_VIEWCMD, true}, {ID_TEST_DOCCMD, true},     {ID_TEST_TEMPLCMD, true}, {ID_TEST_FRAMECMD, true},
        {ID_TEST_APPCMD, true},  {ID_TEST_NOHANDLER, false}, {ID_TEST_DISABLED, false},
    };
    for (const auto& c : cases) {
        UINT nState = ::GetMenuState(hTest, c.nID, MF_BYCOMMAND);
        // While m_bAutoMenuEnable holds, an item with a command handler anywhere on the route
        // stays enabled and one with none is grayed; ID_TEST_DISABLED is grayed by its update
        // handler.
        EXPECT_EQ((nState & MF_GRAYED) == 0, c.bEnabled) << c.nID;
    }
    // without automatic disabling only update handlers change items
    pMain->m_bAutoMenuEnable = FALSE;
    ::EnableMenuItem(hTest, ID_TEST_NOHANDLER, MF_BYCOMMAND | MF_ENABLED);
    pMain->SendMessage(WM_INITMENUPOPUP, (WPARAM)hTest, MAKELPARAM(1, FALSE));
    EXPECT_EQ(::GetMenuState(hTest, ID_TEST_NOHANDLER, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(::GetMenuState(hTest, ID_TEST_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(Mdi, AnOpenDocumentIsFoundByItsFullPath) {
    TCHAR szCurDir[MAX_PATH];
    ::GetCurrentDirectory(MAX_PATH, szCurDir);
    // A relative name is opened through the manager, which hands the template the name once.
    CTestDoc* pDoc = (CTestDoc*)pManager->OpenDocumentFile(_T("Frames Contents"));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->nOpened, 1);
    CString strExpected = szCurDir;
    // A backslash is appended only if the current directory lacks one, so a root such as "C:\"
    // does not end up with two.
    if (strExpected.Right(1) != _T("\\")) strExpected += _T("\\");
    strExpected += _T("Frames Contents");
    EXPECT_EQ(pDoc->GetPathName().CompareNoCase(strExpected), 0);
    EXPECT_EQ(pDoc->GetTitle(), CString(_T("Frames Contents")));

    // a second document in between, then the same name again: no new window
    NewDoc();
    EXPECT_EQ(Children(), 2);
    // The lookup ignores case: the same document comes back without a second OnOpenDocument call
    // or a new frame.
    CDocument* pAgain = pManager->OpenDocumentFile(_T("frames contents"));
    EXPECT_EQ(pAgain, pDoc);
    EXPECT_EQ(pDoc->nOpened, 1);
    EXPECT_EQ(Children(), 2);
    EXPECT_EQ(pMain->MDIGetActive(), ChildOf(pDoc));  // and it is brought forward
    // the quoted form of the full path finds it as well
    CString strQuoted = _T("\"") + strExpected + _T("\"");
    EXPECT_EQ(pManager->OpenDocumentFile(strQuoted), pDoc);
}

TEST_F(Mdi, ADocumentCanRefuseToCloseItsFrameButNotTheApplication) {
    CTestDoc* pDoc = NewDoc();
    ASSERT_NE(pDoc, nullptr);
    pDoc->bRefuseClose = TRUE;
    CTestChild* pChild = ChildOf(pDoc);
    HWND hWndChild = pChild->m_hWnd;
    // Both ways of closing a child ask CanCloseFrame, which refuses, so the frame and its document
    // survive.
    pChild->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(hWndChild));
    pChild->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(::IsWindow(hWndChild));
    EXPECT_EQ(CTestDoc::s_nAlive, 1);

    // the main frame closes every document, whatever they answer
    pMain->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hWndChild));
    EXPECT_FALSE(::IsWindow(hWndMain));
    EXPECT_EQ(CTestDoc::s_nAlive, 0);
}

TEST_F(Mdi, ModifiedDocumentsAreAskedForBeforeTheApplicationCloses) {
    CTestDoc* pDoc = NewDoc();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag();
    {
        // The recorder answers each message box with its given result and keeps the texts; its
        // scope ends the recording before the next close.
        MessageBoxRecorder answer(IDCANCEL);
        // Cancel at the save prompt stops the close: frame and document stay.
        pMain->SendMessage(WM_CLOSE);
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], "Save changes to Doc1?");
    }
    EXPECT_TRUE(::IsWindow(hWndMain));
    EXPECT_EQ(CTestDoc::s_nAlive, 1);
    {
        MessageBoxRecorder answer(IDNO);
        // No closes without saving, destroying the frame and the document.
        pMain->SendMessage(WM_CLOSE);
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    EXPECT_FALSE(::IsWindow(hWndMain));
    EXPECT_EQ(CTestDoc::s_nAlive, 0);
}

TEST_F(Mdi, AFrameThatCannotBeCreatedLeavesNoDocument) {
    // a template whose frame class is no frame
    CMultiDocTemplate* pBad =
        new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestView), RUNTIME_CLASS(CTestView));
    pManager->AddDocTemplate(pBad);
    MessageBoxRecorder answer(IDOK);
    EXPECT_EQ(pBad->OpenDocumentFile(NULL), nullptr);
    // The failure is reported once, and the half-made document is destroyed, leaving no child
    // frame.
    EXPECT_EQ(answer.texts, std::vector<std::string>{"Failed to create empty document."});
    EXPECT_EQ(CTestDoc::s_nAlive, 0);
    EXPECT_EQ(Children(), 0);
}

// --- the application's documents ---------------------------------------------------

// A template that counts its deletion.
class CCountedTemplate : public CTestTemplate {
public:
    // Counts destructor runs, so a test can see who deletes the templates.
    static int s_nDeleted;
    ~CCountedTemplate() override { s_nDeleted++; }
};
int CCountedTemplate::s_nDeleted = 0;

// The application's own document manager: AddDocTemplate makes it, the test
// deletes it at the end.
class AppDocs : public ::testing::Test {
protected:
    CTestMainFrame* pMain = NULL;
    HWND hWndMain = NULL;

    // nSaveAllModified counts the application's SaveAllModified calls. Each test must start
    // without a manager or a main window left over from earlier tests.
    void SetUp() override {
        Log().clear();
        theTestApp.nSaveAllModified = 0;
        ASSERT_EQ(theTestApp.m_pDocManager, nullptr);
        ASSERT_EQ(theTestApp.m_pMainWnd, nullptr);
    }
    // Only the tests that need an MDI main frame create one, and before they add any template.
    void CreateMdiMain() {
        pMain = new CTestMainFrame;
        ASSERT_TRUE(pMain->LoadFrame(IDR_MAINFRAME));
        hWndMain = pMain->m_hWnd;
        theTestApp.m_pMainWnd = pMain;
        pMain->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        theTestApp.CloseAllDocuments(TRUE);
        // The main window may be a frame made by a single-document template instead of pMain, so
        // it is read back from the application.
        CWnd* pMainWnd = theTestApp.m_pMainWnd;
        if (pMainWnd != NULL && ::IsWindow(pMainWnd->m_hWnd)) pMainWnd->DestroyWindow();
        theTestApp.m_pMainWnd = NULL;
        // Deleting the manager deletes the templates; the next SetUp expects NULL here.
        delete theTestApp.m_pDocManager;
        theTestApp.m_pDocManager = NULL;
        PumpPending();
        EXPECT_EQ(CTestDoc::s_nAlive, 0);
    }
    // Gives the template's first document, or NULL if it has none.
    static CTestDoc* OnlyDocOf(CDocTemplate* pTemplate) {
        POSITION pos = pTemplate->GetFirstDocPosition();
        return pos != NULL ? (CTestDoc*)pTemplate->GetNextDoc(pos) : NULL;
    }
};

TEST_F(AppDocs, WithoutADocumentManagerNothingHappens) {
    // Without a manager the template walk is empty, opening yields NULL and SaveAllModified
    // reports TRUE.
    EXPECT_EQ(theTestApp.GetFirstDocTemplatePosition(), (POSITION)NULL);
    POSITION pos = NULL;
    EXPECT_EQ(theTestApp.GetNextDocTemplate(pos), nullptr);
    EXPECT_EQ(theTestApp.OpenDocumentFile(_T("anything.tst")), nullptr);
    EXPECT_TRUE(theTestApp.SaveAllModified());
    theTestApp.CloseAllDocuments(FALSE);
    theTestApp.OnFileNew();
    // A NULL template creates no manager.
    theTestApp.AddDocTemplate(NULL);
    EXPECT_EQ(theTestApp.m_pDocManager, nullptr);
    // a new document needs a main window: without templates none appears
    CCommandLineInfo cmdInfo;
    // A default command line asks for a new file; with no template none can be made, the call
    // fails, and no main window appears.
    EXPECT_EQ(cmdInfo.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_FALSE(theTestApp.ProcessShellCommand(cmdInfo));
    EXPECT_EQ(theTestApp.m_pMainWnd, nullptr);
}

TEST_F(AppDocs, TemplatesAreWalkedInTheOrderTheyWereAdded) {
    CTestTemplate* pFirst = new CTestTemplate;
    // The first template creates the manager; the later calls must reuse it.
    theTestApp.AddDocTemplate(pFirst);
    ASSERT_NE(theTestApp.m_pDocManager, nullptr);
    CDocManager* pManager = theTestApp.m_pDocManager;
    CSingleDocTemplate* pSecond = new CSingleDocTemplate(IDR_SDIFRAME, RUNTIME_CLASS(CTestDoc),
                                                         RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView));
    theTestApp.AddDocTemplate(pSecond);
    // Adding the same template again leaves it listed once.
    theTestApp.AddDocTemplate(pFirst);  // once only
    EXPECT_EQ(theTestApp.m_pDocManager, pManager);
    // Adding the template loaded its shared menu.
    EXPECT_NE(pFirst->m_hMenuShared, (HMENU)NULL);  // the manager loaded it

    std::vector<CDocTemplate*> walked;
    for (POSITION pos = theTestApp.GetFirstDocTemplatePosition(); pos != NULL;)
        walked.push_back(theTestApp.GetNextDocTemplate(pos));
    // The walk returns the templates in the order they were added.
    EXPECT_EQ(walked, (std::vector<CDocTemplate*>{pFirst, pSecond}));
}

TEST_F(AppDocs, FileNewFromTheCommandLineOpensADocumentWindow) {
    CreateMdiMain();
    CTestTemplate* pTemplate = new CTestTemplate;
    theTestApp.AddDocTemplate(pTemplate);
    CCommandLineInfo cmdInfo;
    // With an MDI main frame, FileNew opens Doc1 in the template's child frame and view.
    ASSERT_TRUE(theTestApp.ProcessShellCommand(cmdInfo));

    CTestDoc* pDoc = OnlyDocOf(pTemplate);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetTitle(), CString(_T("Doc1")));
    CMDIChildWnd* pChild = pMain->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    EXPECT_TRUE(pChild->IsKindOf(RUNTIME_CLASS(CTestChild)));
    CView* pView = pChild->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_EQ(pView->GetDocument(), pDoc);
    EXPECT_EQ(((CTestView*)pView)->nInitialUpdates, 1);
    EXPECT_EQ(pChild->GetActiveDocument(), pDoc);
    EXPECT_EQ(WindowText(pChild->m_hWnd), "Doc1");

    // a file on the command line opens through the application as well
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileOpen;
    // The opened document's title is the file name, and OnOpenDocument runs once.
    cmdInfo.m_strFileName = _T("Shell Opened.tst");
    ASSERT_TRUE(theTestApp.ProcessShellCommand(cmdInfo));
    CMDIChildWnd* pOpened = pMain->MDIGetActive();
    ASSERT_NE(pOpened, nullptr);
    EXPECT_NE(pOpened, pChild);
    CTestDoc* pOpenedDoc = (CTestDoc*)pOpened->GetActiveDocument();
    ASSERT_NE(pOpenedDoc, nullptr);
    EXPECT_EQ(pOpenedDoc->nOpened, 1);
    EXPECT_EQ(pOpenedDoc->GetTitle(), CString(_T("Shell Opened.tst")));
    // the same name again finds the open document
    EXPECT_EQ(theTestApp.OpenDocumentFile(_T("shell opened.tst")), pOpenedDoc);
    EXPECT_EQ(pOpenedDoc->nOpened, 1);

    // nothing to do is no failure
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    // FileNothing succeeds without opening anything, so the count stays at 2.
    EXPECT_TRUE(theTestApp.ProcessShellCommand(cmdInfo));
    EXPECT_EQ(CTestDoc::s_nAlive, 2);
}

TEST_F(AppDocs, FileNewWithASingleDocumentTemplateMakesTheMainFrame) {
    CSingleDocTemplate* pTemplate = new CSingleDocTemplate(IDR_SDIFRAME, RUNTIME_CLASS(CTestDoc),
                                                           RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CTestView));
    theTestApp.AddDocTemplate(pTemplate);
    CCommandLineInfo cmdInfo;
    // With no main window, the single-document template makes its frame, and that frame becomes
    // m_pMainWnd.
    ASSERT_TRUE(theTestApp.ProcessShellCommand(cmdInfo));
    CWnd* pMainWnd = theTestApp.m_pMainWnd;
    ASSERT_NE(pMainWnd, nullptr);
    ASSERT_TRUE(pMainWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    CFrameWnd* pFrame = (CFrameWnd*)pMainWnd;
    CTestDoc* pDoc = OnlyDocOf(pTemplate);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pFrame->GetActiveDocument(), pDoc);
    CView* pView = pFrame->GetActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_EQ(pView->GetParentFrame(), pFrame);
    // The single-document template's untitled document is expected to be "Single" with no counter,
    // unlike "Doc1".
    EXPECT_EQ(pDoc->GetTitle(), CString(_T("Single")));
}

TEST_F(AppDocs, ClosingTheMainFrameAsksTheApplicationToSaveModifiedDocuments) {
    CreateMdiMain();
    CTestTemplate* pTemplate = new CTestTemplate;
    theTestApp.AddDocTemplate(pTemplate);
    theTestApp.OnFileNew();
    theTestApp.OnFileNew();
    ASSERT_EQ(CTestDoc::s_nAlive, 2);
    // The first document is skipped so the second can be marked modified.
    POSITION pos = pTemplate->GetFirstDocPosition();
    pTemplate->GetNextDoc(pos);
    CTestDoc* pSecond = (CTestDoc*)pTemplate->GetNextDoc(pos);
    ASSERT_NE(pSecond, nullptr);
    pSecond->SetModifiedFlag();
    {
        MessageBoxRecorder answer(IDCANCEL);
        pMain->SendMessage(WM_CLOSE);
        // Only the modified Doc2 is asked about, through the application's SaveAllModified,
        // counted once.
        EXPECT_EQ(answer.texts, std::vector<std::string>{"Save changes to Doc2?"});
    }
    EXPECT_EQ(theTestApp.nSaveAllModified, 1);
    EXPECT_TRUE(::IsWindow(hWndMain));
    EXPECT_EQ(CTestDoc::s_nAlive, 2);
    {
        MessageBoxRecorder answer(IDNO);
        pMain->SendMessage(WM_CLOSE);
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    // The second close asks the application again, closes both documents and clears m_pMainWnd.
    EXPECT_EQ(theTestApp.nSaveAllModified, 2);
    EXPECT_FALSE(::IsWindow(hWndMain));
    EXPECT_EQ(CTestDoc::s_nAlive, 0);
    EXPECT_EQ(theTestApp.m_pMainWnd, nullptr);
}

TEST(AppDocManager, TheApplicationDeletesItsDocumentManagerAndItsTemplates) {
    CCountedTemplate::s_nDeleted = 0;
    {
        // While it lives, this application replaces theTestApp as AfxGetApp; its first
        // AddDocTemplate creates its manager.
        CWinApp app(_T("AfxFramesShortLived"));
        EXPECT_EQ(AfxGetApp(), &app);
        app.AddDocTemplate(new CCountedTemplate);
        app.AddDocTemplate(new CCountedTemplate);
        ASSERT_NE(app.m_pDocManager, nullptr);
        EXPECT_EQ(CCountedTemplate::s_nDeleted, 0);
    }
    // The application's destructor deletes the manager, and the manager deletes both templates;
    // AfxGetApp then returns theTestApp again.
    EXPECT_EQ(CCountedTemplate::s_nDeleted, 2);
    EXPECT_EQ(AfxGetApp(), &theTestApp);
}

}  // namespace

// --- container documents and their in-place items ------------------------------------------

#include "afxoleip.h"

namespace {

class CBlankView : public CView {
protected:
    // Draws nothing; the view only gives the items a window to be active in.
    void OnDraw(CDC*) override {}
};

TEST(OleContainer, AnItemIsActiveInPlaceWhileItsServersFrameIs) {
    // The container's window is no object of this program's.
    HWND hHost = ::CreateWindow(_T("STATIC"), _T("container"), WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(hHost != NULL);
    CWnd& host = *CWnd::FromHandle(hHost);
    COleDocument* pDoc = new COleDocument;
    // Without auto-delete the document survives losing its view, so the test deletes it itself at
    // the end.
    pDoc->m_bAutoDelete = FALSE;
    CBlankView* pView = new CBlankView;
    ASSERT_TRUE(pView->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    pDoc->AddView(pView);
    // Both items are constructed on the document and belong to it, as GetDocument shows; neither
    // is active at first.
    COleClientItem* pFirst = new COleClientItem(pDoc);
    COleClientItem* pSecond = new COleClientItem(pDoc);
    EXPECT_EQ(pDoc, pFirst->GetDocument());
    EXPECT_EQ(NULL, pDoc->GetInPlaceActiveItem(NULL));

    COleIPFrameWnd* pServer = new COleIPFrameWnd;
    ASSERT_TRUE(pServer->Create(NULL, NULL, WS_CHILD, CRect(0, 0, 10, 10), pView));
    // With pSecond active in pView, asking for any view (NULL) finds it too, but the host window
    // does not.
    ASSERT_TRUE(pServer->ActivateInPlace(hHost, NULL, CRect(5, 5, 100, 80), pSecond, pView));
    EXPECT_EQ(pSecond, pDoc->GetInPlaceActiveItem(pView));
    EXPECT_EQ(pSecond, pDoc->GetInPlaceActiveItem(NULL));
    EXPECT_EQ(NULL, pDoc->GetInPlaceActiveItem(&host));  // active in the view only
    EXPECT_EQ(pServer, pSecond->GetInPlaceWindow());
    EXPECT_EQ(NULL, pFirst->GetInPlaceWindow());

    // Another item taking the frame: the first one leaves the activation.
    ASSERT_TRUE(pServer->ActivateInPlace(hHost, NULL, CRect(5, 5, 100, 80), pFirst, pView));
    EXPECT_FALSE(pSecond->IsInPlaceActive());
    EXPECT_EQ(pFirst, pDoc->GetInPlaceActiveItem(pView));
    pFirst->Deactivate();
    EXPECT_FALSE(pServer->IsInPlaceActive());
    EXPECT_EQ(NULL, pDoc->GetInPlaceActiveItem(NULL));

    // The frame going ends the activation of its item; the document's
    // contents take the items with them.
    ASSERT_TRUE(pServer->ActivateInPlace(hHost, NULL, CRect(5, 5, 100, 80), pSecond, pView));
    // Destroying the server frame clears its item's in-place window.
    pServer->DestroyWindow();
    EXPECT_EQ(NULL, pSecond->GetInPlaceWindow());
    // DeleteContents removes both items, leaving the document with no start position.
    pDoc->DeleteContents();
    EXPECT_TRUE(pDoc->GetStartPosition() == NULL);
    pView->DestroyWindow();
    delete pDoc;
    ::DestroyWindow(hHost);
}

// A document window made beside a maximised one is maximised from the
// start. The one it replaces is restored behind it while the client draws
// nothing, so that the user never sees it restored; the client draws again
// once the new window shows.
WNDPROC g_pfnChildProc = NULL;
// The MDI client window, watched at the moment of a restore.
HWND g_hWndClientSeen = NULL;
// Counts WM_SIZE with SIZE_RESTORED reaching the first child.
int g_nRestored = 0;
// Records whether the client was visible, meaning drawing, when the restore happened.
BOOL g_bClientDrewThen = FALSE;
// Window procedure put on the first child: it records each restore and then forwards every message
// to the saved procedure.
LRESULT CALLBACK NoteRestore(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_SIZE && wParam == SIZE_RESTORED) {
        ++g_nRestored;
        g_bClientDrewThen = ::IsWindowVisible(g_hWndClientSeen);
    }
    return ::CallWindowProc(g_pfnChildProc, hWnd, nMsg, wParam, lParam);
}

TEST_F(Mdi, AWindowMadeBesideAMaximisedOneNeverShowsItRestored) {
    CTestChild* pChild1 = ChildOf(NewDoc());
    ASSERT_NE(pChild1, nullptr);
    // The first child is maximised so the new window is made beside a maximised one.
    pMain->MDIMaximize(pChild1);
    g_hWndClientSeen = pMain->m_hWndMDIClient;
    g_nRestored = 0;
    // SetWindowLongPtr returns the old procedure; it is kept both for forwarding and for putting
    // back.
    g_pfnChildProc = (WNDPROC)::SetWindowLongPtr(pChild1->m_hWnd, GWLP_WNDPROC, (LONG_PTR)&NoteRestore);
    CTestDoc* pDoc2 = NewDoc();
    ::SetWindowLongPtr(pChild1->m_hWnd, GWLP_WNDPROC, (LONG_PTR)g_pfnChildProc);
    ASSERT_NE(pDoc2, nullptr);
    // The first child is restored exactly once, while the client draws nothing.
    EXPECT_EQ(g_nRestored, 1);
    EXPECT_FALSE(g_bClientDrewThen);
    EXPECT_TRUE(::IsWindowVisible(pMain->m_hWndMDIClient));
    BOOL bMaximized = FALSE;
    EXPECT_EQ(pMain->MDIGetActive(&bMaximized), ChildOf(pDoc2));
    // Afterwards the client draws again, the new window is active and maximised, and the first is
    // no longer zoomed.
    EXPECT_TRUE(bMaximized);
    EXPECT_FALSE(pChild1->IsZoomed());
}

}  // namespace

// The test program: an application object, the shared helpers and the
// stand-in PDF Utility.
#include <gtest/gtest.h>

#include <stdio.h>

#include <fstream>
#include <sstream>

#include "BrowserWrapper.h"
#include "ConvertProgressDlg.h"
#include "PageSetup.h"
#include "PdfUtility.h"
#include "TestFiles.h"
#include "convert_test.h"
#include "nsFileURL.h"
#include "nsIComponentRegistrar.h"
#include "nsIFactory.h"
#include "nsIServiceManager.h"
#include "nsIWebProgressListener.h"
#include "nsXPCOM.h"

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("EngineConvertTests") {}
};
CTestApp theTestApp;

// ---- host and job

CGeckoHost& Host() {
    static CGeckoHost* host = [] {
        CGeckoHost* h = new CGeckoHost;
        RegisterFakeUtility();
        return h;
    }();
    return *host;
}

// The result stays null when the host has no service manager or GetService fails, so callers check
// it before use.
nsCOMPtr<IPdfJob> Job() {
    nsCOMPtr<IPdfJob> job;
    if (Host().m_pServiceManager)
        Host().m_pServiceManager->GetService(CLSID_PdfJob, NS_GET_IID(IPdfJob), getter_AddRefs(job));
    return job;
}

// ---- files

TempFolder::TempFolder() {
    // The counter keeps names apart within one run and the process id keeps runs apart, e.g.
    // tw_convert_1234_1.chm then tw_convert_1234_2.chm; RemoveTree first clears any folder left
    // behind under the same name.
    static int counter = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char name[64];
    snprintf(name, sizeof name, "tw_convert_%lu_%d.chm", GetCurrentProcessId(), ++counter);
    m_path = std::string(temp) + name;
    RemoveTree(m_path);
    CreateDirectoryA(m_path.c_str(), NULL);
}

TempFolder::~TempFolder() { RemoveTree(m_path); }

std::string TempFolder::Write(const std::string& relative, const std::string& text) const {
    std::string full = m_path + "\\" + relative;
    // Both separators are accepted: "sub/b c.htm" becomes sub\b c.htm, and then each backslash
    // past the folder's own path creates the folder up to it, here <folder>\sub, before the file
    // is opened.
    for (char& c : full)
        if (c == '/') c = '\\';
    for (size_t i = m_path.size() + 1; i < full.size(); ++i)
        if (full[i] == '\\') CreateDirectoryA(full.substr(0, i).c_str(), NULL);
    std::ofstream f(full, std::ios::binary);
    f << text;
    return full;
}

std::string TempFolder::Read(const std::string& relative) const {
    // The relative path is used as given, without the slash conversion that Write does; a file
    // that cannot be opened reads as an empty string.
    std::ifstream f(m_path + "\\" + relative, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempFolder::Exists(const std::string& relative) const {
    return GetFileAttributesA((m_path + "\\" + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string PageUrl(const TempFolder& folder, const char* page) {
    return NS_BuildFileURL(folder.Path().c_str(), page);
}

// ---- the tree

TreeWindow::TreeWindow() {
    // The popup is never shown, since it has no WS_VISIBLE, so the tree can be created and filled
    // without anything appearing on screen.
    m_hParent = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, NULL, NULL, NULL, NULL);
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                CRect(0, 0, 200, 200), CWnd::FromHandle(m_hParent), 1);
    // The tree is bound to the model, so whatever is loaded into contents is what the tree shows.
    tree.SetContents(&contents);
}

TreeWindow::~TreeWindow() {
    tree.DestroyWindow();
    ::DestroyWindow(m_hParent);
}

// Walks the tree in tree order with an explicit stack instead of recursion. Before going down into
// a child, the next sibling is saved with the current depth. When a subtree runs out, the stack is
// popped until a saved sibling is not null. Example: A with child B, then C gives A at depth 0,
// saves (C,0), B at depth 1; B has no sibling, so C comes back at depth 0.
std::vector<TreeWindow::Item> TreeWindow::Items() const {
    std::vector<Item> out;
    std::vector<std::pair<HTREEITEM, int>> stack;
    HTREEITEM h = tree.GetRootItem();
    int depth = 0;
    while (h) {
        Item it;
        it.text = (LPCTSTR)tree.GetItemText(h);
        it.depth = depth;
        it.data = (LPARAM)tree.GetItemData(h);
        LPCTSTR path = tree.GetPagePath(h);
        it.path = path ? path : "<none>";
        out.push_back(it);
        HTREEITEM child = tree.GetChildItem(h);
        HTREEITEM next = tree.GetNextSiblingItem(h);
        if (child) {
            stack.push_back({next, depth});
            h = child;
            ++depth;
            continue;
        }
        h = next;
        while (!h && !stack.empty()) {
            h = stack.back().first;
            depth = stack.back().second;
            stack.pop_back();
        }
    }
    return out;
}

void OpenContents(TreeWindow& w, const TempFolder& folder, const std::vector<std::string>& hhcFiles) {
    w.tree.Clear();
    w.contents.SetFolder(folder.Path().c_str());
    // Each file is loaded into the same model in the order given; an empty list leaves the
    // contents empty.
    for (const std::string& f : hhcFiles) Host().LoadContents((folder.Path() + "\\" + f).c_str(), w.contents);
}

std::string Hhc(const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML><HEAD></HEAD><BODY>\n" + body +
           "\n</BODY></HTML>\n";
}

std::string Entry(const std::string& name, const char* local) {
    std::string s = "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + name + "\">";
    // A null local gives an entry without a Local PARAM, that is, an entry with no page.
    if (local) s += std::string("<param name=\"Local\" value=\"") + local + "\">";
    return s + "</OBJECT>\n";
}

// ---- the stand-in PDF Utility

std::vector<FakeUtility::Load> FakeUtility::loads;
std::function<bool(const FakeUtility::Load&)> FakeUtility::onPage;
nsresult FakeUtility::finishResult = NS_OK;
int FakeUtility::finishCalls = 0;
int FakeUtility::takeCalls = 0;
int FakeUtility::finishPercent = -1;
bool FakeUtility::sawPageSetup = false;
double FakeUtility::setupWidth = 0;
double FakeUtility::setupHeight = 0;
std::string FakeUtility::setupHeaderLeft;
std::string FakeUtility::pdfFile;

// Every static goes back to the value it was defined with above.
void FakeUtility::Clear() {
    loads.clear();
    onPage = nullptr;
    finishResult = NS_OK;
    finishCalls = 0;
    takeCalls = 0;
    finishPercent = -1;
    sawPageSetup = false;
    setupWidth = setupHeight = 0;
    setupHeaderLeft.clear();
    pdfFile.clear();
}

namespace {

// QueryInterface hands out the IPdfUtility pointer for nsISupports as well, so every request for
// the base gets one identity. The count is a plain integer, and the object deletes itself when it
// reaches zero.
class CFakeUtility final : public IPdfUtility, public nsIWebProgressListener {
public:
    NS_IMETHOD QueryInterface(const nsIID& iid, void** result) override {
        if (!result) return NS_ERROR_NULL_POINTER;
        nsISupports* found = nullptr;
        if (iid.Equals(NS_GET_IID(IPdfUtility)) || iid.Equals(NS_GET_IID(nsISupports)))
            found = static_cast<IPdfUtility*>(this);
        else if (iid.Equals(NS_GET_IID(nsIWebProgressListener)))
            found = static_cast<nsIWebProgressListener*>(this);
        *result = found;
        if (!found) return NS_NOINTERFACE;
        found->AddRef();
        return NS_OK;
    }
    NS_IMETHOD_(nsrefcnt) AddRef() override { return ++m_nRef; }
    NS_IMETHOD_(nsrefcnt) Release() override {
        nsrefcnt n = --m_nRef;
        if (n == 0) delete this;
        return n;
    }

    NS_IMETHOD FinishDocument() override {
        ++FakeUtility::finishCalls;
        // The percent is -1 when no progress dialog exists at the time of the call.
        FakeUtility::finishPercent = ConvertProgressDlg() ? ConvertProgressDlg()->m_nPercent : -1;
        nsCOMPtr<IPdfJob> job = Job();
        PageSetupRec* setup = nullptr;
        // A null left header is recorded as "<null>", so it can be told apart from an empty one.
        if (job && NS_SUCCEEDED(job->GetPageSetup(&setup)) && setup) {
            FakeUtility::sawPageSetup = true;
            FakeUtility::setupWidth = setup->width;
            FakeUtility::setupHeight = setup->height;
            FakeUtility::setupHeaderLeft =
                setup->headerLeft ? NS_ConvertUTF16toUTF8(*setup->headerLeft).get() : "<null>";
        }
        char pdf[2048] = "";
        if (job) job->GetPdfFile(pdf);
        FakeUtility::pdfFile = pdf;
        return FakeUtility::finishResult;
    }

    NS_IMETHOD TakeLoadedPages() override {
        ++FakeUtility::takeCalls;
        return NS_OK;
    }

    NS_IMETHOD OnLoadFinished(nsIWebBrowser*, const PRUnichar* uri, nsresult status,
                              nsIDOMDocument*) override {
        nsCOMPtr<IPdfJob> job = Job();
        if (!job) return NS_OK;
        FakeUtility::Load load;
        load.uri = NS_ConvertUTF16toUTF8(uri).get();
        char current[4096] = "";
        job->GetCurrentPage(current);
        load.current = current;
        load.status = status;
        load.pageMode = 0;
        job->GetPageMode(&load.pageMode);
        load.percent = ConvertProgressDlg() ? ConvertProgressDlg()->m_nPercent : -1;
        FakeUtility::loads.push_back(load);
        // The loaded flag is set for every load end, whatever the status or mode. The done flag is
        // set only for a page-mode load that succeeded, and only when onPage, if set, returns
        // true.
        job->SetLoaded(1);
        if (load.pageMode == 1 && NS_SUCCEEDED(status)) {
            bool done = FakeUtility::onPage ? FakeUtility::onPage(load) : true;
            if (done) job->SetDone(1);
        }
        return NS_OK;
    }

private:
    ~CFakeUtility() = default;
    nsrefcnt m_nRef = 0;
};

class CFakeUtilityFactory final : public nsIFactory {
public:
    NS_DECL_ISUPPORTS
    NS_IMETHOD CreateInstance(nsISupports* outer, const nsIID& iid, void** result) override {
        if (outer) return NS_ERROR_NO_AGGREGATION;
        CFakeUtility* u = new CFakeUtility;
        // The AddRef before QueryInterface lets the Release after it delete the object when the
        // query fails; on success the caller holds the only reference.
        u->AddRef();
        nsresult rv = u->QueryInterface(iid, result);
        u->Release();
        return rv;
    }
    NS_IMETHOD LockFactory(PRBool) override { return NS_OK; }

private:
    ~CFakeUtilityFactory() = default;
};
NS_IMPL_ISUPPORTS1(CFakeUtilityFactory, nsIFactory)

}  // namespace

void RegisterFakeUtility() {
    nsCOMPtr<nsIComponentRegistrar> reg;
    if (NS_FAILED(NS_GetComponentRegistrar(getter_AddRefs(reg))) || !reg) return;
    static const nsCID kCID = PDFUTILITY_CID;
    nsCOMPtr<nsIFactory> f = new CFakeUtilityFactory;
    reg->RegisterFactory(kCID, "test PDF Utility", NS_WEBPROGRESSLISTENER_CONTRACTID, f);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    {
        // Any box during the start is answered with Cancel and recorded; one recorded box makes
        // the program exit with 1.
        MessageBoxRecorder startUp(IDCANCEL);  // the host's start must not block either
        Host();
        if (!startUp.texts.empty()) {
            fprintf(stderr, "message box at start: %s\n", startUp.texts[0].c_str());
            return 1;
        }
    }
    return RunAllTestsWithoutMessageBoxes();
}

// GeckoHostContents.cpp - loading a contents file (.hhc) into the contents
// tree and the job's table of contents.
//
// The walk (ContentsWalk.h) reads the file's document; here each titled
// OBJECT becomes one tree item under the entry that was inserted just before
// the enclosing list began, one page path in the tree's list (the item data
// is its index), and one TocRecord of the job.
#include "GeckoHost.h"

#include <string>
#include <vector>

#include "AppState.h"
#include "BrowserWrapper.h"
#include "ContentsTree.h"
#include "ContentsWalk.h"
#include "LoadWatcher.h"
#include "PdfJob.h"
#include "nsCOMPtr.h"
#include "nsFileURL.h"
#include "nsNativeCharset.h"
#include "nsIDOM.h"
#include "nsIServiceManager.h"

namespace {

// Elements of the host's two stacks (the stacks own and delete them).
struct CItemEntry : public CObject {
    explicit CItemEntry(HTREEITEM h) : hItem(h) {}
    HTREEITEM hItem;
};
struct CRecordEntry : public CObject {
    explicit CRecordEntry(TocRecord* p) : pRecord(p) {}
    TocRecord* pRecord;
};

// The text in the ANSI code page (the component kit's conversion).
std::string ToAnsi(const nsAString& wide) {
    NS_ConvertUTF16toAnsi ansi(wide);
    return std::string(ansi.get(), ansi.Length());
}

nsCOMPtr<IPdfJob> GetJob(nsIServiceManager* sm) {
    nsCOMPtr<IPdfJob> job;
    if (sm) sm->GetService(CLSID_PdfJob, NS_GET_IID(IPdfJob), getter_AddRefs(job));
    return job;
}

HTREEITEM InsertItem(HWND hTree, const char* text, HTREEITEM hParent, LPARAM data) {
    TVINSERTSTRUCTA ins = {};
    ins.hParent = hParent ? hParent : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageA(hTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Inserts one entry's item and record, and records its page; false when
// the tree took no item.
bool AddEntry(CGeckoHost* host, const ContentsEntry& entry, CContentsTree* tree, IPdfJob* job) {
    HWND hTree = tree->GetSafeHwnd();
    HTREEITEM hItem = InsertItem(hTree, ToAnsi(entry.title).c_str(), host->m_hParentItem, host->m_nItemCounter);
    if (!hItem) return false;
    host->m_contentsItems.push_back(CGeckoHost::ContentsItem{hItem, host->m_hParentItem, host->m_nItemCounter});
    host->m_bFoundName = 1;
    host->m_hCurrentItem = hItem;
    ++host->m_nItemCounter;
    TocRecord* record = nullptr;
    if (job && NS_SUCCEEDED(job->AddTocRecord(&record)) && record) {
        record->SetName(entry.title.get());
        record->parent = host->m_pParentRecord;
    }
    host->m_pCurrentRecord = record;

    CStringList* paths = tree->m_pPathList;
    if (entry.hasPage) {
        std::string page = ContentsLocalPath(ToAnsi(entry.page));
        // Entries before this one without a page were padded already, so the
        // path lands at this item's index.
        paths->AddTail(CString(page.c_str()));
        if (job) job->ListFolderFiles(page.c_str());
        if (record) {
            record->SetPage(page.c_str());
            // A bookmark of an entry without a page leads to the first page
            // below it; the entry's own path stays "": selecting it, or
            // converting it, loads nothing.
            for (TocRecord* up = record->parent; up; up = up->parent)
                if (!up->page) up->SetPage(page.c_str());
        }
    }

    // Entries without a page get an empty path, so that item data stays an
    // index into the list.
    INT_PTR items = static_cast<INT_PTR>(::SendMessageA(hTree, TVM_GETCOUNT, 0, 0));
    while (paths->GetCount() < items) paths->AddTail(CString());
    return true;
}

// Deepest nesting of entries. Lists nested deeper (only a broken or hostile
// contents file has them) add their entries at this depth: a tree control
// removes and draws its items recursively, and every entry walks up through
// its ancestors.
const INT_PTR kMaxDepth = 256;

void PushParents(CGeckoHost* host) {
    if (host->m_pItemStack->GetCount() >= kMaxDepth) {
        // The parent stays; the matching pop restores it.
        host->m_pItemStack->AddHead(new CItemEntry(host->m_hParentItem));
        host->m_pRecordStack->AddHead(new CRecordEntry(host->m_pParentRecord));
        return;
    }
    host->m_pItemStack->AddHead(new CItemEntry(host->m_hCurrentItem));
    host->m_hParentItem = host->m_hCurrentItem;
    host->m_pRecordStack->AddHead(new CRecordEntry(host->m_pCurrentRecord));
    host->m_pParentRecord = host->m_pCurrentRecord;
}

void PopParents(CGeckoHost* host) {
    if (!host->m_pItemStack->IsEmpty()) delete host->m_pItemStack->RemoveHead();
    if (!host->m_pRecordStack->IsEmpty()) delete host->m_pRecordStack->RemoveHead();
    CItemEntry* item = static_cast<CItemEntry*>(host->m_pItemStack->GetHeadOrNull());
    CRecordEntry* rec = static_cast<CRecordEntry*>(host->m_pRecordStack->GetHeadOrNull());
    host->m_hParentItem = item ? item->hItem : nullptr;
    host->m_pParentRecord = rec ? rec->pRecord : nullptr;
}

}  // namespace

void CGeckoHost::LoadContents(const char* pszPath, CContentsTree* pTree) {
    if (!pszPath || !*pszPath || !pTree || !pTree->GetSafeHwnd()) return;
    CBrowserWrapper* browser = EnsureBrowser();
    if (!browser) return;
    CLoadWatcher& watcher = CLoadWatcher::Get();
    watcher.Attach(browser);

    std::string url = pszPath;
    if (url.compare(0, 5, "file:") != 0) url = NS_BuildFileURL(pszPath);
    watcher.Starting();
    if (!browser->LoadUrl(url.c_str())) {
        watcher.Abandoned();
        return;
    }

    // The copy of the tree's items starts with its first file, or with
    // another tree.
    if (m_nItemCounter == 0 || m_hContentsTree != pTree->GetSafeHwnd()) m_contentsItems.clear();
    m_hContentsTree = pTree->GetSafeHwnd();
    nsCOMPtr<IPdfJob> job = GetJob(m_pServiceManager);
    if (job) {
        // One table of contents per CHM: later contents files append.
        if (m_nItemCounter == 0) job->ClearContents();
        job->SetBaseFolder(g_szChmFolder);
        job->SetPageMode(0);
    }
    m_pCurrentRecord = nullptr;
    m_pParentRecord = nullptr;

    // The browser ends every load, also one that fails; the PDF Utility, when
    // there is one, has been told by then too.
    if (!RunNestedLoop([&]() -> BOOL { return watcher.LastEnded(); })) return;
    if (job) job->SetLoaded(0);
    if (NS_FAILED(watcher.LastStatus())) return;

    nsCOMPtr<nsIDOMDocument> doc;
    doc = browser->GetDocument();
    if (doc) doc->Release();  // GetDocument gave a reference; the nsCOMPtr took another
    if (!doc) return;
    nsCOMPtr<nsIDOMNodeList> bodies;
    if (NS_FAILED(doc->GetElementsByTagName(nsAutoString(u"BODY"), getter_AddRefs(bodies))) || !bodies)
        return;
    nsCOMPtr<nsIDOMNode> body;
    if (NS_FAILED(bodies->Item(0, getter_AddRefs(body))) || !body) return;

    m_hCurrentItem = nullptr;
    m_hParentItem = nullptr;
    // The tree is drawn once, when all entries are in: a tree control that
    // redraws at each insertion takes quadratic time over a long list.
    HWND hTree = pTree->GetSafeHwnd();
    ::SendMessageA(hTree, WM_SETREDRAW, FALSE, 0);
    BuildToc(body, pTree);
    ::SendMessageA(hTree, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hTree, nullptr, TRUE);
    m_hCurrentItem = nullptr;
    m_hParentItem = nullptr;
}

void CGeckoHost::BuildToc(nsIDOMNode* pNode, CContentsTree* pTree) {
    if (!pNode || !pTree || !pTree->GetSafeHwnd() || !pTree->m_pPathList) return;
    nsCOMPtr<IPdfJob> job = GetJob(m_pServiceManager);

    // Entries become tree items under the entry read before their list
    // began, and records of the job under its record.
    class CTocBuilder : public ContentsSink {
    public:
        CTocBuilder(CGeckoHost* host, CContentsTree* tree, IPdfJob* job)
            : m_host(host), m_tree(tree), m_job(job) {}
        bool Entry(const ContentsEntry& entry) override { return AddEntry(m_host, entry, m_tree, m_job); }
        void ListBegin() override { PushParents(m_host); }
        void ListEnd() override { PopParents(m_host); }
        void MergedBegin() override {
            m_saved.push_back(Saved{m_host->m_hCurrentItem, m_host->m_pCurrentRecord});
        }
        void MergedEnd() override {
            m_host->m_hCurrentItem = m_saved.back().hItem;
            m_host->m_pCurrentRecord = m_saved.back().pRecord;
            m_saved.pop_back();
        }

    private:
        struct Saved {
            HTREEITEM hItem;
            TocRecord* pRecord;
        };
        CGeckoHost* m_host;
        CContentsTree* m_tree;
        IPdfJob* m_job;
        std::vector<Saved> m_saved;
    };
    m_bFoundName = 0;
    CTocBuilder builder(this, pTree, job);
    WalkContents(pNode, builder);
}

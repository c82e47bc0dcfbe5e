// GeckoHostContents.cpp - loading a contents file (.hhc) into the contents
// model and the job's table of contents.
//
// The walk (ContentsWalk.h) reads the file's document; here each titled
// OBJECT becomes one entry of the model under the entry that was read just
// before the enclosing list began (the model's view shows it at once), and
// one TocRecord of the job.
#include "GeckoHost.h"

#include <string>
#include <vector>

#include "BrowserWrapper.h"
#include "ContentsModel.h"
#include "ContentsWalk.h"
#include "heap_hooks.h"
#include "LoadWatcher.h"
#include "PdfJob.h"
#include "nsCOMPtr.h"
#include "nsFileURL.h"
#include "nsHtmlDocument.h"
#include "nsNativeCharset.h"
#include "nsIDOM.h"
#include "nsIServiceManager.h"

namespace {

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

// Deepest nesting of entries. Lists nested deeper (only a broken or hostile
// contents file has them) add their entries at this depth: a tree control
// removes and draws its items recursively, and every entry walks up through
// its ancestors.
const size_t kMaxDepth = 256;

// Entries become entries of the model under the entry read before their
// list began, and records of the job under its record.
class CTocBuilder : public ContentsSink {
public:
    CTocBuilder(CContentsModel& contents, IPdfJob* job) : m_contents(contents), m_job(job) {}

    bool Entry(const ContentsEntry& entry) override {
        const std::string page = entry.hasPage ? ContentsLocalPath(ToAnsi(entry.page)) : std::string();
        const int nIndex = m_contents.Add(m_current.parent(), ToAnsi(entry.title), page);
        if (nIndex < 0) return false;
        m_current.entry = nIndex;
        TocRecord* record = nullptr;
        if (m_job && NS_SUCCEEDED(m_job->AddTocRecord(&record)) && record) {
            record->SetName(entry.title.get());
            record->parent = m_current.parentRecord();
        }
        m_current.record = record;
        if (entry.hasPage) {
            if (m_job) m_job->ListFolderFiles(page.c_str());
            if (record) {
                record->SetPage(page.c_str());
                // A bookmark of an entry without a page leads to the first
                // page below it; the entry's own path stays "": selecting
                // it, or converting it, loads nothing.
                for (TocRecord* up = record->parent; up; up = up->parent)
                    if (!up->page) up->SetPage(page.c_str());
            }
        }
        return true;
    }
    void ListBegin() override {
        // Beyond the deepest nesting the parent stays; the matching end
        // restores it.
        if (m_current.parents.size() >= kMaxDepth)
            m_current.parents.push_back(m_current.parents.back());
        else
            m_current.parents.push_back(Parent{m_current.entry, m_current.record});
    }
    void ListEnd() override {
        if (!m_current.parents.empty()) m_current.parents.pop_back();
    }
    void MergedBegin() override { m_saved.push_back(Parent{m_current.entry, m_current.record}); }
    void MergedEnd() override {
        m_current.entry = m_saved.back().entry;
        m_current.record = m_saved.back().record;
        m_saved.pop_back();
    }

private:
    struct Parent {
        int entry;
        TocRecord* record;
    };
    struct State {
        int entry = -1;              // the entry read last
        TocRecord* record = nullptr; // its record
        std::vector<Parent> parents; // the enclosing lists' parents, innermost last
        int parent() const { return parents.empty() ? -1 : parents.back().entry; }
        TocRecord* parentRecord() const { return parents.empty() ? nullptr : parents.back().record; }
    };
    CContentsModel& m_contents;
    IPdfJob* m_job;
    State m_current;
    std::vector<Parent> m_saved;
};

}  // namespace

void CGeckoHost::LoadContents(const char* pszPath, CContentsModel& contents) {
    if (!pszPath || !*pszPath) return;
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

    nsCOMPtr<IPdfJob> job = GetJob(m_pServiceManager);
    if (job) {
        // One table of contents per CHM: later contents files append.
        if (contents.IsEmpty()) job->ClearContents();
        job->SetBaseFolder(contents.GetFolder());
        job->SetPageMode(0);
    }

    // The browser ends every load, also one that fails; the PDF Utility, when
    // there is one, has been told by then too.
    if (!RunNestedLoop([&]() -> BOOL { return watcher.LastEnded(); })) return;
    if (job) job->SetLoaded(0);
    if (NS_FAILED(watcher.LastStatus())) return;

    {
        nsCOMPtr<nsIDOMDocument> doc;
        doc = browser->GetDocument();
        if (doc) doc->Release();  // GetDocument gave a reference; the nsCOMPtr took another
        if (!doc) return;
        nsCOMPtr<nsIDOMNodeList> bodies;
        if (NS_FAILED(doc->GetElementsByTagName(nsAutoString(u"BODY"), getter_AddRefs(bodies))) || !bodies)
            return;
        nsCOMPtr<nsIDOMNode> body;
        if (NS_FAILED(bodies->Item(0, getter_AddRefs(body))) || !body) return;

        // A view may hold its drawing until all entries are in: a tree control
        // that redraws at each insertion takes quadratic time over a long list.
        contents.BeginBatch();
        BuildToc(body, contents);
        contents.EndBatch();
    }
    // Nothing reads the contents file's document again: its nodes (tens of
    // megabytes for a contents of tens of thousands of entries) need not
    // wait for the browser's next load.
    NS_ReleaseDocument(browser->GetWebBrowser());
    // The extraction and the contents walk freed most of what they made
    // (on a help file of thousands of pages, tens of megabytes in blocks of
    // every size): the memory of the runs left wholly free goes back, for
    // the conversion to take in the sizes it needs.
    tw::heap::TrimFreeRuns();
}

void CGeckoHost::BuildToc(nsIDOMNode* pNode, CContentsModel& contents) {
    if (!pNode) return;
    nsCOMPtr<IPdfJob> job = GetJob(m_pServiceManager);
    CTocBuilder builder(contents, job);
    WalkContents(pNode, builder);
}

// The conversion job component: its slot table, the URL searches, the
// folder list, the table of contents, links, and the shared state.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PdfJob.h"
#include "TestFiles.h"
#include "nsCOMPtr.h"
#include "nsFileURL.h"
#include "nsIComponentRegistrar.h"
#include "nsIServiceManager.h"
#include "nsXPCOM.h"

namespace {

// Calls the job's virtual slot n as the PDF Utility does: through the
// table, by position.
template <class R = nsresult, class... A>
R CallSlot(IPdfJob* job, int slot, A... args) {
    using Fn = R (*)(IPdfJob*, A...);
    Fn* table = *reinterpret_cast<Fn**>(job);
    return table[slot](job, args...);
}

// An extracted CHM: a folder whose name holds '#' and a blank, with files in
// nested folders.
std::string g_folder;
const char* const kFiles[] = {"index.htm", "50% off.htm", "sub\\a.htm",
                              "sub\\deeper\\b.htm", "img\\pic.gif"};

void WriteFixtureFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    DWORD written = 0;
    ::WriteFile(h, "<html></html>", 13, &written, nullptr);
    CloseHandle(h);
}

std::string Url(const char* page) { return NS_BuildFileURL(g_folder.c_str(), page); }

class JobTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        g_folder = std::string(temp) + "tw job C#" + std::to_string(GetCurrentProcessId()) +
                   ".chm";
        RemoveTree(g_folder);
        CreateDirectoryA(g_folder.c_str(), nullptr);
        CreateDirectoryA((g_folder + "\\sub").c_str(), nullptr);
        CreateDirectoryA((g_folder + "\\sub\\deeper").c_str(), nullptr);
        CreateDirectoryA((g_folder + "\\img").c_str(), nullptr);
        for (const char* f : kFiles) WriteFixtureFile(g_folder + "\\" + f);
    }
    static void TearDownTestSuite() { RemoveTree(g_folder); }

    void SetUp() override {
        ASSERT_EQ(NS_OK, NS_InitXPCOM2(getter_AddRefs(m_sm), nullptr, nullptr));
        nsCOMPtr<nsIComponentRegistrar> registrar = do_QueryInterface(m_sm);
        ASSERT_NE(nullptr, registrar.get());
        nsCOMPtr<nsIFactory> factory = new CPdfJobFactory();
        ASSERT_EQ(NS_OK, registrar->RegisterFactory(CLSID_PdfJob, nullptr, nullptr, factory));
        ASSERT_EQ(NS_OK, m_sm->GetService(CLSID_PdfJob, NS_GET_IID(IPdfJob),
                                          getter_AddRefs(m_job)));
        m_job->ClearContents();
        m_job->Reset();
    }
    void TearDown() override {
        m_job = nullptr;
        NS_ShutdownXPCOM(m_sm);
        m_sm = nullptr;
    }

    // Base folder set and the folder's files listed, as the contents walk does.
    void OpenFolder() {
        ASSERT_EQ(NS_OK, m_job->SetBaseFolder(g_folder.c_str()));
        ASSERT_EQ(NS_OK, m_job->ListFolderFiles("index.htm"));
    }

    // Marks every file wanted, then takes the extra pages in list order.
    std::vector<std::string> FolderListOrder() {
        int id = 0;
        for (const char* f : kFiles) EXPECT_EQ(NS_OK, m_job->AddLinkTarget(Url(f).c_str(), &id));
        std::vector<std::string> order;
        FolderFileRec* rec = nullptr;
        while (m_job->GetNextExtraPage(&rec) == NS_OK && order.size() < 20) {
            order.push_back(rec->url);
            rec->done = 1;
        }
        return order;
    }

    nsCOMPtr<nsIServiceManager> m_sm;
    nsCOMPtr<IPdfJob> m_job;
};

}  // namespace

TEST_F(JobTest, SlotTableAnswersByPosition) {
    IPdfJob* job = m_job;
    // 0-2: nsISupports.
    void* p = nullptr;
    EXPECT_EQ(NS_OK, CallSlot(job, 0, &NS_GET_IID(IPdfJob), &p));
    EXPECT_EQ(static_cast<void*>(job), p);
    EXPECT_EQ(NS_OK, CallSlot(job, 0, &NS_GET_IID(nsISupports), &p));
    EXPECT_EQ(NS_NOINTERFACE, CallSlot(job, 0, &NS_GET_IID(nsIFactory), &p));
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(NS_ERROR_NULL_POINTER, CallSlot(job, 0, &NS_GET_IID(IPdfJob), (void**)nullptr));
    nsrefcnt n = CallSlot<nsrefcnt>(job, 1);
    EXPECT_EQ(n - 1, CallSlot<nsrefcnt>(job, 2));
    job->Release();  // the two references taken by the queries above
    job->Release();

    // String pairs: set by slot, read by slot and by name.
    typedef nsresult (IPdfJob::*Getter)(char*);
    struct Pair {
        int set;
        Getter get;
    } pairs[] = {
        {5, &IPdfJob::GetPdfFile},      {10, &IPdfJob::GetCurrentPage},
        {28, &IPdfJob::GetAuthor},      {30, &IPdfJob::GetTitle},
        {32, &IPdfJob::GetKeywords},    {34, &IPdfJob::GetCreator},
        {36, &IPdfJob::GetSubject},     {38, &IPdfJob::GetProducer},
        {45, &IPdfJob::GetExtraString}, {53, &IPdfJob::GetStringA},
        {57, &IPdfJob::GetStringB},
    };
    for (const Pair& pair : pairs) {
        std::string text = "slot " + std::to_string(pair.set);
        ASSERT_EQ(NS_OK, CallSlot(job, pair.set, text.c_str())) << pair.set;
        char bySlot[64] = "?", byName[64] = "?";
        EXPECT_EQ(NS_OK, CallSlot(job, pair.set + 1, bySlot));
        EXPECT_EQ(NS_OK, (job->*pair.get)(byName));
        EXPECT_EQ(text, bySlot) << "slot " << pair.set + 1;
        EXPECT_EQ(text, byName) << "slot " << pair.set + 1;
    }

    // Int pairs.
    int slots[][2] = {{7, 8}, {18, 19}, {20, 21}, {26, 27}};
    for (auto& s : slots) {
        int value = -1;
        ASSERT_EQ(NS_OK, CallSlot(job, s[0], 100 + s[0]));
        EXPECT_EQ(NS_OK, CallSlot(job, s[1], &value));
        EXPECT_EQ(100 + s[0], value) << "slot " << s[1];
    }
    int loaded = 0, done = 0, mode = 0;
    job->GetLoaded(&loaded);
    job->GetDone(&done);
    job->GetPageMode(&mode);
    EXPECT_EQ(118, loaded);
    EXPECT_EQ(126, done);
    EXPECT_EQ(120, mode);
    EXPECT_EQ(NS_OK, CallSlot(job, 9));  // ClearIdBase
    int base = 0;
    EXPECT_EQ(PDFJOB_E_NOTINITIALISED, job->GetIdBase(&base));
    EXPECT_EQ(NS_OK, CallSlot(job, 22, 4));  // SetPageCount
    int pages = 0;
    EXPECT_EQ(NS_OK, CallSlot(job, 23, &pages));
    EXPECT_EQ(4, pages);

    // 47/48: the page setup pointer, kept not owned.
    PageSetupRec* setup = reinterpret_cast<PageSetupRec*>(&pages);
    PageSetupRec* back = nullptr;
    EXPECT_EQ(NS_OK, CallSlot(job, 47, setup));
    EXPECT_EQ(NS_OK, CallSlot(job, 48, &back));
    EXPECT_EQ(setup, back);

    // The reserved slots do nothing and succeed.
    EXPECT_EQ(NS_OK, CallSlot(job, 4));
    for (int slot : {3, 43, 44, 49, 50, 51, 52, 55, 56})
        EXPECT_EQ(NS_OK, CallSlot(job, slot, static_cast<void*>(&pages))) << slot;

    // 40, 12, 13, 14, 24, 25: folder, files, loads, links.
    EXPECT_EQ(NS_OK, CallSlot(job, 40, g_folder.c_str()));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, CallSlot(job, 12, ""));
    EXPECT_EQ(NS_OK, CallSlot(job, 12, "index.htm"));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, CallSlot(job, 13, Url("index.htm").c_str()));
    EXPECT_EQ(NS_OK, CallSlot(job, 13, Url("index.htm").c_str()));
    int id = 0;
    EXPECT_EQ(NS_OK, CallSlot(job, 25, Url("sub\\a.htm#x").c_str(), &id));
    EXPECT_EQ(1, id);
    FolderFileRec* extra = nullptr;
    EXPECT_EQ(NS_OK, CallSlot(job, 14, &extra));
    ASSERT_NE(nullptr, extra);
    EXPECT_EQ(Url("sub\\a.htm"), extra->url);
    EXPECT_EQ(NS_OK, CallSlot(job, 10, "sub\\a.htm"));
    EXPECT_EQ(NS_OK, CallSlot(job, 24, "x", &id));
    EXPECT_EQ(1, id);

    // 15, 16, 17, 41, 42: the table of contents.
    TocRecord* rec = nullptr;
    TocRecord* pending = nullptr;
    EXPECT_EQ(NS_OK, CallSlot(job, 15, &rec));
    ASSERT_NE(nullptr, rec);
    EXPECT_EQ(NS_OK, CallSlot(job, 16, &pending));
    EXPECT_EQ(rec, pending);
    EXPECT_EQ(NS_OK, CallSlot(job, 17, 7));
    EXPECT_EQ(7, rec->value);
    rec->handled = 1;
    EXPECT_EQ(PDFJOB_E_NOTFOUND, CallSlot(job, 16, &pending));
    EXPECT_EQ(NS_OK, CallSlot(job, 41));  // Reset
    EXPECT_EQ(NS_OK, CallSlot(job, 16, &pending));
    EXPECT_EQ(rec, pending);
    EXPECT_EQ(NS_OK, CallSlot(job, 42));  // ClearContents
    EXPECT_EQ(PDFJOB_E_NOTFOUND, CallSlot(job, 16, &pending));
    EXPECT_EQ(nullptr, pending);
}

TEST_F(JobTest, ShouldLoadUrlIgnoresFragmentsCaseAndSeparators) {
    OpenFolder();
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("sub\\a.htm#one").c_str()));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(Url("sub\\a.htm#two").c_str()));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(Url("SUB/A.HTM").c_str()));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(Url("sub\\deeper\\..\\a.htm").c_str()));
    // '%' and blanks in a file name.
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("50% off.htm").c_str()));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(Url("50% off.htm#x").c_str()));
    // A page not in the folder list says load, every time.
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("missing.htm").c_str()));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("missing.htm").c_str()));
    // No url: skip. Not a URI: load.
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(nullptr));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(""));
    // Reset forgets what was loaded.
    m_job->Reset();
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("sub\\a.htm").c_str()));
}

TEST_F(JobTest, ListFolderFilesFillsTheListOnceInFolderOrder) {
    EXPECT_EQ(PDFJOB_E_NOTINITIALISED, m_job->ListFolderFiles("index.htm"))
        << "no base folder yet";
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ListFolderFiles(nullptr));
    OpenFolder();
    std::vector<std::string> order = FolderListOrder();
    ASSERT_EQ(5u, order.size());
    // A folder's files come where the folder is met.
    int a = -1, b = -1;
    for (int i = 0; i < 5; ++i) {
        if (order[i] == Url("sub\\a.htm")) a = i;
        if (order[i] == Url("sub\\deeper\\b.htm")) b = i;
    }
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(1, std::abs(a - b));

    // Listing again changes nothing, even for another folder.
    std::string other = g_folder + "\\sub";
    m_job->SetBaseFolder(other.c_str());
    EXPECT_EQ(NS_OK, m_job->ListFolderFiles("x.htm"));
    m_job->SetBaseFolder(g_folder.c_str());
    m_job->Reset();
    EXPECT_EQ(5u, FolderListOrder().size());
    // ClearContents empties it; the next listing reads the folder now set.
    m_job->ClearContents();
    m_job->SetBaseFolder(other.c_str());
    EXPECT_EQ(NS_OK, m_job->ListFolderFiles("a.htm"));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("sub\\a.htm").c_str()));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(Url("sub\\a.htm").c_str()));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("index.htm").c_str()));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("index.htm").c_str()))
        << "index.htm is outside the folder now listed";
}

// The folder list taken while the extraction still wrote the folder is
// taken again once it has: files written after the first listing are found
// too. Without a list taken, nothing is listed before the walk asks.
TEST_F(JobTest, RescanTakesTheFolderListAgain) {
    const std::string folder = g_folder + "\\sub\\deeper";
    const std::string late = folder + "\\late.htm";
    DeleteFileA(late.c_str());
    m_job->SetBaseFolder(folder.c_str());
    RescanJobFolderFiles();
    int id = 0;
    EXPECT_EQ(NS_ERROR_FAILURE, m_job->AddLinkTarget(NS_BuildFileURL(folder.c_str(), "b.htm").c_str(), &id))
        << "nothing listed yet";
    ASSERT_EQ(NS_OK, m_job->ListFolderFiles("b.htm"));
    WriteFixtureFile(late);
    EXPECT_EQ(NS_ERROR_FAILURE, m_job->AddLinkTarget(NS_BuildFileURL(folder.c_str(), "late.htm#x").c_str(), &id));
    RescanJobFolderFiles();
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(NS_BuildFileURL(folder.c_str(), "late.htm#x").c_str(), &id));
    FolderFileRec* extra = nullptr;
    ASSERT_EQ(NS_OK, m_job->GetNextExtraPage(&extra));
    EXPECT_EQ(NS_BuildFileURL(folder.c_str(), "late.htm"), extra->url);
    DeleteFileA(late.c_str());
}

TEST_F(JobTest, IdBaseIsNotInitialisedUntilSet) {
    int base = -1;
    EXPECT_EQ(PDFJOB_E_NOTINITIALISED, m_job->GetIdBase(&base));
    EXPECT_EQ(-1, base);
    m_job->SetIdBase(100);
    EXPECT_EQ(NS_OK, m_job->GetIdBase(&base));
    EXPECT_EQ(100, base);
    m_job->Reset();
    EXPECT_EQ(PDFJOB_E_NOTINITIALISED, m_job->GetIdBase(&base));
    m_job->SetIdBase(5);
    m_job->ClearContents();  // keeps the id base
    EXPECT_EQ(NS_OK, m_job->GetIdBase(&base));
    EXPECT_EQ(5, base);
    EXPECT_EQ(NS_ERROR_NULL_POINTER, m_job->GetIdBase(nullptr));
}

TEST_F(JobTest, ResetGivesTheFirstTocRecordAgainAndKeepsTheContents) {
    TocRecord* recs[3] = {};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(NS_OK, m_job->AddTocRecord(&recs[i]));
        EXPECT_EQ(nullptr, recs[i]->name) << "records start zeroed";
        EXPECT_EQ(0, recs[i]->handled);
        ASSERT_TRUE(recs[i]->SetName(u"Title"));
        ASSERT_TRUE(recs[i]->SetPage("page.htm"));
    }
    recs[1]->parent = recs[0];
    TocRecord* pending = nullptr;
    while (m_job->GetNextPendingTocRecord(&pending) == NS_OK) pending->handled = 1;
    EXPECT_EQ(nullptr, pending);
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->SetPendingTocRecordValue(1));
    m_job->Reset();
    ASSERT_EQ(NS_OK, m_job->GetNextPendingTocRecord(&pending));
    EXPECT_EQ(recs[0], pending);
    EXPECT_TRUE(pending->name->Equals(u"Title"));
    EXPECT_STREQ("page.htm", pending->page);
    EXPECT_EQ(NS_ERROR_NULL_POINTER, m_job->AddTocRecord(nullptr));
}

TEST_F(JobTest, LinkIdsAndWantedPages) {
    OpenFolder();
    m_job->SetCurrentPage("sub\\a.htm");
    int id = 0;
    ASSERT_EQ(NS_OK, m_job->GetLinkId("x", &id));
    EXPECT_EQ(1, id);
    ASSERT_EQ(NS_OK, m_job->GetLinkId("y", &id));
    EXPECT_EQ(2, id);
    ASSERT_EQ(NS_OK, m_job->GetLinkId("x", &id));
    EXPECT_EQ(1, id);
    ASSERT_EQ(NS_OK, m_job->GetLinkId(nullptr, &id));
    EXPECT_EQ(3, id);
    // The same target reached as a link: the same id, and no page is wanted.
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("SUB/a.htm#x").c_str(), &id));
    EXPECT_EQ(1, id);
    FolderFileRec* extra = nullptr;
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->GetNextExtraPage(&extra));
    EXPECT_EQ(nullptr, extra);
    // A link to another file of the folder makes it wanted once.
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#top").c_str(), &id));
    EXPECT_EQ(4, id);
    ASSERT_EQ(NS_OK, m_job->GetNextExtraPage(&extra));
    EXPECT_EQ(Url("index.htm"), extra->url);
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(extra->url));  // loads it
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->GetNextExtraPage(&extra));
    // Outside the folder: a failure; not a URI: not found.
    EXPECT_EQ(NS_ERROR_FAILURE, m_job->AddLinkTarget(Url("missing.htm").c_str(), &id));
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->AddLinkTarget("", &id));
    // A page carrying its own fragment: the anchor replaces it.
    m_job->SetCurrentPage("sub\\a.htm#section");
    ASSERT_EQ(NS_OK, m_job->GetLinkId("y", &id));
    EXPECT_EQ(2, id);
    // Anchor names come from page content and have no length limit.
    std::string longAnchor(100000, 'n');
    int longId = 0, again = 0;
    ASSERT_EQ(NS_OK, m_job->GetLinkId(longAnchor.c_str(), &longId));
    ASSERT_EQ(NS_OK, m_job->GetLinkId(longAnchor.c_str(), &again));
    EXPECT_EQ(longId, again);
    EXPECT_EQ(5, longId);
    // Reset forgets the link targets and restarts the ids.
    m_job->Reset();
    m_job->SetCurrentPage("sub\\a.htm");
    ASSERT_EQ(NS_OK, m_job->GetLinkId("y", &id));
    EXPECT_EQ(1, id);
}

// The anchors of one page come in a row (a page's named positions): each
// gets an id of its own, the page is wanted once, a page in between or
// outside the folder is told apart, and a folder listed again is searched
// again.
TEST_F(JobTest, AnchorsOfOnePageInARow) {
    OpenFolder();
    int id = 0;
    for (const char* anchor : {"#a", "#b", "#c"}) {
        ASSERT_EQ(NS_OK, m_job->AddLinkTarget((Url("sub\\deeper\\b.htm") + anchor).c_str(), &id));
        EXPECT_EQ(anchor[1] - 'a' + 1, id);
    }
    EXPECT_EQ(NS_ERROR_FAILURE, m_job->AddLinkTarget(Url("missing.htm#a").c_str(), &id));
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#x").c_str(), &id));
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget((Url("sub\\deeper\\b.htm") + "#d").c_str(), &id));
    EXPECT_EQ(5, id);
    std::vector<std::string> wanted;
    FolderFileRec* rec = nullptr;
    while (m_job->GetNextExtraPage(&rec) == NS_OK && wanted.size() < 10) {
        wanted.push_back(rec->url);
        rec->done = 1;
    }
    EXPECT_EQ(std::vector<std::string>({Url("index.htm"), Url("sub\\deeper\\b.htm")}), wanted);

    m_job->ClearContents();
    m_job->Reset();
    OpenFolder();
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget((Url("sub\\deeper\\b.htm") + "#e").c_str(), &id));
    ASSERT_EQ(NS_OK, m_job->GetNextExtraPage(&rec));
    EXPECT_EQ(Url("sub\\deeper\\b.htm"), rec->url);
}

// The anchors of a page after the page itself are keyed without parsing
// the page again: each id is the one the same URL spelled otherwise (and
// so parsed in full) gets, and fragments differ where the parser says so.
TEST_F(JobTest, AnchorsAfterTheirPageGetTheIdsOfTheirFullParse) {
    OpenFolder();
    int top = 0;
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\a.htm").c_str(), &top));
    const char* const fragments[] = {"x", "Y", "y", "a.b-c_1", "a%20b", "a b", "%7E", "~"};
    std::vector<int> ids;
    for (const char* f : fragments) {
        int id = 0;
        ASSERT_EQ(NS_OK, m_job->AddLinkTarget((Url("sub\\a.htm") + "#" + f).c_str(), &id)) << f;
        ids.push_back(id);
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        int again = 0;
        ASSERT_EQ(NS_OK, m_job->AddLinkTarget((Url("SUB/./a.htm") + "#" + fragments[i]).c_str(), &again));
        EXPECT_EQ(ids[i], again) << fragments[i];
    }
    EXPECT_NE(ids[1], ids[2]);  // fragments keep their case
    int page = 0;
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("SUB/a.htm").c_str(), &page));
    EXPECT_EQ(top, page);
}

TEST_F(JobTest, PageCountAddsThePagesOfEarlierPages) {
    m_job->SetPageCount(3);
    m_job->SetCurrentPage("a.htm");
    int count = 0;
    m_job->GetPageCount(&count);
    EXPECT_EQ(3, count);
    m_job->SetPageCount(2);
    m_job->GetPageCount(&count);
    EXPECT_EQ(5, count);
    char page[32] = "?";
    m_job->GetCurrentPage(page);
    EXPECT_STREQ("a.htm", page);
    m_job->Reset();
    m_job->GetPageCount(&count);
    EXPECT_EQ(0, count);
    m_job->GetCurrentPage(page);
    EXPECT_STREQ("", page) << "no stored string reads as empty";
}

TEST_F(JobTest, ReleasingAnotherInstanceKeepsTheSharedJob) {
    OpenFolder();
    TocRecord* rec = nullptr;
    ASSERT_EQ(NS_OK, m_job->AddTocRecord(&rec));
    rec->SetPage("index.htm");
    {
        nsCOMPtr<IPdfJob> second = do_CreateInstance(CLSID_PdfJob);
        ASSERT_NE(nullptr, second.get());
        EXPECT_NE(m_job.get(), second.get());
        TocRecord* seen = nullptr;
        ASSERT_EQ(NS_OK, second->GetNextPendingTocRecord(&seen));
        EXPECT_EQ(rec, seen) << "every instance sees the same job";
    }
    TocRecord* pending = nullptr;
    ASSERT_EQ(NS_OK, m_job->GetNextPendingTocRecord(&pending));
    EXPECT_EQ(rec, pending);
    EXPECT_STREQ("index.htm", pending->page);
    EXPECT_EQ(PDFJOB_E_NOTFOUND, m_job->ShouldLoadUrl(Url("index.htm").c_str()));
    EXPECT_EQ(NS_OK, m_job->ShouldLoadUrl(Url("index.htm").c_str()));
}

TEST_F(JobTest, FactoryRefusesAggregationAndUnknownInterfaces) {
    nsCOMPtr<nsIFactory> factory = new CPdfJobFactory();
    nsCOMPtr<nsISupports> base = do_QueryInterface(factory);
    EXPECT_NE(nullptr, base.get());
    void* result = &result;
    EXPECT_EQ(NS_ERROR_NO_AGGREGATION, factory->CreateInstance(base, NS_GET_IID(IPdfJob), &result));
    EXPECT_EQ(nullptr, result);
    result = &result;
    EXPECT_EQ(NS_NOINTERFACE, factory->CreateInstance(nullptr, NS_GET_IID(nsIFactory), &result));
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(NS_OK, factory->LockFactory(PR_TRUE));
    // The refused instance is gone, and the service's job is untouched.
    TocRecord* rec = nullptr;
    EXPECT_EQ(NS_OK, m_job->AddTocRecord(&rec));
}

namespace {

// A target as the PDF Utility asks for it: a URL (AddLinkTarget), or an
// anchor of the current page (GetLinkId; no anchor: the page itself).
struct Target {
    std::string url;   // for AddLinkTarget, or empty
    std::string page;  // for GetLinkId
    std::string anchor;
    bool hasAnchor;
};

Target Link(const std::string& url) { return {url, "", "", false}; }
Target Anchor(const std::string& page, const char* anchor) {
    return {"", page, anchor ? anchor : "", anchor != nullptr};
}

nsresult IdOf(IPdfJob* job, const Target& t, int* id) {
    *id = 0;
    if (!t.url.empty()) return job->AddLinkTarget(t.url.c_str(), id);
    job->SetCurrentPage(t.page.c_str());
    return job->GetLinkId(t.hasAnchor ? t.anchor.c_str() : nullptr, id);
}

std::string Describe(const Target& t) {
    return t.url.empty() ? t.page + (t.hasAnchor ? " anchor " + t.anchor.substr(0, 40) : "") : t.url;
}

// Asks for each target in the order given; the ids that differ from the
// expected ones (the first few) fail the test.
void ExpectIds(IPdfJob* job, const std::vector<Target>& targets, const std::vector<size_t>& order,
               const std::vector<int>& expected, const char* pass) {
    int wrong = 0;
    for (size_t i : order) {
        int id = 0;
        nsresult rv = IdOf(job, targets[i], &id);
        if ((rv != NS_OK || id != expected[i]) && wrong++ < 5)
            ADD_FAILURE() << pass << ": " << Describe(targets[i]) << " gave " << id << " (rv "
                          << std::hex << rv << std::dec << "), not " << expected[i];
    }
    EXPECT_EQ(0, wrong) << pass;
}

}  // namespace

// A help file's link targets: tens of thousands, most of them anchors of a
// page after one another, pages of the same name in several folders, the
// same anchors on several pages, targets on other hosts, relative to the
// base, without a fragment, and a few longer than the blocks their texts
// are kept in. Each keeps its id when asked for again in another order, and
// after the base folder was set again (the index then made again from the
// URLs kept).
TEST_F(JobTest, ManyLinkTargetsKeepTheirIds) {
    OpenFolder();
    std::vector<Target> targets;
    const std::string longAnchor(70000, 'q');
    for (int d = 0; d < 6; ++d)
        for (int p = 0; p < 10; ++p) {
            const std::string dir = "d" + std::to_string(d), name = "p" + std::to_string(p) + ".htm";
            if (d == 0 && p == 1)
                for (const char* page : {"C:\\tw links\\d0\\p0.htm", "index.htm"}) {
                    targets.push_back(Anchor(page, longAnchor.c_str()));
                    targets.push_back(Anchor(page, (longAnchor + "r").c_str()));
                }
            for (const std::string& page : {"C:\\tw links\\" + dir + "\\" + name,
                                            "http://h" + std::to_string(d) + ".example/" + dir + "/" + name,
                                            dir + "\\" + name}) {
                targets.push_back(Anchor(page, nullptr));
                for (int a = 0; a < 160; ++a)
                    targets.push_back(Anchor(page, ("l" + std::to_string(10000 + a)).c_str()));
            }
        }
    for (const char* f : {"index.htm", "sub\\a.htm", "sub\\deeper\\b.htm"})
        for (int a = 0; a < 500; ++a) targets.push_back(Link(Url(f) + "#a" + std::to_string(a * 7919)));
    targets.push_back(Anchor("top.htm", nullptr));  // neither folder nor fragment
    ASSERT_GT(targets.size(), 30000u);

    std::vector<size_t> forward(targets.size()), backward, strided;
    std::vector<int> expected(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        forward[i] = i;
        expected[i] = static_cast<int>(i) + 1;
    }
    backward.assign(forward.rbegin(), forward.rend());
    for (size_t i = 0; i < targets.size(); ++i) strided.push_back(i * 7919 % targets.size());

    ExpectIds(m_job, targets, forward, expected, "added");
    ExpectIds(m_job, targets, backward, expected, "asked again");
    ASSERT_EQ(NS_OK, m_job->SetBaseFolder(g_folder.c_str()));
    ExpectIds(m_job, targets, strided, expected, "after the base was set again");
    int id = 0;
    ASSERT_EQ(NS_OK, m_job->GetLinkId("new", &id));
    EXPECT_EQ(static_cast<int>(targets.size()) + 1, id);
}

// Spellings of one target share its id: absolute or relative, the path's
// case, separators and dot segments, escaped or not; targets that differ
// only in a fragment's case, or in their folder, do not.
TEST_F(JobTest, EverySpellingOfATargetGetsItsId) {
    OpenFolder();
    const std::string folderUrl = NS_BuildFileURL(g_folder.c_str());
    const std::vector<std::vector<Target>> groups = {
        {Link(Url("sub\\a.htm#x")), Link("sub/a.htm#x"), Anchor("sub\\a.htm", "x"),
         Link(Url("SUB\\A.HTM") + "#x"), Link(Url("sub\\deeper\\..\\a.htm#x")),
         Link(folderUrl + "/sub/./a.htm#x"), Link(folderUrl + "\\sub\\a.htm#x"),
         Anchor(Url("sub\\a.htm"), "x"), Link("sub/%61.htm#x")},
        {Link(Url("sub\\a.htm#X")), Anchor("SUB/a.htm", "X")},
        {Link(Url("50% off.htm#a b")), Link("50%25%20off.htm#a%20b"), Anchor("50% off.htm", "a b"),
         Anchor(Url("50% off.htm"), "a%20b")},
        {Anchor("sub\\a.htm", nullptr), Link(Url("sub\\a.htm")), Link("./sub/a.htm")},
        {Link(Url("sub\\deeper\\b.htm#x")), Link("sub/deeper/b.htm#x")},
    };
    std::vector<int> ids;
    for (const auto& group : groups) {
        int first = 0;
        ASSERT_EQ(NS_OK, IdOf(m_job, group[0], &first)) << Describe(group[0]);
        ids.push_back(first);
        for (const Target& t : group) {
            int id = 0;
            EXPECT_EQ(NS_OK, IdOf(m_job, t, &id)) << Describe(t);
            EXPECT_EQ(first, id) << Describe(t);
        }
    }
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5}), ids);
}

// A new base folder keys every target again from its URL as it was given:
// a relative one now names a page under the new folder, and where two
// targets come to share a key, the first after the search cursor is found
// (the cursor stays at the last target found).
TEST_F(JobTest, NewBaseFolderKeysTargetsAgainFromTheirUrls) {
    OpenFolder();
    const std::string sub = g_folder + "\\sub";
    int x = 0, a = 0, z = 0, b = 0, id = 0;
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#x").c_str(), &x));  // 0
    ASSERT_EQ(NS_OK, IdOf(m_job, Anchor("a.htm", "y"), &a));                  // 1: relative
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\deeper\\b.htm#z").c_str(), &z));  // 2
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\a.htm#y").c_str(), &b));  // 3
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4}), std::vector<int>({x, a, z, b}));

    ASSERT_EQ(NS_OK, m_job->SetBaseFolder(sub.c_str()));
    // Targets 1 and 3 are one page now; absolute targets keep their keys.
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\deeper\\b.htm#z").c_str(), &id));
    EXPECT_EQ(z, id);
    ASSERT_EQ(NS_OK, IdOf(m_job, Anchor("a.htm", "y"), &id));
    EXPECT_EQ(b, id) << "the first after the cursor (at target 2)";
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#x").c_str(), &id));
    EXPECT_EQ(x, id);
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\a.htm#y").c_str(), &id));
    EXPECT_EQ(a, id) << "the first after the cursor (at target 0)";
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget("a.htm#y", &id));
    EXPECT_EQ(a, id) << "the cursor stays at the target found";

    // Back to the first folder: each target as it was keyed at first.
    ASSERT_EQ(NS_OK, m_job->SetBaseFolder(g_folder.c_str()));
    ASSERT_EQ(NS_OK, IdOf(m_job, Anchor("a.htm", "y"), &id));
    EXPECT_EQ(a, id);
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\a.htm#y").c_str(), &id));
    EXPECT_EQ(b, id);
}

// Reset forgets the targets and counts the ids from 1 again; ClearContents
// forgets them and goes on counting; ClearIdBase counts from 1 again and
// keeps the targets and their ids.
TEST_F(JobTest, ForgettingTargetsAndRestartingTheIds) {
    OpenFolder();
    int id = 0;
    for (const char* f : {"index.htm#1", "index.htm#2", "sub\\a.htm#3"})
        ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url(f).c_str(), &id));
    EXPECT_EQ(3, id);

    m_job->ClearContents();
    OpenFolder();
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("sub\\a.htm#3").c_str(), &id));
    EXPECT_EQ(4, id) << "a new target: the count goes on";
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#1").c_str(), &id));
    EXPECT_EQ(5, id);

    m_job->ClearIdBase();
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#2").c_str(), &id));
    EXPECT_EQ(1, id);
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#9").c_str(), &id));
    EXPECT_EQ(2, id);
    const struct {
        const char* page;
        int id;
    } kept[] = {{"sub\\a.htm#3", 4}, {"index.htm#1", 5}, {"index.htm#2", 1}, {"index.htm#9", 2}};
    for (const auto& k : kept) {
        ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url(k.page).c_str(), &id));
        EXPECT_EQ(k.id, id) << k.page;
    }

    m_job->Reset();
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#9").c_str(), &id));
    EXPECT_EQ(1, id);
    ASSERT_EQ(NS_OK, m_job->AddLinkTarget(Url("index.htm#1").c_str(), &id));
    EXPECT_EQ(2, id);
}

namespace {

// The memory of the job's link targets and indexes, its blocks counted,
// running out once a budget of blocks is spent.
struct CountingAllocator {
    static int live;    // blocks not given back
    static int made;    // blocks given
    static int budget;  // blocks still to give; -1: no limit
    static void* Allocate(size_t bytes) {
        if (budget == 0) return nullptr;
        if (budget > 0) --budget;
        void* block = std::malloc(bytes);
        if (block) ++live, ++made;
        return block;
    }
    static void Release(void* block) {
        --live;
        std::free(block);
    }
};
int CountingAllocator::live = 0;
int CountingAllocator::made = 0;
int CountingAllocator::budget = -1;

// Puts the counting allocator in for a test, and malloc back after it.
struct UseCountingAllocator {
    UseCountingAllocator() {
        CountingAllocator::live = CountingAllocator::made = 0;
        CountingAllocator::budget = -1;
        SetJobAllocatorForTest(&CountingAllocator::Allocate, &CountingAllocator::Release);
    }
    ~UseCountingAllocator() { SetJobAllocatorForTest(nullptr, nullptr); }
};

}  // namespace

// Contents records and their pages live in blocks of the job's memory:
// records over several blocks keep their places and each its own page (a
// page named again, a page too long for a block, a page replaced or
// cleared); memory running out at any block fails that call alone and
// keeps what was there; ClearContents gives every block back.
TEST_F(JobTest, ContentsRecordsKeepTheirPagesInTheJobsBlocks) {
    UseCountingAllocator allocator;
    const std::string longPage(70000, 'p');
    auto pageOf = [&](int i) {
        if (i == 1500) return longPage;
        return "class" + std::to_string(i % 700) + ".html#m" + std::to_string(i % 3);
    };
    const int n = 2600;
    for (int budget : {-1, 0, 1, 2, 3, 4, 5, 6}) {
        std::vector<TocRecord*> recs;
        std::vector<std::string> pages;
        CountingAllocator::budget = budget;
        for (int i = 0; i < n; ++i) {
            TocRecord* rec = nullptr;
            if (m_job->AddTocRecord(&rec) != NS_OK) {
                ASSERT_NE(-1, budget);
                EXPECT_EQ(nullptr, rec);
                CountingAllocator::budget = -1;
                ASSERT_EQ(NS_OK, m_job->AddTocRecord(&rec));
            }
            ASSERT_NE(nullptr, rec);
            EXPECT_EQ(nullptr, rec->page) << "records start zeroed";
            const std::string page = pageOf(i);
            if (!rec->SetPage(page.c_str())) {
                ASSERT_NE(-1, budget);
                EXPECT_EQ(nullptr, rec->page) << "a page that could not be kept leaves the old one";
                CountingAllocator::budget = -1;
                ASSERT_TRUE(rec->SetPage(page.c_str()));
            }
            recs.push_back(rec);
            pages.push_back(page);
        }
        CountingAllocator::budget = -1;
        ASSERT_TRUE(recs[7]->SetPage("other.html"));
        pages[7] = "other.html";
        ASSERT_TRUE(recs[8]->SetPage(nullptr));
        TocRecord* pending = nullptr;
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(NS_OK, m_job->GetNextPendingTocRecord(&pending)) << i;
            ASSERT_EQ(recs[i], pending) << i;
            if (i == 8)
                EXPECT_EQ(nullptr, pending->page);
            else
                ASSERT_STREQ(pages[i].c_str(), pending->page) << i;
            pending->handled = 1;
        }
        EXPECT_EQ(recs[0]->page, recs[2100]->page) << "a page named again is kept once";
        m_job->ClearContents();
        m_job->Reset();
        ASSERT_EQ(0, CountingAllocator::live) << budget << " blocks";
    }
}

// Memory running out at any one block of the job's link targets or of its
// indexes: that call fails with NS_ERROR_OUT_OF_MEMORY and uses no id, the
// targets before it keep theirs, the same call succeeds once there is
// memory again, and ClearContents with Reset gives every block back.
TEST_F(JobTest, OutOfMemoryLosesNoTargetAndNoBlock) {
    UseCountingAllocator allocator;
    std::vector<Target> targets;
    const std::string longAnchor(70000, 'q');
    for (int d = 0; d < 4; ++d)
        for (int p = 0; p < 5; ++p) {
            const std::string page =
                "C:\\tw links\\d" + std::to_string(d) + "\\p" + std::to_string(p) + ".htm";
            for (const char* anchor : {"a", "b", "c", "d", "e"}) targets.push_back(Anchor(page, anchor));
            if (d == 2 && p == 0) targets.push_back(Anchor(page, longAnchor.c_str()));
        }
    for (const char* f : {"index.htm#x", "sub\\a.htm#x", "sub\\a.htm#y", "sub\\deeper\\b.htm"})
        targets.push_back(Link(Url(f)));

    // The blocks that the whole run takes.
    OpenFolder();
    for (const Target& t : targets) {
        int id = 0;
        ASSERT_EQ(NS_OK, IdOf(m_job, t, &id)) << Describe(t);
    }
    const int blocks = CountingAllocator::made;
    EXPECT_GT(CountingAllocator::live, 0);
    m_job->ClearContents();
    m_job->Reset();
    ASSERT_EQ(0, CountingAllocator::live) << "blocks kept after ClearContents and Reset";
    ASSERT_GT(blocks, 10);

    for (int budget = 0; budget < blocks; ++budget) {
        OpenFolder();
        CountingAllocator::budget = budget;
        size_t failed = targets.size();
        for (size_t i = 0; i < targets.size() && failed == targets.size(); ++i) {
            int id = 0;
            nsresult rv = IdOf(m_job, targets[i], &id);
            if (rv == NS_ERROR_OUT_OF_MEMORY) {
                failed = i;
            } else {
                ASSERT_EQ(NS_OK, rv) << Describe(targets[i]);
                ASSERT_EQ(static_cast<int>(i) + 1, id) << Describe(targets[i]);
            }
        }
        CountingAllocator::budget = -1;
        ASSERT_LT(failed, targets.size()) << "no call failed with " << budget << " blocks";
        for (size_t i = 0; i <= failed; ++i) {
            int id = 0;
            ASSERT_EQ(NS_OK, IdOf(m_job, targets[i], &id)) << budget << " blocks: " << Describe(targets[i]);
            EXPECT_EQ(static_cast<int>(i) + 1, id) << budget << " blocks: " << Describe(targets[i]);
        }
        m_job->ClearContents();
        m_job->Reset();
        ASSERT_EQ(0, CountingAllocator::live) << budget << " blocks";
    }
}

// Contents files into the tree, its page paths and the job's table of
// contents.
#include <gtest/gtest.h>

#include <map>

#include "ChmExtract.h"
#include "BrowserWrapper.h"
#include "convert_test.h"
#include "nsIDOM.h"
#include "nsString.h"

namespace {

struct Record {
    std::string name;
    std::string page;
    std::string parent;
};

// Every TocRecord of the job in order (marks them handled, then resets).
std::vector<Record> JobRecords() {
    std::vector<Record> out;
    nsCOMPtr<IPdfJob> job = Job();
    TocRecord* rec = nullptr;
    while (NS_SUCCEEDED(job->GetNextPendingTocRecord(&rec)) && rec) {
        Record r;
        r.name = rec->name ? NS_ConvertUTF16toUTF8(*rec->name).get() : "<null>";
        r.page = rec->page ? rec->page : "<null>";
        r.parent = rec->parent && rec->parent->name ? NS_ConvertUTF16toUTF8(*rec->parent->name).get() : "";
        out.push_back(r);
        rec->handled = 1;
    }
    job->Reset();
    return out;
}

}  // namespace

// Titles and pages of every form an entry can take, nested lists, and the
// entries that insert nothing.
TEST(ContentsTest, EntriesIntoTreePathsAndJob) {
    TempFolder folder;
    folder.Write("toc.hhc", Hhc(
        "<UL>\n" +
        Entry("Intro", "intro.htm") +
        "<LI><OBJECT type=\"text/sitemap\"><param name=\"name\" value=\"Chapter\"></OBJECT>\n"
        "<UL>\n"
        "<LI><OBJECT><PARAM NAME=\"NAME\" VALUE=\"Part 1\"><param name=\"Local\" value=\"help.chm::/html/s1.htm\"></OBJECT>\n"
        "<LI><OBJECT><param name=\"Name\" value=\"Part 2\"><param name=\"local\" value=\"html\\s2.htm#frag\"></OBJECT>\n"
        "</UL>\n"
        "<LI><OBJECT><param name=\"Local\" value=\"orphan.htm\"></OBJECT>\n"      // no Name: nothing
        "<LI><OBJECT><param name=\"Name\"><param name=\"Local\" value=\"novalue.htm\"></OBJECT>\n"  // Name without value
        + Entry("Slash", "/abs.htm") + Entry("Empty", nullptr) +
        Entry("Caf\xE9", "caf\xE9.htm") +  // a contents file is in the ANSI code page
        "</UL>\n"));
    TreeWindow w;
    OpenContents(w, folder, {"toc.hhc"});

    std::vector<TreeWindow::Item> items = w.Items();
    struct Want {
        const char* text;
        int depth;
        const char* path;
    } want[] = {
        {"Intro", 0, "intro.htm"},
        {"Chapter", 0, ""},  // no page of its own: its bookmark has the first page below it
        {"Part 1", 1, "html/s1.htm"},
        {"Part 2", 1, "html\\s2.htm#frag"},
        {"Slash", 0, "/abs.htm"},
        {"Empty", 0, ""},
        {"Caf\xE9", 0, "caf\xE9.htm"},
    };
    ASSERT_EQ(items.size(), sizeof want / sizeof want[0]);
    // The last entry's text is Western; other code pages read it otherwise.
    const size_t checked = GetACP() == 1252 ? items.size() : items.size() - 1;
    for (size_t i = 0; i < checked; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].text, want[i].text);
        EXPECT_EQ(items[i].depth, want[i].depth);
        EXPECT_EQ(items[i].data, (LPARAM)i);
        EXPECT_EQ(items[i].path, want[i].path);
    }
    EXPECT_EQ(w.contents.GetCount(), (int)items.size());

    std::vector<Record> recs = JobRecords();
    ASSERT_EQ(recs.size(), items.size());
    const char* parents[] = {"", "", "Chapter", "Chapter", "", "", ""};
    const char* pages[] = {"intro.htm", "html/s1.htm", "html/s1.htm", "html\\s2.htm#frag", "/abs.htm",
                           "<null>", "caf\xE9.htm"};
    for (size_t i = 0; i < checked; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recs[i].parent, parents[i]);
        EXPECT_EQ(recs[i].page, pages[i]);
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(recs[6].name, "Caf\xC3\xA9");  // UTF-16 in the record
    }

    // The walked document is not kept by the hidden browser.
    ASSERT_TRUE(Host().m_pBrowser);
    nsIDOMDocument* kept = Host().m_pBrowser->GetDocument();
    EXPECT_EQ(kept, nullptr);
    if (kept) kept->Release();
}

// A contents file in UTF-8 that declares no charset is read as UTF-8 (as a
// browser reads a local file); its names are then turned to the ANSI code
// page for the tree, and kept in UTF-16 for the bookmarks.
TEST(ContentsTest, Utf8WithoutCharsetIsReadAsUtf8) {
    TempFolder folder;
    folder.Write("utf8.hhc", Hhc("<UL>" + Entry("What\xE2\x80\x99s New", "whatsnew.htm") +
                                 Entry("Caf\xC3\xA9", "caf\xC3\xA9.htm") + "</UL>"));
    TreeWindow w;
    OpenContents(w, folder, {"utf8.hhc"});
    std::vector<TreeWindow::Item> items = w.Items();
    ASSERT_EQ(items.size(), 2u);
    std::vector<Record> recs = JobRecords();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].name, "What\xE2\x80\x99s New");
    EXPECT_EQ(recs[1].name, "Caf\xC3\xA9");
    if (GetACP() == 1252) {
        EXPECT_EQ(items[0].text, "What\x92s New");
        EXPECT_EQ(items[1].text, "Caf\xE9");
        EXPECT_EQ(items[1].path, "caf\xE9.htm");
    }
}

// Unbalanced lists load as far as they are sound; a list that is never
// closed keeps its parent to the end.
TEST(ContentsTest, UnbalancedListsAndMissingFile) {
    TempFolder folder;
    folder.Write("bad.hhc", Hhc("<UL>" + Entry("A", "a.htm") + "<UL>" + Entry("B", "b.htm") +
                                "</UL></UL></UL>" + Entry("C", "c.htm") + "<UL>" + Entry("D", "d.htm")));
    TreeWindow w;
    OpenContents(w, folder, {"bad.hhc", "missing.hhc"});
    std::vector<TreeWindow::Item> items = w.Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].text, "B");
    EXPECT_EQ(items[1].depth, 1);
    EXPECT_EQ(items[2].text, "C");
    EXPECT_EQ(items[2].depth, 0);
    EXPECT_EQ(items[3].text, "D");
    EXPECT_EQ(items[3].depth, 1);
    JobRecords();
}

// Several contents files of one CHM: the tree and the job keep the entries
// of every file, the item data running on.
TEST(ContentsTest, SeveralFilesAppend) {
    TempFolder folder;
    folder.Write("one.hhc", Hhc("<UL>" + Entry("One", "1.htm") + "</UL>"));
    folder.Write("two.hhc", Hhc("<UL>" + Entry("Two", "2.htm") + Entry("Three", nullptr) + "</UL>"));
    TreeWindow w;
    OpenContents(w, folder, {"one.hhc", "two.hhc"});
    std::vector<TreeWindow::Item> items = w.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].data, 2);
    EXPECT_EQ(items[2].path, "");
    std::vector<Record> recs = JobRecords();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].name, "One");
    EXPECT_EQ(recs[1].page, "2.htm");

    // Opening again starts both afresh.
    OpenContents(w, folder, {"two.hhc"});
    EXPECT_EQ(w.Items().size(), 2u);
    EXPECT_EQ(JobRecords().size(), 2u);
}

// A merged contents file leaves each inlined file inside the OBJECT that
// referenced it: the wrapper is no entry (the PARAMs of the entries inside
// are not its own), what it holds nests under the entry before it, and so
// does the next wrapper's.
TEST(ContentsTest, MergedFilesInsideTheirReferencesAreNoEntriesOfTheirOwn) {
    TempFolder folder;
    folder.Write("merged.hhc", Hhc("<UL>\n" + Entry("Main", "index.htm") +
                                   "<OBJECT type=\"text/sitemap\">\n<UL>\n" + Entry("Chapter", "chapter.htm") +
                                   "</UL>\n</OBJECT>\n<OBJECT type=\"text/sitemap\">\n<UL>\n" +
                                   Entry("Appendix", "appendix.htm") + "</UL>\n</OBJECT>\n" +
                                   Entry("After", "after.htm") + "</UL>\n"));
    TreeWindow w;
    OpenContents(w, folder, {"merged.hhc"});
    std::vector<TreeWindow::Item> items = w.Items();
    ASSERT_EQ(items.size(), 4u);
    const struct {
        const char* text;
        int depth;
    } want[] = {{"Main", 0}, {"Chapter", 1}, {"Appendix", 1}, {"After", 0}};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, want[i].text) << i;
        EXPECT_EQ(items[i].depth, want[i].depth) << i;
    }
    std::vector<Record> recs = JobRecords();
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[1].parent, "Main");
    EXPECT_EQ(recs[2].parent, "Main");
    EXPECT_EQ(recs[3].parent, "");
}

// A flat list of 50,000 entries is read without deep recursion.
TEST(ContentsTest, FiftyThousandFlatEntries) {
    TempFolder folder;
    std::string body = "<UL>\n";
    body.reserve(50000 * 110);
    for (int i = 0; i < 50000; ++i) body += Entry("E" + std::to_string(i), i % 2 ? nullptr : "p.htm");
    body += "</UL>";
    folder.Write("flat.hhc", Hhc(body));
    TreeWindow w;
    OpenContents(w, folder, {"flat.hhc"});
    EXPECT_EQ(w.tree.GetCount(), 50000u);
    EXPECT_EQ(w.contents.GetCount(), 50000);
    JobRecords();
}

// 20,000 nested lists: every entry is read, the nesting stops growing at a
// depth the tree control and the ancestor walks can bear.
TEST(ContentsTest, DeeplyNestedListsAreCapped) {
    TempFolder folder;
    std::string body;
    for (int i = 0; i < 20000; ++i) body += "<UL>" + Entry("E" + std::to_string(i), "p.htm");
    folder.Write("deep.hhc", Hhc(body));
    TreeWindow w;
    OpenContents(w, folder, {"deep.hhc"});
    EXPECT_EQ(w.tree.GetCount(), 20000u);
    int depth = 0;
    for (HTREEITEM h = w.tree.GetRootItem(); h; h = w.tree.GetChildItem(h)) ++depth;
    EXPECT_EQ(depth, 256);
    // The nesting ends with the file: the next file's entries are at the top.
    Host().LoadContents(folder.Write("next.hhc", Hhc("<UL>" + Entry("Next", "n.htm") + "</UL>")).c_str(),
                        w.contents);
    HTREEITEM hNext = w.tree.GetNextSiblingItem(w.tree.GetRootItem());
    ASSERT_NE(hNext, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)w.tree.GetItemText(hNext)), "Next");
    w.tree.Clear();
    EXPECT_EQ(w.tree.GetCount(), 0u);
    JobRecords();
}

// 20,000 entries whose OBJECT is never closed: each OBJECT holds all the
// later ones, and each looks through what it holds for a Local PARAM that
// only the last one has. Every entry is read, in time that grows with the
// file, not with its square (this took minutes).
TEST(ContentsTest, UnclosedObjectsAreReadInLinearTime) {
    TempFolder folder;
    std::string body = "<UL>\n";
    for (int i = 0; i < 20000; ++i)
        body += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"E" + std::to_string(i) + "\">\n";
    body += "<param name=\"Local\" value=\"last.htm\">";
    folder.Write("unclosed.hhc", Hhc(body));
    TreeWindow w;
    OpenContents(w, folder, {"unclosed.hhc"});
    std::vector<TreeWindow::Item> items = w.Items();
    ASSERT_EQ(items.size(), 20000u);
    EXPECT_EQ(items.front().text, "E0");
    EXPECT_EQ(items.back().text, "E19999");
    EXPECT_EQ(items.back().path, "last.htm");
    JobRecords();
}

// The contents of a compiled CHM, extracted as the open command does.
TEST(ContentsTest, CompiledChm) {
    TempFolder parent;
    std::string target = parent.Path() + "\\basic.chm";
    MessageBoxRecorder boxes(IDOK);
    ASSERT_EQ(DecompileChm(TW_BASIC_CHM, target.c_str(), 0), 1);
    TreeWindow w;
    w.tree.Clear();
    w.contents.SetFolder(target.c_str());
    Host().LoadContents((target + "\\toc.hhc").c_str(), w.contents);
    std::vector<TreeWindow::Item> items = w.Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, "Basic fixture");
    EXPECT_EQ(items[0].path, "index.htm");
    EXPECT_EQ(items[1].text, "Chapter 1");
    EXPECT_EQ(items[1].depth, 1);
    EXPECT_EQ(items[1].path, "docs/part one/chapter 1.htm");
    EXPECT_EQ(items[4].path, "docs/deep/er/still/leaf.htm");
    std::vector<Record> recs = JobRecords();
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[4].parent, "Basic fixture");
}

// A tree given contents that were read before it shows the same items as the
// tree that watched them being read; the contents have one view at a time.
TEST(ContentsTest, ATreeGivenTheContentsLaterShowsTheSameItems) {
    TempFolder folder;
    folder.Write("toc.hhc", Hhc("<UL>" + Entry("A", "a.htm") + Entry("Group", nullptr) + "<UL>" +
                                Entry("B", "b.htm") + "<UL>" + Entry("C", "c.htm") + "</UL>" +
                                Entry("D", "d.htm") + "</UL>" + Entry("E", "e.htm") + "</UL>"));
    TreeWindow w;
    OpenContents(w, folder, {"toc.hhc"});
    const std::vector<TreeWindow::Item> watched = w.Items();
    ASSERT_EQ(watched.size(), 6u);

    TreeWindow later;
    later.tree.SetContents(&w.contents);
    const std::vector<TreeWindow::Item> shown = later.Items();
    ASSERT_EQ(shown.size(), watched.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].text, watched[i].text);
        EXPECT_EQ(shown[i].depth, watched[i].depth);
        EXPECT_EQ(shown[i].data, watched[i].data);
        EXPECT_EQ(shown[i].path, watched[i].path);
    }
    EXPECT_EQ(w.tree.GetCount(), 0u);
    EXPECT_EQ(w.tree.GetContents(), nullptr);
    // Emptying the contents empties the tree that shows them.
    w.contents.Clear();
    EXPECT_EQ(later.tree.GetCount(), 0u);
    JobRecords();
}

namespace {

// The entries below `first` and its next siblings as "title/depth", depth
// first: what a tree that shows them lists, in its order.
void ModelOrder(const CContentsModel& c, int first, int depth, std::vector<std::string>& out) {
    for (int i = first; i >= 0; i = c.GetNextSibling(i)) {
        out.push_back(std::string(c.GetTitle(i)) + "/" + std::to_string(depth));
        ModelOrder(c, c.GetFirstChild(i), depth + 1, out);
    }
}

// The tree's items as "title/depth" in tree order; each item's data must
// be the index of the entry of that title.
std::vector<std::string> TreeOrder(const TreeWindow& w) {
    std::vector<std::string> out;
    for (const TreeWindow::Item& item : w.Items()) {
        EXPECT_STREQ(w.contents.GetTitle(static_cast<int>(item.data)), item.text.c_str());
        out.push_back(item.text + "/" + std::to_string(item.depth));
    }
    return out;
}

}  // namespace

// Entries added in a run get their items when it ends, entries with
// children first: each still ends among its siblings as read, whether it
// comes before, between or after siblings with children, at the top or
// deeper, and when a later run adds to entries that have children already.
TEST(ContentsTest, ItemsInsertedAtTheEndOfARunKeepTheEntriesOrder) {
    TreeWindow w;
    CContentsModel& c = w.contents;
    std::map<std::string, int> index;  // title -> entry
    // Each entry as "parent/title" ("/title" at the top), in the order added.
    auto add = [&](const char* entry) {
        const std::string text = entry;
        const size_t slash = text.find('/');
        const std::string parent = text.substr(0, slash);
        index[text.substr(slash + 1)] = c.Add(parent.empty() ? -1 : index.at(parent), text.substr(slash + 1), "");
    };
    auto run = [&](std::initializer_list<const char*> entries) {
        c.BeginBatch();
        for (const char* entry : entries) add(entry);
        c.EndBatch();
    };
    auto expectModelOrder = [&]() {
        std::vector<std::string> want;
        ModelOrder(c, 0, 0, want);
        EXPECT_EQ(TreeOrder(w), want);
        EXPECT_EQ(w.tree.GetCount(), static_cast<UINT>(c.GetCount()));
    };
    run({"/L0", "/L1", "/G1", "G1/a", "G1/b", "b/b1", "b/b2", "G1/c", "/L2", "/L3", "/G2", "G2/d", "G2/e", "G2/f", "/L4",
         "/G3", "G3/g"});
    expectModelOrder();
    // A second run, after entries that are there: at the top and under G2;
    // then one entry outside a run.
    run({"/M0", "/M1", "/H", "G2/x", "G2/Y", "Y/y1", "H/h1", "/M2", "G2/z"});
    add("G1/N");
    expectModelOrder();
    JobRecords();
}

namespace {

// A view that refuses the entries named.
class RefusingView : public IContentsView {
public:
    explicit RefusingView(std::vector<std::string> refused) : m_refused(std::move(refused)) {}
    void OnContentsCleared() override {}
    bool OnContentsEntryAdded(const CContentsModel& contents, int nIndex) override {
        for (const std::string& r : m_refused)
            if (r == contents.GetTitle(nIndex)) return false;
        return true;
    }
    void OnContentsBatch(bool) override {}
    void OnContentsDetached() override {}

private:
    std::vector<std::string> m_refused;
};

// Each entry as its title followed by "(parent,first child,next sibling) ", by index.
std::string Links(const CContentsModel& c) {
    std::string out;
    for (int i = 0; i < c.GetCount(); ++i)
        out += std::string(c.GetTitle(i)) + "(" + std::to_string(c.GetParent(i)) + "," +
               std::to_string(c.GetFirstChild(i)) + "," + std::to_string(c.GetNextSibling(i)) + ") ";
    return out;
}

}  // namespace

// The links of the entries, also when the view refuses one: a refused entry
// leaves no trace, whether it would have been a first child, a later
// sibling or at the top.
TEST(ContentsModelTest, LinksStayWholeWhenTheViewRefusesAnEntry) {
    struct Case {
        std::vector<std::string> refused;
        const char* links;
    } cases[] = {
        {{}, "A(-1,1,3) B(0,-1,2) C(0,-1,-1) D(-1,-1,-1) "},
        {{"B"}, "A(-1,1,2) C(0,-1,-1) D(-1,-1,-1) "},
        {{"C"}, "A(-1,1,2) B(0,-1,-1) D(-1,-1,-1) "},
        {{"A"}, "B(-1,-1,1) C(-1,-1,2) D(-1,-1,-1) "},  // A's index is -1: the top level
        {{"B", "C", "D"}, "A(-1,-1,-1) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.links);
        RefusingView view(c.refused);
        CContentsModel contents;
        contents.SetView(&view);
        const int a = contents.Add(-1, "A", "a.htm");
        contents.Add(a, "B", "");
        contents.Add(a, "C", "c.htm");
        contents.Add(-1, "D", "d.htm");
        EXPECT_EQ(Links(contents), c.links);
        contents.SetView(nullptr);
    }
}

// The entries' texts: the same after many more entries (their store grows
// by blocks), a page named again read the same, and a refused entry's page
// gone with it, also when the next entry names that page again.
TEST(ContentsModelTest, TextsStayWhileEntriesAreAddedAndRefused) {
    RefusingView view({"R"});
    CContentsModel contents;
    contents.SetView(&view);
    ASSERT_EQ(contents.Add(-1, "Q", "q.htm"), 0);
    ASSERT_EQ(contents.Add(-1, "R", "p.htm#x"), -1);
    ASSERT_EQ(contents.Add(-1, "S", "p.htm#x"), 1);
    ASSERT_EQ(contents.Add(-1, "a title longer than the page", "t.htm"), 2);
    const char* first = contents.GetTitle(1);
    const std::string longPage(70000, 'p');
    for (int i = 3; i < 6000; ++i) {
        const std::string page = i == 3000 ? longPage : "page" + std::to_string(i % 500) + ".htm#m";
        ASSERT_EQ(contents.Add(-1, "title " + std::to_string(i), page), i);
        // Refused entries with pages of their own, some too long for a
        // block, some opening a block: their texts go again.
        if (i % 97 == 0) {
            ASSERT_EQ(contents.Add(-1, "R", std::string(i % 3 == 0 ? 70000 : 1 + i % 700, 'r')), -1);
        }
    }
    EXPECT_EQ(first, contents.GetTitle(1));
    EXPECT_STREQ(contents.GetPagePath(1), "p.htm#x");
    EXPECT_STREQ(contents.GetTitle(2), "a title longer than the page");
    EXPECT_STREQ(contents.GetPagePath(2), "t.htm");
    for (int i = 3; i < 6000; ++i) {
        ASSERT_EQ(contents.GetTitle(i), "title " + std::to_string(i));
        ASSERT_EQ(contents.GetPagePath(i), i == 3000 ? longPage : "page" + std::to_string(i % 500) + ".htm#m");
    }
    EXPECT_EQ(contents.GetPagePath(3), contents.GetPagePath(503)) << "a page named again is kept once";
    contents.Clear();
    EXPECT_EQ(contents.Add(-1, "A", "page2.htm#m"), 0);
    EXPECT_STREQ(contents.GetPagePath(0), "page2.htm#m");
    contents.SetView(nullptr);
}

// The look-up of pages kept once goes when a run of additions ends (a
// contents file read); a later file's entries still find the pages of the
// earlier ones, and of each other.
TEST(ContentsModelTest, PagesAreKeptOnceAcrossRunsOfAdditions) {
    RefusingView view({"R"});
    CContentsModel contents;
    contents.SetView(&view);
    contents.BeginBatch();
    ASSERT_EQ(contents.Add(-1, "A", "a.htm"), 0);
    ASSERT_EQ(contents.Add(0, "B", "b.htm#x"), 1);
    contents.EndBatch();
    contents.BeginBatch();
    ASSERT_EQ(contents.Add(-1, "R", "r.htm"), -1);  // refused by the view
    ASSERT_EQ(contents.Add(-1, "C", "b.htm#x"), 2);
    ASSERT_EQ(contents.Add(2, "D", "r.htm"), 3);
    ASSERT_EQ(contents.Add(2, "E", "r.htm"), 4);
    contents.EndBatch();
    EXPECT_EQ(contents.Add(-1, "F", "a.htm"), 5);  // outside any run
    EXPECT_EQ(contents.GetPagePath(1), contents.GetPagePath(2));
    EXPECT_EQ(contents.GetPagePath(3), contents.GetPagePath(4));
    EXPECT_EQ(contents.GetPagePath(0), contents.GetPagePath(5));
    EXPECT_STREQ(contents.GetPagePath(3), "r.htm");
    EXPECT_STREQ(contents.GetTitle(3), "D");
    contents.SetView(nullptr);
}

// What is no entry reads as none; a folder too long for the open command is
// refused and the one before stays.
TEST(ContentsModelTest, OutOfRangeAndFolderLimits) {
    CContentsModel contents;
    EXPECT_EQ(contents.Add(0, "orphan", "x.htm"), -1);  // no entry 0 yet
    EXPECT_EQ(contents.Add(-1, "A", "a.htm"), 0);
    EXPECT_EQ(contents.Add(5, "orphan", "x.htm"), -1);
    for (int i : {-1, 1, 1000}) {
        EXPECT_EQ(contents.GetTitle(i), nullptr) << i;
        EXPECT_EQ(contents.GetPagePath(i), nullptr) << i;
        EXPECT_EQ(contents.GetParent(i), -1) << i;
        EXPECT_EQ(contents.GetFirstChild(i), -1) << i;
        EXPECT_EQ(contents.GetNextSibling(i), -1) << i;
    }
    EXPECT_TRUE(contents.SetFolder("C:\\t\\a.chm"));
    EXPECT_FALSE(contents.SetFolder(std::string(CContentsModel::kMaxFolder, 'x').c_str()));
    EXPECT_STREQ(contents.GetFolder(), "C:\\t\\a.chm");
    EXPECT_TRUE(contents.SetFolder(std::string(CContentsModel::kMaxFolder - 1, 'x').c_str()));
    contents.Clear();
    EXPECT_TRUE(contents.IsEmpty());
    EXPECT_TRUE(contents.HasFolder());
    EXPECT_EQ(contents.Add(-1, "B", ""), 0);
}

// Merging contents files: a table of small folders of contents files, the
// merged file that cannot be written, hostile contents, and the contents
// files of a compiled CHM with merge references.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentsModel.h"
#include "ChmUnpack.h"
#include "MergeHhc.h"
#include "test_app.h"

namespace {

// Builds one merge reference line in the lower-case form; the cases also spell it in capitals, or
// with a path or a CHM name before the file name, to test that only the final file name is
// matched.
std::string Ref(const std::string& target) {
    return "<param name=\"Merge\" value=\"" + target + "\">\n";
}

// One file of a case: its name inside the scratch folder and the bytes written there.
struct ContentsFile {
    std::string name;
    std::string data;
    bool bOnDisk = true;  // false: listed, but there is no such file
};

// One row of the table: `after` gives only the file names left in the list, compared in order, and
// `contents` lists just the files whose bytes are checked, so any other file on disk is not looked
// at.
struct MergeCase {
    const char* what;
    std::vector<ContentsFile> files;  // listed in this order
    std::vector<std::string> after;   // file names of the list afterwards
    std::vector<std::pair<std::string, std::string>> contents;  // files expected on disk
};

// Reduces each path in the list to its file name so that expectations do not depend on the scratch
// folder's location.
std::vector<std::string> FileNames(const CStringList& list) {
    std::vector<std::string> names;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CString& path = list.GetNext(pos);
        // ReverseFind returns -1 for a path without a backslash, so Mid(0) then keeps the whole
        // path.
        const int nSlash = path.ReverseFind('\\');
        names.push_back(std::string((LPCTSTR)path.Mid(nSlash + 1)));
    }
    return names;
}

// Fills the caller's list in the order of `files` and returns that same list, so the call can be
// passed straight to MergeHhcFiles; an entry with bOnDisk false is still listed but never written.
CStringList& ListOf(const ScratchFolder& folder, const std::vector<ContentsFile>& files, CStringList& list) {
    for (const ContentsFile& f : files) {
        if (f.bOnDisk) folder.Write(f.name, f.data);
        list.AddTail(CString((folder / f.name).c_str()));
    }
    return list;
}

const std::string kB = "<LI>b1\n<LI>b2\n";
const std::string kC = "<LI>c1\n";
const std::string kLong(20000, 'x');
// The explicit length of 12 keeps the embedded NUL bytes, which a plain literal passed to
// std::string would cut off at the first one.
const std::string kJunk("\x00\xff\r\x01junk\x00\x00\x7f", 12);

// A reference line padded with blanks to `nBytes` bytes, its '\n' included.
std::string PaddedRef(const std::string& target, size_t nBytes) {
    // Ref("b.hhc") is 35 bytes, so PaddedRef("b.hhc", 8191) puts 8156 blanks in front, and the
    // line still ends with the reference and its newline.
    std::string line = Ref(target);
    line.insert(0, nBytes - line.size(), ' ');
    return line;
}

const std::vector<MergeCase>& Cases() {
    // Built on the first call only, as a function-local static, and shared by every later caller.
    static const std::vector<MergeCase> cases = {
        {"two files",
         {{"a.hhc", "<UL>\n" + Ref("b.hhc") + "</UL>\n"}, {"b.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", "<UL>\n" + kB + "</UL>\n"}}},
        {"two references in one parent",
         {{"a.hhc", "<UL>\n" + Ref("other.chm::/Sub/b.hhc") + "<HR>\n" + Ref("c.hhc") + "</UL>\n"},
          {"b.hhc", kB},
          {"c.hhc", kC}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", "<UL>\n" + kB + "<HR>\n" + kC + "</UL>\n"}}},
        {"a name not in the list",
         {{"a.hhc", "<UL>\n" + Ref("missing.hhc")}, {"b.hhc", kB}},
         {"a.hhc", "b.hhc"},
         {}},
        {"upper case",
         {{"a.hhc", "<UL>\n<PARAM NAME=\"MERGE\" VALUE=\"B.HHC\">\n"}, {"b.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", "<UL>\n" + kB}}},
        {"short lines copied as they are",
         {{"a.hhc", "\nab\n" + Ref("b.hhc") + "x"}, {"b.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", "\nab\n" + kB + "x"}}},
        {"a parent referenced by its child",
         {{"a.hhc", "a1\n" + Ref("b.hhc")}, {"b.hhc", "b1\n" + Ref("a.hhc")}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", "a1\nb1\n" + Ref("a.hhc")}}},
        {"a file referencing itself",
         {{"a.hhc", "a1\n" + Ref("a.hhc")}, {"b.hhc", kB}},
         {"a.hhc", "b.hhc"},
         {}},
        {"a cycle across three files",
         {{"a.hhc", "a1\n" + Ref("b.hhc")}, {"b.hhc", "b1\n" + Ref("c.hhc")}, {"c.hhc", "c1\n" + Ref("a.hhc")}},
         {"tomewise_1.hhc"},
         {{"tomewise_0.hhc", "a1\nb1\n" + Ref("c.hhc")}, {"tomewise_1.hhc", "a1\nb1\nc1\n" + Ref("a.hhc")}}},
        {"an unknown reference in a merged parent is dropped, a second one to the same child too",
         {{"a.hhc", "a1\n" + Ref("missing.hhc") + Ref("b.hhc") + Ref("b.hhc") + "a2\n"}, {"b.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", "a1\n" + kB + "a2\n"}}},
        {"the whole file name counts, not a part of the path",
         {{"maintoc.hhc", "<LI>main\n"}, {"toc.hhc", "<LI>toc\n"}, {"parent.hhc", "p\n" + Ref("toc.hhc")}},
         {"maintoc.hhc", "tomewise_0.hhc"},
         {{"tomewise_0.hhc", "p\n<LI>toc\n"}, {"maintoc.hhc", "<LI>main\n"}}},
        {"a file name with capitals",
         {{"a.hhc", Ref("sub.hhc")}, {"Sub.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", kB}}},
        {"a contents file of the CHM named like a merged file",
         {{"a.hhc", "a\n" + Ref("b.hhc")}, {"b.hhc", kB}, {"tomewise_0.hhc", "own\n"}},
         {"tomewise_0.hhc", "tomewise_1.hhc"},
         {{"tomewise_0.hhc", "own\n"}, {"tomewise_1.hhc", "a\n" + kB}}},
        {"a listed file that cannot be opened",
         {{"gone.hhc", "", false}, {"a.hhc", Ref("b.hhc")}, {"b.hhc", kB}},
         {"gone.hhc", "tomewise_0.hhc"},
         {{"tomewise_0.hhc", kB}}},
        {"a line far longer than 8192 characters is copied whole",
         {{"a.hhc", kLong + "\n" + Ref("b.hhc") + kLong}, {"b.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", kLong + "\n" + kB + kLong}}},
        {"a reference inside an over-long line is no reference",
         {{"a.hhc", kLong + Ref("b.hhc")}, {"b.hhc", kB}},
         {"a.hhc", "b.hhc"},
         {}},
        {"a reference line that just fits the line buffer",
         {{"a.hhc", PaddedRef("b.hhc", 8191)}, {"b.hhc", kB}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", kB}}},
        {"a reference line one byte too long for the line buffer",
         {{"a.hhc", PaddedRef("b.hhc", 8192)}, {"b.hhc", kB}},
         {"a.hhc", "b.hhc"},
         {}},
        {"binary junk copied byte for byte",
         {{"a.hhc", kJunk + "\n" + Ref("b.hhc") + kJunk}, {"b.hhc", kJunk + "\r\n" + kJunk}},
         {"tomewise_0.hhc"},
         {{"tomewise_0.hhc", kJunk + "\n" + kJunk + "\r\n" + kJunk + kJunk}}},
        {"a reference whose name holds a NUL byte",
         {{"a.hhc", "<param name=\"Merge\" value=\"b" + std::string(1, '\0') + "x.hhc\">\n"}, {"b.hhc", kB}},
         {"a.hhc", "b.hhc"},
         {}},
    };
    return cases;
}

}  // namespace

TEST(MergeHhcFiles, CasesOfSmallFolders) {
    for (const MergeCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        CStringList list;
        // MergeHhcFiles rewrites the list in place, and its second argument names the folder in
        // which the merged files are written.
        MergeHhcFiles(ListOf(folder, c.files, list), folder.Path().c_str());
        EXPECT_EQ(c.after, FileNames(list));
        for (const auto& expected : c.contents) EXPECT_EQ(expected.second, folder.Read(expected.first));
        // The parents and children stay on disk as they were.
        for (const ContentsFile& f : c.files)
            if (f.bOnDisk && f.name.compare(0, 9, "tomewise_") != 0) {
                EXPECT_EQ(f.data, folder.Read(f.name)) << f.name;
            }
    }
}

TEST(MergeHhcFiles, UsesTheOpenChmsExtractionFolder) {
    ScratchFolder folder;
    CStringList list;
    ListOf(folder, {{"a.hhc", Ref("b.hhc")}, {"b.hhc", kB}}, list);
    // With no folder argument, the merge takes the folder set on the open CHM's contents.
    OpenChmContents().SetFolder(folder.Path().c_str());
    MergeHhcFiles(list);
    // Cleared straight after the call, before any assertion can return early, so that no later
    // test inherits a folder this test deletes.
    OpenChmContents().ClearFolder();
    ASSERT_EQ(1, list.GetCount());
    EXPECT_STREQ((folder / "tomewise_0.hhc").c_str(), list.GetHead());
    EXPECT_EQ(kB, folder.Read("tomewise_0.hhc"));
}

// The merged file cannot be created: the merging stops with the list as it
// was, so every file is still loaded on its own.
TEST(MergeHhcFiles, MergedFileThatCannotBeCreatedLeavesTheList) {
    ScratchFolder folder;
    CStringList list;
    // c.hhc refers back to a.hhc, so the list holds a chain of references, and none of it may be
    // merged once the output cannot be created.
    ListOf(folder, {{"a.hhc", Ref("b.hhc")}, {"b.hhc", kB}, {"c.hhc", Ref("a.hhc")}}, list);
    const std::vector<std::string> before = FileNames(list);
    MergeHhcFiles(list, (folder / "no such folder").c_str());
    EXPECT_EQ(before, FileNames(list));
    EXPECT_FALSE(folder.Exists("no such folder"));
}

// A merged file that could be created but not written in full stops the
// merging too, and goes again.
TEST(MergeHhcFiles, MergedFileInAReadOnlyFolder) {
    ScratchFolder folder;
    CStringList list;
    ListOf(folder, {{"a.hhc", Ref("b.hhc")}, {"b.hhc", kB}}, list);
    // Marks the scratch folder itself read-only.
    ASSERT_TRUE(::SetFileAttributesA(folder.Path().c_str(), FILE_ATTRIBUTE_READONLY));
    // Whether a read-only folder refuses new files depends on the platform
    // (and on who runs the test): find out first.
    const std::string probe = folder / "probe.tmp";
    // Tries to create a file in the folder, because whether a read-only folder refuses new files
    // decides which outcome is expected.
    FILE* f = fopen(probe.c_str(), "wb");
    const bool bRefused = f == NULL;
    if (f) {
        fclose(f);
        ::DeleteFileA(probe.c_str());
    }
    MergeHhcFiles(list, folder.Path().c_str());
    ::SetFileAttributesA(folder.Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    if (bRefused) {
        EXPECT_EQ(std::vector<std::string>({"a.hhc", "b.hhc"}), FileNames(list));
        EXPECT_FALSE(folder.Exists("tomewise_0.hhc"));
    } else {
        EXPECT_EQ(std::vector<std::string>({"tomewise_0.hhc"}), FileNames(list));
        EXPECT_EQ(kB, folder.Read("tomewise_0.hhc"));
    }
    // In both outcomes the child file keeps its bytes.
    EXPECT_EQ(kB, folder.Read("b.hhc"));
}

// An extraction folder so deep that its contents files fit the platform's
// path limit but the merged file's longer name does not.
TEST(MergeHhcFiles, ExtractionFolderNearThePathLimit) {
    ScratchFolder base;
    std::string deep = base.Path();
    // With MAX_PATH at 260 and the 15-character "\\tomewise_0.hhc", nTarget is 246, so the folder
    // path ends at 246 characters and the merged file's path needs 261, two more than the 259
    // allowed.
    const size_t nTarget = MAX_PATH - 1 - strlen("\\tomewise_0.hhc") + 2;  // two characters too long
    while (deep.size() + 1 < nTarget) {
        // Adds segments of at most 60 characters, and sizes the last one so the path reaches
        // exactly nTarget.
        const size_t nPart = std::min<size_t>(60, nTarget - deep.size() - 1);
        deep += "\\" + std::string(nPart, 'd');
        // A directory that already exists is accepted as well as a newly created one.
        ASSERT_TRUE(::CreateDirectoryA(deep.c_str(), NULL) || ::GetLastError() == ERROR_ALREADY_EXISTS) << deep;
    }
    ASSERT_GT(deep.size() + strlen("\\tomewise_0.hhc"), (size_t)MAX_PATH - 1);
    CStringList list;
    for (const char* name : {"a.hhc", "b.hhc"}) {
        const std::string path = deep + "\\" + name;
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f != NULL) << path;
        // a.hhc gets the reference and b.hhc the entries, chosen by the first letter of the name.
        fputs(name[0] == 'a' ? Ref("b.hhc").c_str() : kB.c_str(), f);
        fclose(f);
        list.AddTail(path.c_str());
    }
    MergeHhcFiles(list, deep.c_str());
    // Either the platform takes the long name or the merge leaves the
    // list: both files are loaded, nothing is lost.
    if (list.GetCount() == 1) {
        // A single entry left in the list is the merged file, and it must hold the child's
        // entries.
        EXPECT_EQ(kB, ReadFile((LPCTSTR)list.GetHead()));
    } else {
        EXPECT_EQ(std::vector<std::string>({"a.hhc", "b.hhc"}), FileNames(list));
        // If the merge gave up, no partial merged file may remain in the folder.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((deep + "\\tomewise_0.hhc").c_str()));
    }
}

// The contents files of a compiled CHM whose main contents file pulls in two
// others ("merged.chm::/Chapters.hhc" and "APPENDIX.HHC").
TEST(MergeHhcFiles, ContentsFilesOfACompiledChm) {
    ScratchFolder folder("tw_merged.chm");
    // Unpacks the test CHM named by TW_MERGED_CHM into the scratch folder.
    const chm::UnpackResult unpacked = chm::ExtractMissing(std::filesystem::path(TW_MERGED_CHM),
                                                           std::filesystem::path(folder.Path()));
    ASSERT_TRUE(unpacked.ok) << unpacked.message;
    CStringList list;
    CFileFind finder;
    // FindFile only starts the search; each FindNextFile call moves to a match, and it returns
    // FALSE on the last match while that match can still be read, so the loop body runs once for
    // every match.
    BOOL bMore = finder.FindFile((folder.Path() + "\\*.hhc").c_str());
    while (bMore) {
        bMore = finder.FindNextFile();
        if (!finder.IsDots() && !finder.IsDirectory()) list.AddTail(finder.GetFilePath());
    }
    finder.Close();
    // The main contents file and the two it pulls in.
    ASSERT_EQ(3, list.GetCount());
    MergeHhcFiles(list, folder.Path().c_str());
    ASSERT_EQ(std::vector<std::string>({"tomewise_0.hhc"}), FileNames(list));
    const std::string expected = ReadFile(TW_MERGED_EXPECTED);
    // Guards against an expected file that could not be read, before the merged output is compared
    // with it.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, folder.Read("tomewise_0.hhc"));
}

// ContentsModel.h - CContentsModel, the contents of an open CHM, and
// IContentsView, what shows them.
//
// The model keeps the entries the contents files name, in the order they
// were read: each has its title (in the ANSI code page), the path of its page
// inside the extraction folder ("html/intro.htm"; "" for an entry without a
// page of its own) and its place among its parent's children. Entries are
// numbered from 0 in reading order, which is also the order of a depth-first
// walk (an entry, its children, then its next sibling). The model also holds
// the extraction folder the pages are read from. Opening a CHM fills it
// (CGeckoHost::LoadContents); converting walks it (CGeckoHost::ConvertToPdf).
//
// A view attached to the model is told of every change as it happens, so
// that it shows the entries while they are read, in the same order.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "TextBlocks.h"

class CContentsModel;

// What a view of the contents is told.
class IContentsView {
public:
    virtual ~IContentsView() = default;
    // Every entry is gone.
    virtual void OnContentsCleared() = 0;
    // The entry at `nIndex` was added (its parent, if any, was added
    // before). False when the view could not show it: the model then drops
    // the entry again.
    virtual bool OnContentsEntryAdded(const CContentsModel& contents, int nIndex) = 0;
    // A run of additions begins (TRUE) or ends (FALSE): a view may hold its
    // drawing, or showing the entries added, until the end (it then takes
    // every entry of the run).
    virtual void OnContentsBatch(bool bBegin) = 0;
    // The model goes away or takes another view: the view forgets it.
    virtual void OnContentsDetached() = 0;
};

class CContentsModel {
public:
    // Longest extraction folder path, terminating zero included.
    static const size_t kMaxFolder = 1024;

    CContentsModel() = default;
    ~CContentsModel();
    CContentsModel(const CContentsModel&) = delete;
    CContentsModel& operator=(const CContentsModel&) = delete;

    // ---- Entries
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    // Adds an entry as the last child of `nParent` (-1: at the top level)
    // and gives its index; -1 when the view refused it, the parent is no
    // entry or memory ran out.
    int Add(int nParent, const std::string& title, const std::string& page);
    // Removes every entry (the folder stays).
    void Clear();
    // Tells the view that a run of additions begins or ends.
    void BeginBatch();
    void EndBatch();

    // The entry's title and page path; null when `nIndex` is no entry. The
    // page path is "" for an entry without a page.
    const char* GetTitle(int nIndex) const;
    const char* GetPagePath(int nIndex) const;
    // The parent, first child and next sibling of an entry; -1 when there is
    // none (or `nIndex` is no entry). The first top-level entry is 0.
    int GetParent(int nIndex) const;
    int GetFirstChild(int nIndex) const;
    int GetNextSibling(int nIndex) const;

    // ---- The extraction folder of the open CHM ("" when none).
    const char* GetFolder() const { return m_folder.c_str(); }
    bool HasFolder() const { return !m_folder.empty(); }
    // False (and the folder unchanged) when the path is kMaxFolder long or
    // longer.
    bool SetFolder(const char* pszFolder);
    void ClearFolder() { m_folder.clear(); }

    // ---- The view (null: none). The view is not owned; a view attached
    // later shows what the model holds by walking it.
    void SetView(IContentsView* pView);
    IContentsView* GetView() const { return m_pView; }

private:
    // The entries' texts, each ending in a zero, copied end to end into
    // blocks that never move (a large reference's contents has tens of
    // thousands of entries: a string object and a block of its own for
    // each text took about twice the text).
    struct HeapMemory {
        static void* Allocate(size_t bytes) { return std::malloc(bytes); }
        static void Release(void* block) { std::free(block); }
    };
    // A copy of the text in m_text ("" stays where it is); null when memory
    // runs out.
    const char* Keep(const std::string& text);
    struct Entry {
        const char* title;
        const char* page;
        int parent;
        int firstChild;
        int lastChild;
        int next;
    };
    bool IsEntry(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }

    std::vector<Entry> m_entries;
    TextBlocks<HeapMemory> m_text;
    // The pages' texts in m_text, each once: a reference's entries name
    // the same page (with the same fragment) again under several parents.
    // Needed only while entries are added: dropped when a run of additions
    // ends (tens of thousands of nodes on a large reference, for the whole
    // time the help file is open), made again from the entries at the next
    // addition.
    std::unordered_set<std::string_view> m_pages;
    bool m_bPagesDropped = false;
    int m_nBatchDepth = 0;
    int m_nLastTop = -1;  // the last top-level entry
    std::string m_folder;
    IContentsView* m_pView = nullptr;
};

// The contents of the CHM the application has open (the one its contents
// pane shows, its commands convert and export).
CContentsModel& OpenChmContents();

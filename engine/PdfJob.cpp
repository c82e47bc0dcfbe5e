// PdfJob.cpp - the conversion job component and its factory.
#include "PdfJob.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "TextBlocks.h"
#include "nsCOMPtr.h"
#include "nsFileURL.h"
#include "nsIIOService.h"
#include "nsIURI.h"
#include "nsVoidArray.h"

namespace {

// ---- Process-wide job state ----------------------------------------------

struct JobState {
    char* pdfFile;
    char* currentPage;
    char* author;
    char* title;
    char* keywords;
    char* creator;
    char* subject;
    char* producer;
    char* stringA;
    char* stringB;
    char* extraString;
    char* baseUrl;  // "file:///<folder>/", escaped
    PageSetupRec* pageSetup;  // not owned
    int done;
    int loaded;
    int pageMode;
    int pageCount;
    int pagesBefore;
    int idBase;
    int idBaseSet;
    int linkIdCounter;
    int folderCursor;
    int linkCursor;
    int tocCursor;  // every contents record before it is handled
    nsVoidArray* folderFiles;  // FolderFileRec*
    nsVoidArray* contents;     // TocRecord*
    int instances;             // live CPdfJob objects
};
JobState g_job;  // zero-initialised

// ---- The job's own memory ---------------------------------------------------

// Where the link targets and the URL indexes take their blocks: malloc and
// free, or what a test put in their place (SetJobAllocatorForTest).
void* (*g_allocate)(size_t) = nullptr;
void (*g_release)(void*) = nullptr;

void* AllocateBlock(size_t bytes) { return g_allocate ? g_allocate(bytes) : std::malloc(bytes); }
void ReleaseBlock(void* block) {
    if (!block) return;
    if (g_release) g_release(block);
    else std::free(block);
}

// The job's texts and arrays take their blocks from it.
struct JobMemory {
    static void* Allocate(size_t bytes) { return AllocateBlock(bytes); }
    static void Release(void* block) { ReleaseBlock(block); }
};
template <class T>
using PlainArray = BlockArray<T, JobMemory>;
using JobTexts = TextBlocks<JobMemory>;

// Positions in a list by a 32-bit hash of theirs: open addressing with
// linear probing, at most three quarters full, 8 bytes a slot (a node of a
// hash map cost a heap block of its own for each). Several positions may
// share a hash.
class HashSlots {
public:
    HashSlots() = default;
    HashSlots(const HashSlots&) = delete;
    HashSlots& operator=(const HashSlots&) = delete;
    ~HashSlots() { Free(); }

    // Room for n positions in all; false when memory runs out (the table is
    // then as it was).
    bool Reserve(size_t n) {
        if (n <= m_room) return true;
        if (n > (SIZE_MAX / sizeof(Slot)) / 2) return false;
        size_t slots = 16;
        while (slots / 4 * 3 < n) slots *= 2;
        Slot* table = static_cast<Slot*>(AllocateBlock(slots * sizeof(Slot)));
        if (!table) return false;
        for (size_t i = 0; i < slots; ++i) table[i].position = kEmpty;
        Slot* old = m_slots;
        const size_t oldSlots = m_slots ? m_mask + 1 : 0;
        m_slots = table;
        m_mask = slots - 1;
        m_room = slots / 4 * 3;
        for (size_t i = 0; i < oldSlots; ++i)
            if (old[i].position != kEmpty) Place(old[i]);
        ReleaseBlock(old);
        return true;
    }
    // Adds a position; Reserve made room for it.
    void Insert(uint32_t hash, uint32_t position) { Place(Slot{position, hash}); }
    // Calls visit(position) for each position added under the hash, until
    // it returns true.
    template <class Visit>
    void Find(uint32_t hash, Visit visit) const {
        if (!m_slots) return;
        for (size_t i = hash & m_mask; m_slots[i].position != kEmpty; i = (i + 1) & m_mask)
            if (m_slots[i].hash == hash && visit(m_slots[i].position)) return;
    }
    void Free() {
        ReleaseBlock(m_slots);
        m_slots = nullptr;
        m_mask = m_room = 0;
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    struct Slot {
        uint32_t position;
        uint32_t hash;
    };
    void Place(const Slot& slot) {
        size_t i = slot.hash & m_mask;
        while (m_slots[i].position != kEmpty) i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }
    Slot* m_slots = nullptr;
    size_t m_mask = 0;  // slots less one: their number is a power of two
    size_t m_room = 0;  // positions that fit
};

uint32_t Fold(size_t h) {
    return static_cast<uint32_t>(static_cast<uint64_t>(h) ^ (static_cast<uint64_t>(h) >> 32));
}

// The link targets, in the order they were added. A conversion adds tens of
// thousands of them (a doxygen help file: one for every line of its source
// listings), and most of a target's URL is its page's, most of a page's its
// folder's. So a folder (up to its last '/') and a page (up to and with its
// '#') are kept once each, as prefixes, and a target keeps its prefix and
// the rest of its URL: its fragment or, without one, its file name. Its URL
// comes back exactly as it was given, to be keyed again when the base
// folder changes. Every text, a target's or a page's, is the number of its
// prefix plus one (0: none) as a variable-length number, then the rest. The
// ids run on by one from target to target until the count restarts
// (ClearIdBase), and are kept as those runs. A doxygen help file's target
// takes about 17 bytes here (and 8 to 16 in the index), where a record and
// a copy of its URL took about 170 bytes in two heap blocks.
class LinkTargetList {
public:
    PRInt32 Count() const { return static_cast<PRInt32>(m_records.Size()); }

    int Id(PRInt32 i) const {
        const Run* run = std::upper_bound(m_runs.begin(), m_runs.end(), i,
                                          [](PRInt32 at, const Run& r) { return at < r.first; }) - 1;
        return run->id + (i - run->first);
    }

    // The URL of target i as it was given, made in *buffer.
    const char* Url(PRInt32 i, std::string* buffer) const {
        buffer->clear();
        AppendText(m_records[i], buffer);
        return buffer->c_str();
    }

    // Appends a target with the given id; false when memory runs out (the
    // targets are then as they were).
    bool Append(const char* url, int id) {
        const size_t length = std::strlen(url);
        if (m_records.Size() >= static_cast<size_t>(INT32_MAX) ||
            !m_records.Reserve(m_records.Size() + 1) || !m_runs.Reserve(m_runs.Size() + 1))
            return false;
        const char* hash = static_cast<const char*>(std::memchr(url, '#', length));
        const size_t pageEnd = hash ? static_cast<size_t>(hash - url) : length;
        size_t folderEnd = pageEnd;
        while (folderEnd > 0 && url[folderEnd - 1] != '/') --folderEnd;
        uint32_t link = 0;
        if (folderEnd > 0 && !Prefix(0, url, folderEnd, &link)) return false;
        size_t rest = folderEnd;
        if (hash) {
            if (!Prefix(link, url + folderEnd, pageEnd + 1 - folderEnd, &link)) return false;
            rest = pageEnd + 1;
        }
        const uint32_t text = AddText(link, url + rest, length - rest);
        if (text == JobTexts::kNone) return false;
        const PRInt32 i = Count();
        if (i == 0 || static_cast<long long>(Id(i - 1)) + 1 != id) m_runs.Append(Run{i, id});
        m_records.Append(text);
        return true;
    }

    void Free() {
        m_records.Free();
        m_runs.Free();
        m_prefixes.Free();
        m_prefixSlots.Free();
        m_texts.Free();
    }

private:
    struct Run {
        PRInt32 first;  // the run's first target
        int id;         // its id
    };

    uint32_t AddText(uint32_t link, const char* rest, size_t length) {
        char head[5];
        size_t n = 0;
        do {
            head[n++] = static_cast<char>((link & 0x7F) | (link > 0x7F ? 0x80 : 0));
            link >>= 7;
        } while (link);
        return m_texts.Add(head, n, rest, length);
    }
    // The prefix number plus one at the start of a text; p moves past it.
    static uint32_t ReadLink(const char*& p) {
        uint32_t link = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char c = static_cast<unsigned char>(*p++);
            link |= static_cast<uint32_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) return link;
        }
    }
    void AppendText(uint32_t text, std::string* out) const {
        const char* p = m_texts.At(text);
        if (const uint32_t link = ReadLink(p)) AppendText(m_prefixes[link - 1], out);
        out->append(p);
    }
    static uint32_t PrefixHash(uint32_t link, const char* text, size_t length) {
        return Fold(std::hash<std::string_view>()(std::string_view(text, length)) +
                    link * size_t(0x9E3779B97F4A7C15ull));
    }
    // *link becomes the number plus one of the prefix that is the prefix
    // parent (a number plus one, 0: none) followed by text, which is added
    // when new; false when memory runs out.
    bool Prefix(uint32_t parent, const char* text, size_t length, uint32_t* link) {
        const uint32_t hash = PrefixHash(parent, text, length);
        uint32_t found = 0;
        m_prefixSlots.Find(hash, [&](uint32_t i) {
            const char* p = m_texts.At(m_prefixes[i]);
            if (ReadLink(p) != parent || std::memcmp(p, text, length) != 0 || p[length] != '\0')
                return false;
            found = i + 1;
            return true;
        });
        if (!found) {
            const size_t i = m_prefixes.Size();
            if (i >= UINT32_MAX - 1 || !m_prefixes.Reserve(i + 1) || !m_prefixSlots.Reserve(i + 1))
                return false;
            const uint32_t name = AddText(parent, text, length);
            if (name == JobTexts::kNone) return false;
            m_prefixes.Append(name);
            m_prefixSlots.Insert(hash, static_cast<uint32_t>(i));
            found = static_cast<uint32_t>(i + 1);
        }
        *link = found;
        return true;
    }

    PlainArray<uint32_t> m_records;   // each target's text
    PlainArray<Run> m_runs;
    PlainArray<uint32_t> m_prefixes;  // each prefix's text
    HashSlots m_prefixSlots;          // the prefixes by their prefix and text
    JobTexts m_texts;
};
LinkTargetList g_links;

// Zeroed records in blocks of Memory (TextBlocks.h), freed together (a
// heap block of its own for each of thousands of records cost as much
// again).
template <class T, class Memory>
class RecordBlocks {
public:
    RecordBlocks() = default;
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;
    ~RecordBlocks() { Free(); }

    // Null when memory runs out.
    T* New() {
        if (m_used == kPerBlock) {
            if (!m_blocks.Reserve(m_blocks.Size() + 1)) return nullptr;
            T* block = static_cast<T*>(Memory::Allocate(kPerBlock * sizeof(T)));
            if (!block) return nullptr;
            m_blocks.Append(block);
            m_used = 0;
        }
        T* rec = m_blocks[m_blocks.Size() - 1] + m_used++;
        std::memset(static_cast<void*>(rec), 0, sizeof(T));
        return rec;
    }
    void Free() {
        for (T* block : m_blocks) Memory::Release(block);
        m_blocks.Free();
        m_used = kPerBlock;
    }

private:
    static constexpr size_t kPerBlock = 1024;
    BlockArray<T*, Memory> m_blocks;
    size_t m_used = kPerBlock;  // records given of the last block
};

// The contents records and their pages, freed together: records in blocks
// of the job's memory, and each page's text once. A large reference names
// a page, with the fragment of a member, for every entry (46,000 entries,
// 19,000 texts), and its bookmarks without a page take the first page
// below them: a heap block of its own for each record and each copy cost
// twice what they hold.
class TocStore {
public:
    TocStore() = default;
    TocStore(const TocStore&) = delete;
    TocStore& operator=(const TocStore&) = delete;
    ~TocStore() { Free(); }

    // A zeroed record; null when memory runs out.
    TocRecord* NewRecord() { return m_records.New(); }
    // The page's text, kept until Free; null when memory runs out.
    char* Page(const char* path) {
        const size_t length = std::strlen(path);
        const uint32_t hash = Fold(std::hash<std::string_view>()(std::string_view(path, length)));
        uint32_t found = JobTexts::kNone;
        m_index.Find(hash, [&](uint32_t position) {
            if (std::strcmp(m_texts.At(m_pages[position]), path) != 0) return false;
            found = m_pages[position];
            return true;
        });
        if (found == JobTexts::kNone) {
            if (!m_pages.Reserve(m_pages.Size() + 1) || !m_index.Reserve(m_pages.Size() + 1)) return nullptr;
            found = m_texts.Add("", 0, path, length);
            if (found == JobTexts::kNone) return nullptr;
            m_index.Insert(hash, static_cast<uint32_t>(m_pages.Size()));
            m_pages.Append(found);
        }
        return const_cast<char*>(m_texts.At(found));
    }
    void Free() {
        m_records.Free();
        m_index.Free();
        m_pages.Free();
        m_texts.Free();
    }

private:
    RecordBlocks<TocRecord, JobMemory> m_records;
    PlainArray<uint32_t> m_pages;  // the texts' names, in the order added
    HashSlots m_index;             // positions in m_pages by their text's hash
    JobTexts m_texts;
};
TocStore g_toc;

// The folder files' records and their URLs, freed together (a large
// reference lists thousands of files, each URL most of a hundred bytes),
// in blocks of malloc's: the tests' allocator counts the link targets'.
struct FolderMemory {
    static void* Allocate(size_t bytes) { return std::malloc(bytes); }
    static void Release(void* block) { std::free(block); }
};
RecordBlocks<FolderFileRec, FolderMemory> g_folderRecords;
TextBlocks<FolderMemory> g_folderUrls;

// The folder files' URLs, as the searches read a list.
struct FolderFileList {
    PRInt32 Count() const { return g_job.folderFiles ? g_job.folderFiles->Count() : 0; }
    const char* Url(PRInt32 i, std::string*) const {
        return static_cast<FolderFileRec*>(g_job.folderFiles->ElementAt(i))->url;
    }
};

// Indexes of the folder-file and link-target lists by a hash of the
// equality key of each record's URI, so that a search costs one look-up
// instead of a URI per record. Only the hash is kept: a conversion keeps
// tens of thousands of link targets, and their keys (long absolute URLs)
// would cost more than the records. A record found by the hash is compared
// by its key, made again from its URL. An index is rebuilt when it is
// marked stale (whenever keys would come out differently: a new base
// folder) or no longer matches its list's length; the search result is the
// same as a walk from the cursor would give.
struct UrlIndex {
    bool valid = false;
    PRInt32 count = 0;
    unsigned generation = 0;  // changes whenever the index is dropped
    HashSlots byKey;
    void Invalidate() {
        valid = false;
        byKey.Free();
        count = 0;
        ++generation;
    }
};
UrlIndex g_folderIndex;
UrlIndex g_linkIndex;

// The folder file that the last new link target's page was found at. The
// anchors of a page come one after another: while nothing has changed the
// folder list or moved its cursor, the same page is found at the same
// record (the search would leave the cursor where it is), without making a
// URI of it and looking it up again.
struct PageMemo {
    std::string page;
    std::string baseUrl;
    PRInt32 found = -1;
    int cursor = 0;  // the folder cursor the search left
    PRInt32 count = 0;
    unsigned generation = 0;
    bool Holds(const std::string& p) const {
        return found >= 0 && page == p && cursor == g_job.folderCursor && count == g_job.folderFiles->Count() &&
               g_folderIndex.valid && generation == g_folderIndex.generation &&
               baseUrl == (g_job.baseUrl ? g_job.baseUrl : "");
    }
};
PageMemo g_pageMemo;

char* CopyString(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(std::malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

void FreeString(char*& s) {
    std::free(s);
    s = nullptr;
}

nsresult SetString(char*& slot, const char* text) {
    char* copy = CopyString(text);
    if (text && !copy) return NS_ERROR_OUT_OF_MEMORY;
    std::free(slot);
    slot = copy;
    return NS_OK;
}

nsresult GetString(const char* slot, char* buffer) {
    if (!buffer) return NS_ERROR_NULL_POINTER;
    if (slot) std::strcpy(buffer, slot);
    else buffer[0] = '\0';
    return NS_OK;
}

// The strings that Reset frees: all but the base URL.
char** const kResetStrings[] = {
    &g_job.pdfFile, &g_job.currentPage, &g_job.author,  &g_job.title,
    &g_job.keywords, &g_job.creator,    &g_job.subject, &g_job.producer,
    &g_job.stringA, &g_job.stringB,     &g_job.extraString,
};

// False when the lists could not be made (no memory at construction).
bool ListsReady() {
    return g_job.folderFiles && g_job.contents;
}

// The record itself and its page are freed with the store.
void FreeTocRecord(TocRecord* rec) {
    if (!rec) return;
    delete rec->name;
    rec->name = nullptr;
}

void FreeLinkTargets() {
    g_linkIndex.Invalidate();
    g_links.Free();
}

void FreeFolderFiles() {
    if (g_job.folderFiles) {
        g_job.folderFiles->Clear();
        g_folderIndex.Invalidate();
    }
    g_folderRecords.Free();
    g_folderUrls.Free();
}

void FreeContentsAndFiles() {
    if (g_job.contents) {
        for (PRInt32 i = 0; i < g_job.contents->Count(); ++i)
            FreeTocRecord(static_cast<TocRecord*>(g_job.contents->ElementAt(i)));
        g_job.contents->Clear();
    }
    g_toc.Free();
    g_job.tocCursor = 0;
    FreeLinkTargets();
    FreeFolderFiles();
}

// ---- URL comparison -------------------------------------------------------

// The IO service and the base URI made of the base URL, kept from one call
// to the next while the base URL stays the same (a conversion asks for tens
// of thousands of link ids). Dropped with the last job object.
struct MatcherCache {
    nsCOMPtr<nsIIOService> io;
    std::string baseUrl;
    nsCOMPtr<nsIURI> base;
    bool ready = false;
    void Clear() {
        base = nullptr;
        io = nullptr;
        baseUrl.clear();
        ready = false;
    }
};
MatcherCache g_matcherCache;

// The equality keys of pages whose URLs were made into URIs, by the page
// part of the URL as given, for the URLs "page#fragment" that follow: a
// conversion asks for the positions of a page one after another and for
// links to the same few pages again and again, and each would be parsed
// again for a key that differs from its page's only in the fragment. A URL
// as given resolves against the base URI alone, so the keys hold until the
// base changes; the table is emptied then, and when it grows large.
struct PageKeys {
    std::unordered_map<std::string, std::string> byPage;
    static constexpr size_t kMost = 8192;
};
PageKeys g_pageKeys;

// A fragment the URI parser keeps as it is.
bool PlainFragment(const char* f, size_t n) {
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = f[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

class UrlMatcher {
public:
    // The base URI comes from the base URL, or from a single blank (which
    // makes none) when no base is set.
    UrlMatcher() {
        MatcherCache& c = g_matcherCache;
        const char* baseUrl = g_job.baseUrl ? g_job.baseUrl : " ";
        if (!c.ready || !c.io || c.baseUrl != baseUrl) {
            c.Clear();
            nsCID cid = NS_IOSERVICE_CID;
            c.io = do_GetService(cid);
            if (c.io)
                c.io->NewURI(nsDependentCString(baseUrl), nullptr, nullptr,
                             getter_AddRefs(c.base));
            c.baseUrl = baseUrl;
            c.ready = true;
            g_pageKeys.byPage.clear();
        }
        m_io = c.io;
        m_base = c.base;
    }

    // Null when no URI can be made of the url.
    nsCOMPtr<nsIURI> Make(const char* url) {
        nsCOMPtr<nsIURI> uri;
        if (m_io && url)
            m_io->NewURI(nsDependentCString(url), nullptr, m_base, getter_AddRefs(uri));
        return uri;
    }

    // The equality key of the url's URI (fragment included); false when no
    // URI can be made of it. URIs share a key exactly when they are Equals.
    bool Key(const char* url, std::string* key) {
        if (!url) return false;
        const char* hash = std::strchr(url, '#');
        const size_t pageLength = hash ? static_cast<size_t>(hash - url) : std::strlen(url);
        const char* fragment = hash ? hash + 1 : nullptr;
        const size_t fragmentLength = hash ? std::strlen(fragment) : 0;
        const bool plain = !hash || PlainFragment(fragment, fragmentLength);
        std::string page(url, pageLength);
        if (plain) {
            auto known = g_pageKeys.byPage.find(page);
            if (known != g_pageKeys.byPage.end()) {
                *key = known->second;
                if (hash) {
                    *key += '#';
                    key->append(fragment, fragmentLength);
                }
                return true;
            }
        }
        nsCOMPtr<nsIURI> uri = Make(url);
        nsAutoCString withRef, withoutRef;
        if (!uri || NS_FAILED(uri->GetEqualityKey(PR_TRUE, withRef))) return false;
        *key = withRef.str();
        // Kept only where the fragment is seen to join the page's key
        // unchanged, so that a key made from the table is the parser's own.
        if (plain && NS_SUCCEEDED(uri->GetEqualityKey(PR_FALSE, withoutRef)) &&
            key->size() == withoutRef.Length() + (hash ? fragmentLength + 1 : 0) &&
            key->compare(0, withoutRef.Length(), withoutRef.str()) == 0 &&
            (!hash || key->compare(withoutRef.Length() + 1, std::string::npos, fragment) == 0)) {
            if (g_pageKeys.byPage.size() >= PageKeys::kMost) g_pageKeys.byPage.clear();
            g_pageKeys.byPage.emplace(std::move(page), withoutRef.str());
        }
        return true;
    }

    // Searches a list from its cursor: the cursor steps forward (wrapping)
    // before each comparison and, on a match, steps back one, so that the next
    // search starts at the record found. Every record is looked at once.
    // *found is the index found, or -1 (the cursor is then where it was);
    // false when the index could not be made for want of memory.
    template <class List>
    bool Search(const List& list, UrlIndex& index, int& cursor, const std::string& key,
                PRInt32* found) {
        *found = -1;
        PRInt32 count = list.Count();
        if (count == 0) return true;
        if (cursor < 0 || cursor >= count) cursor = 0;
        if (!Rebuild(list, index)) return false;
        // Of the records with that key, the first one after the cursor. URIs
        // share an equality key exactly when they are Equals: a record whose
        // key has the same hash is compared by its key.
        PRInt32 best = -1, bestDistance = count;
        std::string url, other;
        index.byKey.Find(KeyHash(key), [&](uint32_t position) {
            const PRInt32 i = static_cast<PRInt32>(position);
            if (i >= count) return false;
            PRInt32 distance = (i - cursor - 1 + 2 * count) % count;
            if (distance >= bestDistance) return false;
            if (!Key(list.Url(i, &url), &other) || other != key) return false;
            best = i;
            bestDistance = distance;
            return false;
        });
        if (best < 0) return true;
        cursor = (best + count - 1) % count;
        *found = best;
        return true;
    }

    // Room in a valid index for a list of count records; false when memory
    // runs out. Made before a record is appended, so that Add cannot fail.
    bool MakeRoom(UrlIndex& index, PRInt32 count) {
        return !index.valid || index.byKey.Reserve(static_cast<size_t>(count));
    }

    // Adds the record at position i (just appended) to a valid index.
    void Add(UrlIndex& index, PRInt32 i, const std::string& key) {
        if (!index.valid || i != index.count || !index.byKey.Reserve(static_cast<size_t>(i) + 1)) {
            index.Invalidate();
            return;
        }
        index.byKey.Insert(KeyHash(key), static_cast<uint32_t>(i));
        index.count = i + 1;
    }

private:
    static uint32_t KeyHash(const std::string& key) { return Fold(std::hash<std::string>()(key)); }

    // False when memory runs out (the index is then dropped).
    template <class List>
    bool Rebuild(const List& list, UrlIndex& index) {
        if (index.valid && index.count == list.Count()) return true;
        index.Invalidate();
        if (!index.byKey.Reserve(static_cast<size_t>(list.Count()))) return false;
        std::string url, key;
        for (PRInt32 i = 0; i < list.Count(); ++i)
            if (Key(list.Url(i, &url), &key)) index.byKey.Insert(KeyHash(key), static_cast<uint32_t>(i));
        index.count = list.Count();
        index.valid = true;
        return true;
    }

    nsCOMPtr<nsIIOService> m_io;
    nsCOMPtr<nsIURI> m_base;
};

// The URL of the current page: a URL as it is; a local path escaped, so
// that '#', '?' and '%' in file names stay part of the path. With an anchor,
// the page's own fragment gives way to it.
std::string PageUrl(const char* page, const char* anchor) {
    std::string p = page ? page : "";
    if (anchor) {
        size_t hash = p.find('#');
        if (hash != std::string::npos) p.erase(hash);
    }
    bool isUrl = false;
    size_t i = 0;
    while (i < p.size() && ((p[i] >= 'a' && p[i] <= 'z') || (p[i] >= 'A' && p[i] <= 'Z'))) ++i;
    if (i >= 2 && i < p.size() && p[i] == ':') isUrl = true;
    std::string url;
    if (isUrl) url = p;
    else if (p.size() >= 2 && p[1] == ':') url = NS_BuildFileURL(p.c_str());
    else url = NS_EscapeFilePath(p.c_str());
    if (anchor) {
        url += '#';
        url += anchor;  // the URI parser escapes what needs it
    }
    return url;
}

// Appends every file under folder (recursively, in the order the file
// system lists them, each subfolder's files where the subfolder is met).
nsresult ScanFolder(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return NS_OK;
    nsresult rv = NS_OK;
    do {
        if (std::strcmp(fd.cFileName, ".") == 0 || std::strcmp(fd.cFileName, "..") == 0)
            continue;
        std::string path = folder + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A junction could lead back up the tree: do not follow links.
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) rv = ScanFolder(path);
            continue;
        }
        // A record the list cannot take stays unused until the list is freed.
        FolderFileRec* rec = g_folderRecords.New();
        const std::string url = NS_BuildFileURL(path.c_str());
        const uint32_t name = rec ? g_folderUrls.Add(url.data(), url.size()) : JobTexts::kNone;
        if (name != JobTexts::kNone) rec->url = const_cast<char*>(g_folderUrls.At(name));
        if (name == JobTexts::kNone || !g_job.folderFiles->AppendElement(rec)) rv = NS_ERROR_OUT_OF_MEMORY;
    } while (NS_SUCCEEDED(rv) && FindNextFileA(h, &fd));
    FindClose(h);
    return rv;
}

}  // namespace

// ---- TocRecord --------------------------------------------------------------

bool TocRecord::SetName(const PRUnichar* title) {
    nsString* copy = nullptr;
    if (title) {
        copy = new (std::nothrow) nsString();
        if (!copy) return false;
        copy->Assign(title);
    }
    delete name;
    name = copy;
    return true;
}

bool TocRecord::SetPage(const char* path) {
    char* copy = path ? g_toc.Page(path) : nullptr;
    if (path && !copy) return false;
    page = copy;
    return true;
}

// ---- CPdfJob ----------------------------------------------------------------

CPdfJob::CPdfJob() {
    ++g_job.instances;
    g_job.idBaseSet = 0;
    if (!g_job.folderFiles) g_job.folderFiles = new (std::nothrow) nsVoidArray();
    if (!g_job.contents) g_job.contents = new (std::nothrow) nsVoidArray();
}

CPdfJob::~CPdfJob() {
    // The state is shared: only the last instance takes it down.
    if (--g_job.instances > 0) return;
    g_matcherCache.Clear();
    ClearContents();
    delete g_job.folderFiles;
    delete g_job.contents;
    g_job.folderFiles = g_job.contents = nullptr;
}

NS_IMPL_ISUPPORTS1(CPdfJob, IPdfJob)

NS_IMETHODIMP CPdfJob::Reserved1(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::Reserved2() { return NS_OK; }
NS_IMETHODIMP CPdfJob::SetPdfFile(const char* path) { return SetString(g_job.pdfFile, path); }
NS_IMETHODIMP CPdfJob::GetPdfFile(char* buffer) { return GetString(g_job.pdfFile, buffer); }

NS_IMETHODIMP CPdfJob::SetIdBase(int base) {
    g_job.idBase = base;
    g_job.idBaseSet = 1;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetIdBase(int* base) {
    if (!base) return NS_ERROR_NULL_POINTER;
    if (!g_job.idBaseSet) return PDFJOB_E_NOTINITIALISED;
    *base = g_job.idBase;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::ClearIdBase() {
    g_job.idBase = 0;
    g_job.idBaseSet = 0;
    g_job.linkIdCounter = 0;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::SetCurrentPage(const char* page) {
    nsresult rv = SetString(g_job.currentPage, page);
    if (NS_FAILED(rv)) return rv;
    g_job.pagesBefore += g_job.pageCount;
    g_job.pageCount = 0;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetCurrentPage(char* buffer) {
    return GetString(g_job.currentPage, buffer);
}

NS_IMETHODIMP CPdfJob::ListFolderFiles(const char* folder) {
    if (!folder || !*folder) return PDFJOB_E_NOTFOUND;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    if (g_job.folderFiles->Count() > 0) return NS_OK;
    std::string path;
    if (!g_job.baseUrl || !NS_FileURLToPath(g_job.baseUrl, path))
        return PDFJOB_E_NOTINITIALISED;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    g_folderIndex.Invalidate();
    return ScanFolder(path);
}

void RescanJobFolderFiles() {
    if (!g_job.folderFiles || g_job.folderFiles->Count() == 0) return;
    std::string path;
    if (!g_job.baseUrl || !NS_FileURLToPath(g_job.baseUrl, path)) return;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    FreeFolderFiles();
    g_job.folderCursor = 0;
    ScanFolder(path);
}

NS_IMETHODIMP CPdfJob::ShouldLoadUrl(const char* url) {
    if (!url || !*url) return NS_OK;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    std::string page(url);
    size_t hash = page.find('#');
    if (hash != std::string::npos) page.erase(hash);
    UrlMatcher matcher;
    std::string key;
    if (!matcher.Key(page.c_str(), &key)) return PDFJOB_E_NOTFOUND;
    PRInt32 i;
    if (!matcher.Search(FolderFileList(), g_folderIndex, g_job.folderCursor, key, &i))
        return NS_ERROR_OUT_OF_MEMORY;
    if (i < 0) return PDFJOB_E_NOTFOUND;
    FolderFileRec* rec = static_cast<FolderFileRec*>(g_job.folderFiles->ElementAt(i));
    if (rec->done) return NS_OK;
    rec->done = 1;
    return PDFJOB_E_NOTFOUND;
}

NS_IMETHODIMP CPdfJob::GetNextExtraPage(FolderFileRec** record) {
    if (!record) return NS_ERROR_NULL_POINTER;
    *record = nullptr;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    for (PRInt32 i = 0; i < g_job.folderFiles->Count(); ++i) {
        FolderFileRec* rec = static_cast<FolderFileRec*>(g_job.folderFiles->ElementAt(i));
        if (!rec->done && rec->wanted) {
            *record = rec;
            return NS_OK;
        }
    }
    *record = nullptr;
    return PDFJOB_E_NOTFOUND;
}

NS_IMETHODIMP CPdfJob::AddTocRecord(TocRecord** record) {
    if (!record) return NS_ERROR_NULL_POINTER;
    *record = nullptr;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    TocRecord* rec = g_toc.NewRecord();
    if (!rec) return NS_ERROR_OUT_OF_MEMORY;
    // A record the list cannot take stays unused in the store until it is
    // freed.
    if (!g_job.contents->AppendElement(rec)) return NS_ERROR_OUT_OF_MEMORY;
    *record = rec;
    return NS_OK;
}

namespace {
// The bookmarks are made in one pass over the records, each marked handled
// in turn: the search resumes where the last one stopped rather than walking
// the handled records again (thousands of contents entries).
TocRecord* FirstPendingRecord() {
    PRInt32 i = g_job.tocCursor;
    if (i < 0 || i > g_job.contents->Count()) i = 0;
    for (; i < g_job.contents->Count(); ++i) {
        TocRecord* rec = static_cast<TocRecord*>(g_job.contents->ElementAt(i));
        if (!rec->handled) {
            g_job.tocCursor = i;
            return rec;
        }
    }
    g_job.tocCursor = i;
    return nullptr;
}
}  // namespace

NS_IMETHODIMP CPdfJob::GetNextPendingTocRecord(TocRecord** record) {
    if (!record) return NS_ERROR_NULL_POINTER;
    *record = nullptr;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    *record = FirstPendingRecord();
    return *record ? NS_OK : PDFJOB_E_NOTFOUND;
}

NS_IMETHODIMP CPdfJob::SetPendingTocRecordValue(int value) {
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    TocRecord* rec = FirstPendingRecord();
    if (!rec) return PDFJOB_E_NOTFOUND;
    rec->value = value;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::SetLoaded(int loaded) {
    g_job.loaded = loaded;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetLoaded(int* loaded) {
    if (!loaded) return NS_ERROR_NULL_POINTER;
    *loaded = g_job.loaded;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::SetPageMode(int mode) {
    g_job.pageMode = mode;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetPageMode(int* mode) {
    if (!mode) return NS_ERROR_NULL_POINTER;
    *mode = g_job.pageMode;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::SetPageCount(int count) {
    g_job.pageCount = count;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetPageCount(int* count) {
    if (!count) return NS_ERROR_NULL_POINTER;
    *count = g_job.pageCount + g_job.pagesBefore;
    return NS_OK;
}

namespace {
// Appends a link target with the next id; key is the equality key of the url's URI.
nsresult AppendLinkTarget(UrlMatcher& matcher, const char* url, const std::string& key, int* id) {
    const PRInt32 i = g_links.Count();
    if (!matcher.MakeRoom(g_linkIndex, i + 1) || !g_links.Append(url, g_job.linkIdCounter + 1))
        return NS_ERROR_OUT_OF_MEMORY;
    *id = ++g_job.linkIdCounter;
    matcher.Add(g_linkIndex, i, key);
    return NS_OK;
}
}  // namespace

NS_IMETHODIMP CPdfJob::GetLinkId(const char* anchor, int* id) {
    if (!id) return NS_ERROR_NULL_POINTER;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    // Built with no fixed bound: anchors come from page content.
    std::string url = PageUrl(g_job.currentPage, anchor);
    UrlMatcher matcher;
    std::string key;
    if (!matcher.Key(url.c_str(), &key)) return PDFJOB_E_NOTFOUND;
    PRInt32 i;
    if (!matcher.Search(g_links, g_linkIndex, g_job.linkCursor, key, &i)) return NS_ERROR_OUT_OF_MEMORY;
    if (i >= 0) {
        *id = g_links.Id(i);
        return NS_OK;
    }
    return AppendLinkTarget(matcher, url.c_str(), key, id);
}

NS_IMETHODIMP CPdfJob::AddLinkTarget(const char* url, int* id) {
    if (!id) return NS_ERROR_NULL_POINTER;
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    UrlMatcher matcher;
    std::string key;
    if (!matcher.Key(url, &key)) return PDFJOB_E_NOTFOUND;
    PRInt32 i;
    if (!matcher.Search(g_links, g_linkIndex, g_job.linkCursor, key, &i)) return NS_ERROR_OUT_OF_MEMORY;
    if (i >= 0) {
        *id = g_links.Id(i);
        return NS_OK;
    }
    std::string page(url);
    size_t hash = page.find('#');
    if (hash != std::string::npos) page.erase(hash);
    PageMemo& memo = g_pageMemo;
    PRInt32 f = -1;
    if (memo.Holds(page)) {
        f = memo.found;
    } else {
        std::string fileKey;
        if (hash == std::string::npos) fileKey = key;
        if ((hash == std::string::npos || matcher.Key(page.c_str(), &fileKey)) &&
            !matcher.Search(FolderFileList(), g_folderIndex, g_job.folderCursor, fileKey, &f))
            return NS_ERROR_OUT_OF_MEMORY;
        memo.page = page;
        memo.baseUrl = g_job.baseUrl ? g_job.baseUrl : "";
        memo.found = f;
        memo.cursor = g_job.folderCursor;
        memo.count = g_job.folderFiles->Count();
        memo.generation = g_folderIndex.generation;
    }
    if (f < 0) return NS_ERROR_FAILURE;
    static_cast<FolderFileRec*>(g_job.folderFiles->ElementAt(f))->wanted = 1;
    return AppendLinkTarget(matcher, url, key, id);
}

NS_IMETHODIMP CPdfJob::SetDone(int done) {
    g_job.done = done;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetDone(int* done) {
    if (!done) return NS_ERROR_NULL_POINTER;
    *done = g_job.done;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::SetAuthor(const char* text) { return SetString(g_job.author, text); }
NS_IMETHODIMP CPdfJob::GetAuthor(char* buffer) { return GetString(g_job.author, buffer); }
NS_IMETHODIMP CPdfJob::SetTitle(const char* text) { return SetString(g_job.title, text); }
NS_IMETHODIMP CPdfJob::GetTitle(char* buffer) { return GetString(g_job.title, buffer); }
NS_IMETHODIMP CPdfJob::SetKeywords(const char* text) { return SetString(g_job.keywords, text); }
NS_IMETHODIMP CPdfJob::GetKeywords(char* buffer) { return GetString(g_job.keywords, buffer); }
NS_IMETHODIMP CPdfJob::SetCreator(const char* text) { return SetString(g_job.creator, text); }
NS_IMETHODIMP CPdfJob::GetCreator(char* buffer) { return GetString(g_job.creator, buffer); }
NS_IMETHODIMP CPdfJob::SetSubject(const char* text) { return SetString(g_job.subject, text); }
NS_IMETHODIMP CPdfJob::GetSubject(char* buffer) { return GetString(g_job.subject, buffer); }
NS_IMETHODIMP CPdfJob::SetProducer(const char* text) { return SetString(g_job.producer, text); }
NS_IMETHODIMP CPdfJob::GetProducer(char* buffer) { return GetString(g_job.producer, buffer); }

NS_IMETHODIMP CPdfJob::SetBaseFolder(const char* folder) {
    // Relative URLs resolve differently now.
    g_folderIndex.Invalidate();
    g_linkIndex.Invalidate();
    if (!folder) {
        FreeString(g_job.baseUrl);
        return NS_OK;
    }
    // "file:///<folder>/" with '\' turned into '/', through the one URL
    // builder, which escapes '#', '%', '?' and the like in folder names.
    return SetString(g_job.baseUrl, NS_BuildFileURL(folder, "").c_str());
}

NS_IMETHODIMP CPdfJob::Reset() {
    if (!ListsReady()) return NS_ERROR_OUT_OF_MEMORY;
    for (PRInt32 i = 0; i < g_job.contents->Count(); ++i)
        static_cast<TocRecord*>(g_job.contents->ElementAt(i))->handled = 0;
    g_job.tocCursor = 0;
    for (PRInt32 i = 0; i < g_job.folderFiles->Count(); ++i)
        static_cast<FolderFileRec*>(g_job.folderFiles->ElementAt(i))->done = 0;
    FreeLinkTargets();
    for (char** s : kResetStrings) FreeString(*s);
    g_job.folderCursor = g_job.linkCursor = 0;
    g_job.pageCount = g_job.pagesBefore = 0;
    g_job.idBase = g_job.idBaseSet = 0;
    g_job.linkIdCounter = 0;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::ClearContents() {
    FreeContentsAndFiles();
    for (char** s : kResetStrings) FreeString(*s);
    FreeString(g_job.baseUrl);
    g_job.folderCursor = g_job.linkCursor = 0;
    g_job.pageCount = g_job.pagesBefore = 0;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::Reserved3(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::Reserved4(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::SetExtraString(const char* text) { return SetString(g_job.extraString, text); }
NS_IMETHODIMP CPdfJob::GetExtraString(char* buffer) { return GetString(g_job.extraString, buffer); }

NS_IMETHODIMP CPdfJob::SetPageSetup(PageSetupRec* setup) {
    g_job.pageSetup = setup;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::GetPageSetup(PageSetupRec** setup) {
    if (!setup) return NS_ERROR_NULL_POINTER;
    *setup = g_job.pageSetup;
    return NS_OK;
}

NS_IMETHODIMP CPdfJob::Reserved5(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::Reserved6(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::Reserved7(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::Reserved8(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::SetStringA(const char* text) { return SetString(g_job.stringA, text); }
NS_IMETHODIMP CPdfJob::GetStringA(char* buffer) { return GetString(g_job.stringA, buffer); }
NS_IMETHODIMP CPdfJob::Reserved9(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::Reserved10(void*) { return NS_OK; }
NS_IMETHODIMP CPdfJob::SetStringB(const char* text) { return SetString(g_job.stringB, text); }
NS_IMETHODIMP CPdfJob::GetStringB(char* buffer) { return GetString(g_job.stringB, buffer); }

// ---- CPdfJobFactory -----------------------------------------------------------

CPdfJobFactory::CPdfJobFactory() = default;

NS_IMPL_ISUPPORTS1(CPdfJobFactory, nsIFactory)

NS_IMETHODIMP CPdfJobFactory::CreateInstance(nsISupports* outer, const nsIID& iid,
                                             void** result) {
    if (!result) return NS_ERROR_NULL_POINTER;
    *result = nullptr;
    if (outer) return NS_ERROR_NO_AGGREGATION;
    CPdfJob* job = new (std::nothrow) CPdfJob();
    if (!job) return NS_ERROR_OUT_OF_MEMORY;
    nsresult rv = job->QueryInterface(iid, result);
    if (NS_FAILED(rv)) {
        *result = nullptr;
        delete job;
    }
    return rv;
}

NS_IMETHODIMP CPdfJobFactory::LockFactory(PRBool) { return NS_OK; }

int PdfJobPendingPageCount() {
    int nPending = 0;
    for (PRInt32 i = 0; g_job.folderFiles && i < g_job.folderFiles->Count(); ++i) {
        const FolderFileRec* rec = static_cast<const FolderFileRec*>(g_job.folderFiles->ElementAt(i));
        if (rec->wanted && !rec->done) ++nPending;
    }
    return nPending;
}

void SetJobAllocatorForTest(void* (*allocate)(size_t bytes), void (*release)(void* block)) {
    g_allocate = allocate;
    g_release = release;
}

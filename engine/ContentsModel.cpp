// ContentsModel.cpp - the contents of an open CHM.
#include "ContentsModel.h"

// Detaching first tells the view (OnContentsDetached) to forget the model before the model goes.
CContentsModel::~CContentsModel() { SetView(nullptr); }

// The entry is linked as its parent's last child through lastChild (m_nLastTop at the top level),
// so each addition takes constant time; if the view refuses it, every step is undone in reverse
// order.
int CContentsModel::Add(int nParent, const std::string& title, const std::string& page) {
    if (nParent != -1 && !IsEntry(nParent)) return -1;
    const int nIndex = GetCount();
    // Rolling back to this mark frees the title and page text kept for this entry when a later
    // step fails.
    const auto mark = m_text.Mark();
    const char* pszTitle = Keep(title);
    if (!pszTitle) return -1;
    const char* pszPage = "";
    bool bNewPage = false;
    // A batch that ended dropped the page set; it is rebuilt from the entries' page pointers, so a
    // page already kept is shared, not copied again.
    if (m_bPagesDropped) {
        for (const Entry& e : m_entries)
            if (*e.page) m_pages.insert(std::string_view(e.page));
        m_bPagesDropped = false;
    }
    if (!page.empty()) {
        auto found = m_pages.find(std::string_view(page));
        if (found != m_pages.end()) {
            // Two entries naming "html/a.htm" share one copy: the second finds the first's text,
            // bNewPage stays false, and undoing the second leaves the shared key in place.
            pszPage = found->data();
        } else {
            pszPage = Keep(page);
            if (!pszPage) {
                m_text.Rollback(mark);
                return -1;
            }
            // The key points into m_text, whose blocks never move, so it stays valid while more
            // text is added.
            m_pages.insert(std::string_view(pszPage, page.size()));
            bNewPage = true;
        }
    }
    m_entries.push_back(Entry{pszTitle, pszPage, nParent, -1, -1, -1});
    // `last` is a reference, so assigning it updates m_nLastTop or the parent's lastChild.
    int& last = nParent == -1 ? m_nLastTop : m_entries[static_cast<size_t>(nParent)].lastChild;
    const int nPrevious = last;
    if (nPrevious != -1)
        m_entries[static_cast<size_t>(nPrevious)].next = nIndex;
    else if (nParent != -1)
        m_entries[static_cast<size_t>(nParent)].firstChild = nIndex;
    last = nIndex;
    // The view is told after linking, so it can walk the parent's children, this entry included.
    if (m_pView && !m_pView->OnContentsEntryAdded(*this, nIndex)) {
        // Undone as it was done: the entry is the last one and its parent's
        // last child.
        last = nPrevious;
        if (nPrevious != -1)
            m_entries[static_cast<size_t>(nPrevious)].next = -1;
        else if (nParent != -1)
            m_entries[static_cast<size_t>(nParent)].firstChild = -1;
        m_entries.pop_back();
        if (bNewPage) m_pages.erase(std::string_view(pszPage, page.size()));
        m_text.Rollback(mark);
        return -1;
    }
    return nIndex;
}

const char* CContentsModel::Keep(const std::string& text) {
    if (text.empty()) return "";
    const uint32_t name = m_text.Add(text.data(), text.size());
    return name == decltype(m_text)::kNone ? nullptr : m_text.At(name);
}

void CContentsModel::Clear() {
    m_entries.clear();
    m_text.Free();
    m_pages.clear();
    m_bPagesDropped = false;
    m_nLastTop = -1;
    if (m_pView) m_pView->OnContentsCleared();
}

void CContentsModel::BeginBatch() {
    ++m_nBatchDepth;
    if (m_pView) m_pView->OnContentsBatch(true);
}

void CContentsModel::EndBatch() {
    // Only the outermost EndBatch drops the set; swapping with an empty set frees its buckets,
    // which clear() would keep.
    if (m_nBatchDepth > 0 && --m_nBatchDepth == 0 && !m_entries.empty()) {
        std::unordered_set<std::string_view>().swap(m_pages);
        m_bPagesDropped = true;
    }
    if (m_pView) m_pView->OnContentsBatch(false);
}

const char* CContentsModel::GetTitle(int nIndex) const {
    return IsEntry(nIndex) ? m_entries[static_cast<size_t>(nIndex)].title : nullptr;
}

const char* CContentsModel::GetPagePath(int nIndex) const {
    return IsEntry(nIndex) ? m_entries[static_cast<size_t>(nIndex)].page : nullptr;
}

int CContentsModel::GetParent(int nIndex) const {
    return IsEntry(nIndex) ? m_entries[static_cast<size_t>(nIndex)].parent : -1;
}

int CContentsModel::GetFirstChild(int nIndex) const {
    return IsEntry(nIndex) ? m_entries[static_cast<size_t>(nIndex)].firstChild : -1;
}

int CContentsModel::GetNextSibling(int nIndex) const {
    return IsEntry(nIndex) ? m_entries[static_cast<size_t>(nIndex)].next : -1;
}

bool CContentsModel::SetFolder(const char* pszFolder) {
    const std::string folder = pszFolder ? pszFolder : "";
    // With kMaxFolder 1024, a path of 1023 characters fits with its zero; one of 1024 is refused.
    // A null path sets "".
    if (folder.size() >= kMaxFolder) return false;
    m_folder = folder;
    return true;
}

void CContentsModel::SetView(IContentsView* pView) {
    // Setting the same view again sends no detach.
    if (pView == m_pView) return;
    IContentsView* pOld = m_pView;
    m_pView = pView;
    if (pOld) pOld->OnContentsDetached();
}

CContentsModel& OpenChmContents() {
    // A function-local static is made on first call; at exit its destructor detaches the view.
    static CContentsModel contents;
    return contents;
}

// ContentsTree.h - CContentsTree, the tree that shows the contents of the
// open CHM.
//
// The tree is a view of a CContentsModel: it shows one item per entry, as
// the model is filled, under its parent's item and after its siblings. Each
// item's data is the index of its entry in the model, which holds the
// entry's page path (as the contents file names it, "html/intro.htm"; "" for
// an entry without a page of its own, which opens nothing).
//
// Entries added during a run of additions (OnContentsBatch) get their items
// when the run ends, in an order of insertion that costs the control least
// (see InsertHeldEntries); the tree it shows is the same.
#pragma once

#include <vector>

#include "ContentsModel.h"
#include "afxwin.h"
#include "afxcmn.h"

#define ID_OPEN_SELECTED_PAGE 1234

class CContentsTree : public CTreeCtrl, public IContentsView {
public:
    CContentsTree();
    ~CContentsTree() override;

    // Shows `pContents` (null: none) in place of the contents shown before:
    // the items are made again from its entries. A tree without its window
    // shows them once it is given the contents again after its creation.
    void SetContents(CContentsModel* pContents);
    CContentsModel* GetContents() const { return m_pContents; }

    // The page path of an item's entry, or null when the item has no entry.
    LPCTSTR GetPagePath(HTREEITEM hItem) const;

    // Removes every entry of the contents shown, and every item.
    void Clear();

    // The view of the contents.
    void OnContentsCleared() override;
    bool OnContentsEntryAdded(const CContentsModel& contents, int nIndex) override;
    void OnContentsBatch(bool bBegin) override;
    void OnContentsDetached() override;

protected:
    // Makes the items of every entry of the contents.
    void ShowAllEntries();
    // Inserts one item for the entry under its parent's item, after
    // `hInsertAfter` (an item, TVI_FIRST or TVI_LAST); false when the
    // control refused it.
    bool InsertEntryItem(const CContentsModel& contents, int nIndex, HTREEITEM hInsertAfter);
    // Makes the items of the entries held since the run began.
    void InsertHeldEntries();
    // Finds the item of each entry again in the control, when m_items was
    // dropped.
    void RestoreItems();

    // A new selection asks the parent (the contents pane) to open its page.
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // An item's removal concerns no one but the tree.
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    // Alt+F4 closes the window the tree is in, as from any other control;
    // the system's tree control may keep the key to itself.
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    CContentsModel* m_pContents;
    // The item of each entry, by index: needed while items are inserted,
    // so dropped when a run of additions ends (tens of thousands of
    // handles for as long as the help file is open) and made again from
    // the control's items at the next insertion.
    std::vector<HTREEITEM> m_items;
    bool m_bItemsDropped;
    int m_nBatchDepth;               // runs of additions begun and not ended
    int m_nFirstHeld;                // the first entry added in the run, or -1
};

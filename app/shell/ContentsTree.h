// ContentsTree.h - CContentsTree, the tree of the open CHM's contents.
//
// Beside its items the tree keeps the list of page paths they point into:
// each item's data is the zero-based index of its page's local path (as the
// contents file names it, "html/intro.htm") in m_pPathList; an entry without
// a page of its own has "" (it opens nothing and converts to nothing). The engine
// fills both while a CHM opens and walks them when it converts.
#pragma once

#include "afxwin.h"
#include "afxcmn.h"
#include "afxcoll.h"

#define ID_OPEN_SELECTED_PAGE 1234

class CContentsTree : public CTreeCtrl {
public:
    CContentsTree();
    ~CContentsTree() override;

    // The page path at an item's data, or null when the data is not an
    // index of the list.
    LPCTSTR GetPagePath(HTREEITEM hItem) const;

    // Removes every item and every page path.
    void Clear();

    CStringList* m_pPathList;

protected:
    // A new selection asks the parent (the contents pane) to open its page.
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // Alt+F4 closes the window the tree is in, as from any other control;
    // the system's tree control may keep the key to itself.
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

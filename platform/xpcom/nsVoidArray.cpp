/*
 * Searches, inserts, replaces and removes pointers in the wrapped vector, checking each index
 * first so that a bad one gives PR_FALSE and leaves the array unchanged.
 */
#include "nsVoidArray.h"

#include <new>

PRInt32 nsVoidArray::IndexOf(void* p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == p) return static_cast<PRInt32>(i);
  return -1;
}

PRBool nsVoidArray::InsertElementAt(void* p, PRInt32 index) {
  if (index < 0 || index > Count()) return PR_FALSE;
  try {
    items_.insert(items_.begin() + index, p);
  } catch (const std::bad_alloc&) {
    return PR_FALSE;
  }
  return PR_TRUE;
}

PRBool nsVoidArray::ReplaceElementAt(void* p, PRInt32 index) {
  if (index < 0 || index >= Count()) return PR_FALSE;
  items_[index] = p;
  return PR_TRUE;
}

PRBool nsVoidArray::RemoveElementAt(PRInt32 index) {
  if (index < 0 || index >= Count()) return PR_FALSE;
  items_.erase(items_.begin() + index);
  return PR_TRUE;
}

// A missing pointer gives -1, which RemoveElementAt rejects; only the first match is removed.
PRBool nsVoidArray::RemoveElement(void* p) { return RemoveElementAt(IndexOf(p)); }

// SPProp.cpp - property items and their kinds.
#include "SPProp.h"
#include "SPPropList.h"
#include "SPClientHooks.h"
#include "SPGlobalData.h"
#include "SPMaskEdit.h"
#include "SPShellManager.h"
#include <errno.h>
#include <float.h>
#include <math.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>

// Shown instead of a value that cannot be formatted, either because its type is not editable or
// because the conversion failed.
static const TCHAR szErrorText[] = _T("*** error ***");

// --- VARIANT helpers --------------------------------------------------------------

CString SPBstrToString(BSTR bstr) {
    // Converts through the system code page. NULL, empty or unconvertible input gives an empty
    // string, and the first call only measures the byte count needed.
    CString str;
    if (bstr == NULL) return str;
    const int nLen = (int)::SysStringLen(bstr);
    if (nLen == 0) return str;
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, bstr, nLen, NULL, 0, NULL, NULL);
    if (nBytes <= 0) return str;
    LPTSTR p = str.GetBuffer(nBytes);
    ::WideCharToMultiByte(CP_ACP, 0, bstr, nLen, p, nBytes, NULL, NULL);
    // The length is passed explicitly because the converted bytes carry no terminator, since nLen
    // excludes it.
    str.ReleaseBuffer(nBytes);
    return str;
}

void SPStringToVariant(LPCTSTR lpsz, VARIANT& var) {
    ::VariantInit(&var);
    if (lpsz == NULL) lpsz = _T("");
    const int nLen = (int)strlen(lpsz);
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, lpsz, nLen, NULL, 0);
    // Allocates nWide characters plus a terminator, to be filled next; empty input yields an empty
    // BSTR rather than NULL.
    BSTR bstr = ::SysAllocStringLen(NULL, (UINT)nWide);
    if (bstr == NULL) AfxThrowOleException(E_OUTOFMEMORY);
    if (nWide > 0) ::MultiByteToWideChar(CP_ACP, 0, lpsz, nLen, bstr, nWide);
    var.vt = VT_BSTR;
    var.bstrVal = bstr;
}

static void CopyVariant(VARIANT& varDest, const VARIANT& varSrc) {
    // The copy goes into a temporary first, so varDest is cleared only once the copy has
    // succeeded; on failure it throws and varDest is untouched.
    VARIANT varNew;
    ::VariantInit(&varNew);
    HRESULT hr = ::VariantCopy(&varNew, const_cast<VARIANT*>(&varSrc));
    if (FAILED(hr)) AfxThrowOleException(hr);
    ::VariantClear(&varDest);
    varDest = varNew;  // takes over the copy
}

// Equal values of one type (what "the value changed" compares).
static BOOL VariantsEqual(const VARIANT& v1, const VARIANT& v2) {
    // Different types are never equal, so VT_I2 5 and VT_I4 5 differ. Strings compare through
    // their ANSI form, and types not listed fall back to VarCmp with default locale and flags.
    if (v1.vt != v2.vt) return FALSE;
    switch (v1.vt & VT_TYPEMASK) {
    case VT_I2: return v1.iVal == v2.iVal;
    case VT_I4: return v1.lVal == v2.lVal;
    case VT_R4: return v1.fltVal == v2.fltVal;
    case VT_R8: return v1.dblVal == v2.dblVal;
    // Any non-zero VARIANT_BOOL counts as true.
    case VT_BOOL: return (v1.boolVal != 0) == (v2.boolVal != 0);
    case VT_BSTR: return SPBstrToString(v1.bstrVal) == SPBstrToString(v2.bstrVal);
    default: return ::VarCmp(const_cast<VARIANT*>(&v1), const_cast<VARIANT*>(&v2), 0, 0) == VARCMP_EQ;
    }
}

// A whole integer within [nMin, nMax], blanks around it allowed.
static BOOL ParseInteger(const CString& str, long nMin, long nMax, long& nValue) {
    LPCTSTR p = str;
    while (*p == ' ' || *p == '\t') p++;
    if (*p == 0) return FALSE;
    char* pEnd = NULL;
    errno = 0;
    // Parsing as long long means values past the target range fail the bound check instead of
    // wrapping; "40000" for VT_I2 fails because it exceeds SHRT_MAX.
    long long n = strtoll(p, &pEnd, 10);
    if (pEnd == p || errno == ERANGE) return FALSE;
    while (*pEnd == ' ' || *pEnd == '\t') pEnd++;
    // Only blanks may follow the digits, so "12x" fails.
    if (*pEnd != 0 || n < nMin || n > nMax) return FALSE;
    nValue = (long)n;
    return TRUE;
}

// Follows the same blank rules as ParseInteger, but rejects infinities, NaN and magnitudes beyond
// dblMax; "1e39" fails for VT_R4 because it is above FLT_MAX.
static BOOL ParseReal(const CString& str, double dblMax, double& dblValue) {
    LPCTSTR p = str;
    while (*p == ' ' || *p == '\t') p++;
    if (*p == 0) return FALSE;
    char* pEnd = NULL;
    errno = 0;
    double d = strtod(p, &pEnd);
    if (pEnd == p) return FALSE;
    while (*pEnd == ' ' || *pEnd == '\t') pEnd++;
    if (*pEnd != 0 || !std::isfinite(d) || fabs(d) > dblMax) return FALSE;
    dblValue = d;
    return TRUE;
}

// bCut reports whether the full text is wider than rect. The tooltip getters use that flag to
// offer the whole text only when the ellipsis cut it.
static void DrawCellText(CDC* pDC, const CString& str, CRect rect, BOOL& bCut) {
    const CSize size = pDC->GetTextExtent(str);
    bCut = size.cx > rect.Width();
    pDC->DrawText(str, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// --- CSPProp ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSPProp, CObject)

CSPProp::CSPProp() : m_lstOptions(10), m_lstSubItems(10) {
    Init();
    ::VariantInit(&m_varValue);
}

// varValue is copied, and the copy throws on failure; NULL text arguments become empty strings. A
// VT_BOOL value becomes a two-label drop list that cannot be typed into.
CSPProp::CSPProp(const CString& strName, const VARIANT& varValue, LPCTSTR lpszDescr, DWORD dwData,
                 LPCTSTR lpszEditMask, LPCTSTR lpszEditTemplate, LPCTSTR lpszValidChars)
    : m_lstOptions(10), m_lstSubItems(10) {
    Init();
    ::VariantInit(&m_varValue);
    m_strName = strName;
    CopyVariant(m_varValue, varValue);
    m_dwData = dwData;
    m_strDescr = lpszDescr != NULL ? lpszDescr : _T("");
    m_strEditMask = lpszEditMask != NULL ? lpszEditMask : _T("");
    m_strEditTempl = lpszEditTemplate != NULL ? lpszEditTemplate : _T("");
    m_strValidChars = lpszValidChars != NULL ? lpszValidChars : _T("");
    if (GetValueType() == VT_BOOL) {
        m_bAllowEdit = FALSE;
        m_dwFlags = PROP_HAS_LIST;
        // The labels come from the owner list when there is one, otherwise True and False;
        // SetOwnerList refreshes them later.
        TakeBoolLabels();
    }
}

// A group holds only its name and data. Its value stays empty, and SetValue, FormatProperty and
// OnEdit return early for it.
CSPProp::CSPProp(const CString& strGroupName, DWORD dwData) : m_lstOptions(10), m_lstSubItems(10) {
    Init();
    ::VariantInit(&m_varValue);
    m_strName = strGroupName;
    m_dwData = dwData;
    m_bGroup = TRUE;
}

// Shared defaults for every constructor: not editing, enabled, expanded, editable, and with no
// parent or owner list.
void CSPProp::Init() {
    m_pWndList = NULL;
    m_bLabelOptions = FALSE;
    m_dwData = 0;
    m_bInPlaceEdit = FALSE;
    m_pWndInPlace = NULL;
    m_pWndCombo = NULL;
    m_Rect.SetRectEmpty();
    m_rectButton.SetRectEmpty();
    m_bButtonIsDown = FALSE;
    m_bGroup = FALSE;
    m_bExpanded = TRUE;
    m_bEnabled = TRUE;
    m_bAllowEdit = TRUE;
    m_dwFlags = 0;
    m_pParent = NULL;
    m_bNameIsTrancated = FALSE;
    m_bValueIsTrancated = FALSE;
}

// Frees the in-place windows, then deletes each sub-item, which in turn deletes its own, and
// finally the value.
CSPProp::~CSPProp() {
    OnDestroyWindow();
    while (!m_lstSubItems.IsEmpty()) delete m_lstSubItems.RemoveHead();
    ::VariantClear(&m_varValue);
}

BOOL CSPProp::AddSubItem(CSPProp* pProp) {
    // Takes ownership of pProp. It refuses NULL, this item itself, any of its ancestors (which
    // would form a cycle), an item that already has a parent, and one already held in the owner
    // list's m_lstProps.
    if (pProp == NULL || pProp == this || pProp->IsParentOf(this)) return FALSE;
    if (pProp->m_pParent != NULL || (m_pWndList != NULL && m_pWndList->m_lstProps.Find(pProp) != NULL)) return FALSE;
    pProp->m_pParent = this;
    m_lstSubItems.AddTail(pProp);
    // The child and its whole subtree take on this item's owner list.
    pProp->SetOwnerList(m_pWndList);
    return TRUE;
}

CSPProp* CSPProp::GetSubItem(int nIndex) const {
    // Children are counted in insertion order, and NULL is returned when the index is out of
    // range. FindIndex walks the list, so the cost grows with nIndex.
    if (nIndex < 0 || nIndex >= m_lstSubItems.GetCount()) return NULL;
    return m_lstSubItems.GetAt(m_lstSubItems.FindIndex(nIndex));
}

BOOL CSPProp::AddOption(LPCTSTR lpszOption) {
    if (lpszOption == NULL) return FALSE;
    // The first explicit option replaces the True/False labels that a bool property received
    // automatically.
    if (m_bLabelOptions) {
        m_lstOptions.RemoveAll();
        m_bLabelOptions = FALSE;
    }
    m_lstOptions.AddTail(lpszOption);
    // Any option at all gives the property a drop list.
    m_dwFlags |= PROP_HAS_LIST;
    return TRUE;
}

CString CSPProp::GetOption(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_lstOptions.GetCount()) return CString();
    return m_lstOptions.GetAt(m_lstOptions.FindIndex(nIndex));
}

void CSPProp::SetName(LPCTSTR lpszName, BOOL bRedraw) {
    m_strName = lpszName != NULL ? lpszName : _T("");
    if (bRedraw) Redraw();
}

void CSPProp::SetValue(const VARIANT& varValue) {
    // Does nothing for groups. An open editor's text is refreshed from the new value, but no
    // change notification is sent.
    if (m_bGroup) return;
    CopyVariant(m_varValue, varValue);
    if (m_pWndInPlace != NULL) SetEditorText(FormatProperty());
    Redraw();
}

void CSPProp::Expand(BOOL bExpand) {
    // Only the flag is stored when it is unchanged or there are no children; otherwise the owner
    // list lays its rows out again.
    if (m_bExpanded == bExpand || m_lstSubItems.IsEmpty()) {
        m_bExpanded = bExpand;
        return;
    }
    m_bExpanded = bExpand;
    if (m_pWndList != NULL && m_pWndList->m_hWnd != NULL) {
        // a selected sub-item that disappears gives the selection up
        if (!bExpand && m_pWndList->m_pSel != NULL && m_pWndList->m_pSel != this && IsParentOf(m_pWndList->m_pSel))
            m_pWndList->SetCurSel(this, FALSE);
        m_pWndList->AdjustLayout();
    }
}

void CSPProp::Enable(BOOL bEnable) {
    m_bEnabled = bEnable;
    Redraw();
}

BOOL CSPProp::IsParentOf(const CSPProp* pProp) const {
    // The item itself counts, so x.IsParentOf(&x) is TRUE.
    for (const CSPProp* p = pProp; p != NULL; p = p->m_pParent)
        if (p == this) return TRUE;
    return FALSE;
}

CSPProp* CSPProp::FindSubItemByData(DWORD dwData) const {
    // Searches depth-first, each child's subtree before the next sibling, and returns the first
    // match; this item itself is never tested.
    for (POSITION pos = m_lstSubItems.GetHeadPosition(); pos != NULL;) {
        CSPProp* pProp = m_lstSubItems.GetNext(pos);
        if (pProp->m_dwData == dwData) return pProp;
        CSPProp* pFound = pProp->FindSubItemByData(dwData);
        if (pFound != NULL) return pFound;
    }
    return NULL;
}

void CSPProp::TakeBoolLabels() {
    // Acts only on non-group bool properties whose options are empty or still the automatic
    // labels, so options added through AddOption survive. m_bLabelOptions marks the list as
    // automatic.
    if (GetValueType() != VT_BOOL || m_bGroup || !(m_bLabelOptions || m_lstOptions.IsEmpty())) return;
    m_lstOptions.RemoveAll();
    m_lstOptions.AddTail(m_pWndList != NULL ? m_pWndList->m_strTrue : CString(_T("True")));
    m_lstOptions.AddTail(m_pWndList != NULL ? m_pWndList->m_strFalse : CString(_T("False")));
    m_bLabelOptions = TRUE;
}

void CSPProp::SetOwnerList(CSPPropList* pWndList) {
    // Refreshes bool labels to the new list's wording, then passes the owner down the whole
    // subtree.
    m_pWndList = pWndList;
    TakeBoolLabels();
    for (POSITION pos = m_lstSubItems.GetHeadPosition(); pos != NULL;) m_lstSubItems.GetNext(pos)->SetOwnerList(pWndList);
}

void CSPProp::Redraw() {
    if (m_pWndList != NULL && m_pWndList->m_hWnd != NULL) m_pWndList->RedrawProperty(this);
}

BOOL CSPProp::IsEditableType() const {
    // These six types are the ones this class can format and parse; a group is never editable.
    switch (GetValueType()) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_BOOL:
        return !m_bGroup;
    default:
        return FALSE;
    }
}

// --- text -------------------------------------------------------------------------

CString CSPProp::FormatProperty() {
    // The value is converted into a copy of its own type before printing. Reals use %f, so 1.5
    // shows as 1.500000, and bools use the owner list's labels.
    if (m_bGroup) return CString();
    const VARTYPE vt = GetValueType();
    if (!IsEditableType()) return szErrorText;
    VARIANT var;
    ::VariantInit(&var);
    // A failed conversion shows the error text rather than any partial output.
    if (FAILED(::VariantChangeType(&var, &m_varValue, 0, vt))) return szErrorText;
    CString str;
    switch (vt) {
    case VT_I2: str.Format(_T("%d"), (int)var.iVal); break;
    case VT_I4: str.Format(_T("%ld"), (long)var.lVal); break;
    case VT_R4: str.Format(_T("%f"), (double)var.fltVal); break;
    case VT_R8: str.Format(_T("%lf"), var.dblVal); break;
    case VT_BSTR: str = SPBstrToString(var.bstrVal); break;
    case VT_BOOL:
        if (m_pWndList != NULL) str = var.boolVal ? m_pWndList->m_strTrue : m_pWndList->m_strFalse;
        else str = var.boolVal ? _T("True") : _T("False");
        break;
    }
    ::VariantClear(&var);
    return str;
}

BOOL CSPProp::ParseText(const CString& strText, VARIANT& varNew) const {
    ::VariantInit(&varNew);
    switch (GetValueType()) {
    case VT_I2: {
        long n;
        if (!ParseInteger(strText, SHRT_MIN, SHRT_MAX, n)) return FALSE;
        varNew.vt = VT_I2;
        varNew.iVal = (SHORT)n;
        return TRUE;
    }
    case VT_I4: {
        long n;
        if (!ParseInteger(strText, LONG_MIN, LONG_MAX, n)) return FALSE;
        varNew.vt = VT_I4;
        varNew.lVal = n;
        return TRUE;
    }
    case VT_R4: {
        double d;
        if (!ParseReal(strText, FLT_MAX, d)) return FALSE;
        varNew.vt = VT_R4;
        // ParseReal already limited the magnitude to FLT_MAX, so narrowing to float stays finite.
        varNew.fltVal = (float)d;
        return TRUE;
    }
    case VT_R8: {
        double d;
        if (!ParseReal(strText, DBL_MAX, d)) return FALSE;
        varNew.vt = VT_R8;
        varNew.dblVal = d;
        return TRUE;
    }
    case VT_BSTR:
        SPStringToVariant(strText, varNew);
        return TRUE;
    case VT_BOOL: {
        const CString strTrue = m_pWndList != NULL ? m_pWndList->m_strTrue : CString(_T("True"));
        // The text counts as true when it equals the true label or is a non-zero number such as
        // "1" or "-3". Anything else is false, including "True" when the list uses other labels.
        BOOL bValue = strText == strTrue || atoi(strText) != 0;
        varNew.vt = VT_BOOL;
        varNew.boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

CString CSPProp::GetEditorText() const {
    CString str;
    if (m_pWndInPlace != NULL && m_pWndInPlace->m_hWnd != NULL) m_pWndInPlace->GetWindowText(str);
    return str;
}

void CSPProp::SetEditorText(LPCTSTR lpszText) {
    if (m_pWndInPlace != NULL && m_pWndInPlace->m_hWnd != NULL) m_pWndInPlace->SetWindowText(lpszText);
}

BOOL CSPProp::OnUpdateValue() {
    // Commits the editor's text. With no editor, for a group, or for a non-editable type there is
    // nothing to commit, and TRUE is returned.
    if (m_bGroup || m_pWndInPlace == NULL || m_pWndInPlace->m_hWnd == NULL) return TRUE;
    if (!IsEditableType()) return TRUE;
    VARIANT varNew;
    // Text that does not parse leaves the old value in place and reports FALSE.
    if (!ParseText(GetEditorText(), varNew)) return FALSE;
    // The list hears OnPropertyChanged only for a different value; typing "07" over 7 in a VT_I4
    // commits silently.
    const BOOL bChanged = !VariantsEqual(varNew, m_varValue);
    ::VariantClear(&m_varValue);
    // varNew's storage moves in without a copy once the old value has been freed.
    m_varValue = varNew;
    if (bChanged && m_pWndList != NULL) m_pWndList->OnPropertyChanged(this);
    return TRUE;
}

// --- in-place editing -------------------------------------------------------------

CRect CSPProp::GetEditRect() {
    // The editor runs from 5 pixels into the value column to the row's right edge, inset 2 pixels
    // top and bottom. With a button, m_rectButton becomes a square of row height minus 3 at the
    // right end, and the editor stops there; a row height of 20 gives a 17-pixel square.
    CRect rectEdit;
    if (m_pWndList == NULL) return rectEdit;
    rectEdit = m_Rect;
    rectEdit.left = m_pWndList->m_rectList.left + m_pWndList->m_nLeftColumnWidth + 5;
    rectEdit.DeflateRect(0, 2);
    if (HasButton()) {
        const int nSize = m_pWndList->m_nRowHeight - 3;
        m_rectButton.SetRect(m_Rect.right - nSize, m_Rect.top + 1, m_Rect.right, m_Rect.top + 1 + nSize);
        rectEdit.right = m_rectButton.left;
    }
    return rectEdit;
}

CWnd* CSPProp::CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat) {
    // Returns a new control owned by the caller, or NULL. A masked edit is used when any of mask,
    // template or valid characters is set, and disabled or non-editable properties get a read-only
    // editor.
    bDefaultFormat = TRUE;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (!m_bEnabled || !m_bAllowEdit) dwStyle |= ES_READONLY;
    CEdit* pEdit = NULL;
    if (!m_strEditMask.IsEmpty() || !m_strEditTempl.IsEmpty() || !m_strValidChars.IsEmpty()) {
        CSPMaskEdit* pMaskEdit = new CSPMaskEdit;
        pMaskEdit->EnableMask(m_strEditMask, m_strEditTempl, _T(' '));
        pMaskEdit->SetValidChars(m_strValidChars.IsEmpty() ? NULL : (LPCTSTR)m_strValidChars);
        pEdit = pMaskEdit;
    } else {
        pEdit = new CEdit;
    }
    if (!pEdit->Create(dwStyle, rectEdit, m_pWndList, AFX_PROPLIST_ID_INPLACE)) {
        delete pEdit;
        return NULL;
    }
    return pEdit;
}

BOOL CSPProp::OnEdit(LPPOINT) {
    // Returns FALSE for groups, for non-editable types, or when the list has no window. Any
    // earlier editor is destroyed first, so at most one pair of in-place windows exists per
    // property.
    if (m_bGroup || m_pWndList == NULL || m_pWndList->m_hWnd == NULL || !IsEditableType()) return FALSE;
    OnDestroyWindow();
    const CRect rectEdit = GetEditRect();
    BOOL bDefaultFormat = TRUE;
    m_pWndInPlace = CreateInPlaceEdit(rectEdit, bDefaultFormat);
    if (m_pWndInPlace == NULL) return FALSE;
    if (bDefaultFormat) m_pWndInPlace->SetWindowText(FormatProperty());
    m_pWndInPlace->SendMessage(WM_SETFONT, (WPARAM)m_pWndList->GetListFont(), FALSE);
    if (m_dwFlags & PROP_HAS_LIST) {
        CRect rectCombo = m_Rect;
        // The drop list starts 4 pixels left of the editor and reaches the row's right edge.
        rectCombo.left = rectEdit.left - 4;
        m_pWndCombo = CreateCombo(m_pWndList, rectCombo);
        if (m_pWndCombo != NULL) {
            m_pWndCombo->SendMessage(WM_SETFONT, (WPARAM)m_pWndList->GetListFont(), FALSE);
            for (POSITION pos = m_lstOptions.GetHeadPosition(); pos != NULL;)
                m_pWndCombo->AddString(m_lstOptions.GetNext(pos));
        }
    }
    m_bInPlaceEdit = TRUE;
    return TRUE;
}

// The combo is created without WS_VISIBLE; only its dropped list appears, when OnClickButton opens
// it.
CComboBox* CSPProp::CreateCombo(CWnd* pWndParent, CRect rect) {
    rect.bottom = rect.top + 400;  // room for the dropped list
    CComboBox* pWndCombo = new CComboBox;
    if (!pWndCombo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, rect, pWndParent,
                           AFX_PROPLIST_ID_INPLACE)) {
        delete pWndCombo;
        return NULL;
    }
    return pWndCombo;
}

BOOL CSPProp::OnEndEdit() {
    // Always succeeds. It clears the editing state and frees the editor windows but does not
    // commit the text; OnUpdateValue does that.
    m_bInPlaceEdit = FALSE;
    m_bButtonIsDown = FALSE;
    OnDestroyWindow();
    return TRUE;
}

void CSPProp::OnDestroyWindow() {
    // Each window is destroyed, then its object freed, and the pointer reset, so a repeated call
    // does nothing.
    if (m_pWndCombo != NULL) {
        m_pWndCombo->DestroyWindow();
        delete m_pWndCombo;
        m_pWndCombo = NULL;
    }
    if (m_pWndInPlace != NULL) {
        m_pWndInPlace->DestroyWindow();
        delete m_pWndInPlace;
        m_pWndInPlace = NULL;
    }
}

void CSPProp::OnClickButton(CPoint) {
    // Preselects the entry that matches the editor text exactly, or none (-1) when nothing
    // matches, then drops the list.
    if (m_pWndCombo == NULL || m_pWndCombo->m_hWnd == NULL) return;
    m_bButtonIsDown = TRUE;
    Redraw();
    const int nIndex = m_pWndCombo->FindStringExact(-1, GetEditorText());
    m_pWndCombo->SetCurSel(nIndex);
    m_pWndCombo->ShowDropDown(TRUE);
}

BOOL CSPProp::OnDblClick(CPoint) {
    if (m_pWndInPlace == NULL || m_pWndInPlace->m_hWnd == NULL) return FALSE;
    // With two or more options, the editor moves to the option after the current text, wrapping
    // from the last to the first, and the result is committed; unknown text goes to the first
    // option. For {A,B,C} showing C the result is A.
    if (m_lstOptions.GetCount() >= 2) {
        const CString strText = GetEditorText();
        POSITION pos = m_lstOptions.Find(strText);
        if (pos != NULL) m_lstOptions.GetNext(pos);
        if (pos == NULL) pos = m_lstOptions.GetHeadPosition();
        SetEditorText(m_lstOptions.GetAt(pos));
        OnUpdateValue();
        return TRUE;
    }
    // Without such options, a property with a button acts as though its button was clicked.
    if (m_dwFlags & PROP_HAS_BUTTON) {
        if (m_pWndList != NULL) m_pWndList->ClickItemButton(this, CPoint(-1, -1));
        else OnClickButton(CPoint(-1, -1));
        return TRUE;
    }
    return FALSE;
}

void CSPProp::OnSelectCombo() {
    // Copies the chosen entry into the editor and commits it; when nothing is selected, nothing
    // happens.
    if (m_pWndCombo == NULL || m_pWndCombo->m_hWnd == NULL) return;
    const int nSel = m_pWndCombo->GetCurSel();
    if (nSel < 0) return;
    CString str;
    m_pWndCombo->GetLBText(nSel, str);
    SetEditorText(str);
    OnUpdateValue();
}

void CSPProp::OnReleaseButton() {
    // Removes the pressed look and gives focus back to the editor.
    m_bButtonIsDown = FALSE;
    Redraw();
    if (m_pWndInPlace != NULL && m_pWndInPlace->m_hWnd != NULL) m_pWndInPlace->SetFocus();
}

BOOL CSPProp::OnSetCursor() const {
    // Shows an I-beam over text-typed values; bools and other types return FALSE and keep the
    // default cursor.
    switch (GetValueType()) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
        if (m_bGroup) return FALSE;
        ::SetCursor(::LoadCursor(NULL, IDC_IBEAM));
        return TRUE;
    default:
        return FALSE;
    }
}

// With options, a character moves to the next option that starts with it
// (a space to the next option); otherwise, when typing is allowed, it starts
// the editor's text anew.
BOOL CSPProp::PushChar(UINT nChar) {
    if (m_pWndInPlace == NULL || m_pWndInPlace->m_hWnd == NULL) return FALSE;
    if (!m_lstOptions.IsEmpty()) {
        const CString strText = GetEditorText();
        POSITION posCur = m_lstOptions.Find(strText);
        const int nCount = m_lstOptions.GetCount();
        POSITION pos = posCur;
        // Makes at most one full round starting after the current option, so the current option is
        // the last candidate; unknown text starts the round at the first option. With {Red, Green,
        // Blue} showing Red, 'b' gives Blue, ' ' gives Green, and 'r' finds Red again and changes
        // nothing, yet returns TRUE.
        for (int i = 0; i < nCount; i++) {
            if (pos != NULL) m_lstOptions.GetNext(pos);
            if (pos == NULL) pos = m_lstOptions.GetHeadPosition();
            const CString& strOption = m_lstOptions.GetAt(pos);
            if (nChar == ' ' || (!strOption.IsEmpty() && toupper((BYTE)strOption[0]) == toupper((BYTE)nChar))) {
                if (strOption != strText) {
                    SetEditorText(strOption);
                    OnUpdateValue();
                }
                return TRUE;
            }
        }
        // No option starts with the character.
        return FALSE;
    }
    if (!m_bEnabled || !m_bAllowEdit) return FALSE;
    // Clears the text and replays the key, so the typed character starts the new value.
    m_pWndInPlace->SetWindowText(_T(""));
    m_pWndInPlace->SetFocus();
    m_pWndInPlace->SendMessage(WM_CHAR, nChar, 1);
    return TRUE;
}

// A tooltip is offered only for text that the last draw cut; otherwise the string is empty.
CString CSPProp::GetNameTooltip() { return m_bNameIsTrancated ? m_strName : CString(); }

CString CSPProp::GetValueTooltip() { return m_bValueIsTrancated ? FormatProperty() : CString(); }

HBRUSH CSPProp::OnCtlColor(CDC* pDC, UINT) {
    // Colours the editor only for editable types; NULL leaves the default colours.
    if (!IsEditableType()) return NULL;
    pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
    pDC->SetTextColor(::GetSysColor(m_bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    return ::GetSysColorBrush(COLOR_WINDOW);
}

// --- drawing ----------------------------------------------------------------------

void CSPProp::OnDrawName(CDC* pDC, CRect rect) {
    // Insets 2 pixels each side; drawing updates the truncation flag used by GetNameTooltip.
    rect.DeflateRect(2, 0);
    COLORREF clrOld = pDC->SetTextColor(::GetSysColor(m_bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawCellText(pDC, m_strName, rect, m_bNameIsTrancated);
    pDC->SetTextColor(clrOld);
}

void CSPProp::OnDrawValue(CDC* pDC, CRect rect) {
    // Insets 5 pixels on the left and 2 on the right; drawing updates the flag used by
    // GetValueTooltip.
    rect.DeflateRect(5, 0, 2, 0);
    COLORREF clrOld = pDC->SetTextColor(::GetSysColor(m_bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawCellText(pDC, FormatProperty(), rect, m_bValueIsTrancated);
    pDC->SetTextColor(clrOld);
}

void CSPProp::OnDrawExpandBox(CDC* pDC, CRect rect) {
    // The box is at most 9 pixels and 2 less than the smaller side, centred in rect; below 5
    // pixels nothing is drawn. A 20x16 rect gives 9, while a 6-pixel-high rect gives 4 and is
    // skipped. A vertical bar turns the minus into a plus while collapsed.
    const int nBox = std::min(9, std::min(rect.Width(), rect.Height()) - 2);
    if (nBox < 5) return;
    CRect rectBox(CPoint(rect.CenterPoint().x - nBox / 2, rect.CenterPoint().y - nBox / 2), CSize(nBox, nBox));
    pDC->FillSolidRect(rectBox, ::GetSysColor(COLOR_WINDOW));
    pDC->Draw3dRect(rectBox, spGlobalData.clrBtnShadow, spGlobalData.clrBtnShadow);
    const CPoint c = rectBox.CenterPoint();
    pDC->FillSolidRect(rectBox.left + 2, c.y, nBox - 4, 1, ::GetSysColor(COLOR_WINDOWTEXT));
    if (!m_bExpanded) pDC->FillSolidRect(c.x, rectBox.top + 2, 1, nBox - 4, ::GetSysColor(COLOR_WINDOWTEXT));
}

void CSPProp::OnDrawButton(CDC* pDC, CRect rect) {
    // Drop-list properties show a combo arrow. Others show a push button with "...", whose text
    // shifts one pixel while pressed.
    if (m_dwFlags & PROP_HAS_LIST) {
        pDC->DrawFrameControl(rect, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (m_bButtonIsDown ? DFCS_PUSHED : 0));
        return;
    }
    pDC->DrawFrameControl(rect, DFC_BUTTON, DFCS_BUTTONPUSH | (m_bButtonIsDown ? DFCS_PUSHED : 0));
    CRect rectText = rect;
    if (m_bButtonIsDown) rectText.OffsetRect(1, 1);
    COLORREF clrOld = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    pDC->DrawText(_T("..."), rectText, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(clrOld);
}

// --- CSPColorProp -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSPColorProp, CSPProp)

CSPColorProp::CSPColorProp()
    : m_Color(0), m_pPopup(NULL), m_nColumnsNumber(5), m_ColorAutomatic(0) {
    // The colour is held both in m_Color and as VT_I4 in m_varValue; the property has a button but
    // no drop list.
    m_varValue.vt = VT_I4;
    m_varValue.lVal = 0;
    m_dwFlags = PROP_HAS_BUTTON;
}

CSPColorProp::CSPColorProp(const CString& strName, const COLORREF& color, CPalette* pPalette, LPCTSTR lpszDescr,
                           DWORD dwData)
    : m_Color(color), m_pPopup(NULL), m_nColumnsNumber(5), m_ColorAutomatic(0) {
    m_strName = strName;
    m_varValue.vt = VT_I4;
    m_varValue.lVal = (LONG)color;
    m_strDescr = lpszDescr != NULL ? lpszDescr : _T("");
    m_dwData = dwData;
    m_dwFlags = PROP_HAS_BUTTON;
    // the popup's colours: the palette's entries
    if (pPalette != NULL && pPalette->GetSafeHandle() != NULL) {
        const int nCount = pPalette->GetEntryCount();
        for (int i = 0; i < nCount; i++) {
            PALETTEENTRY entry;
            // Entries that cannot be read are skipped.
            if (pPalette->GetPaletteEntries(i, 1, &entry) == 1)
                m_Colors.Add(RGB(entry.peRed, entry.peGreen, entry.peBlue));
        }
    }
}

CSPColorProp::~CSPColorProp() {
    // An open popup is closed through the client hook when one is set.
    if (m_pPopup != NULL && SPClientHooks::pfnCloseColorPropPopup != NULL) SPClientHooks::pfnCloseColorPropPopup(m_pPopup);
}

void CSPColorProp::SetColor(COLORREF color) {
    // Updates both stores of the colour and the editor text, without sending a change
    // notification.
    m_Color = color;
    ::VariantClear(&m_varValue);
    m_varValue.vt = VT_I4;
    m_varValue.lVal = (LONG)color;
    if (m_pWndInPlace != NULL) SetEditorText(FormatProperty());
    Redraw();
}

void CSPColorProp::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable) {
    // The automatic colour is always stored; the label becomes empty when bEnable is FALSE or no
    // label is given.
    m_ColorAutomatic = colorAutomatic;
    m_strAutoColor = (bEnable && lpszLabel != NULL) ? lpszLabel : _T("");
}

void CSPColorProp::EnableOtherButton(LPCTSTR lpszLabel, BOOL bEnable) {
    m_strOtherColor = (bEnable && lpszLabel != NULL) ? lpszLabel : _T("");
}

CString CSPColorProp::FormatProperty() {
    CString str;
    // Prints six lower-case hex digits of the COLORREF as stored, red in the lowest byte, so
    // RGB(255,0,0) shows as 0000ff.
    str.Format(_T("%06x"), (unsigned)m_Color);
    return str;
}

BOOL CSPColorProp::OnUpdateValue() {
    if (m_pWndInPlace == NULL || m_pWndInPlace->m_hWnd == NULL) return TRUE;
    // the whole text must be a colour in hex digits
    CString str = GetEditorText();
    str.TrimLeft();
    str.TrimRight();
    // At most 8 hex digits are allowed, and the value must fit in 24 bits: "00ff00" passes, while
    // "1000000" fails.
    if (str.IsEmpty() || str.GetLength() > 8) return FALSE;
    for (int i = 0; i < str.GetLength(); i++)
        if (!isxdigit((BYTE)str[i])) return FALSE;
    unsigned int nColor = 0;
    if (sscanf(str, "%x", &nColor) != 1 || nColor > 0xFFFFFF) return FALSE;
    // Only a real change updates the value and notifies the list.
    if ((COLORREF)nColor != m_Color) {
        m_Color = (COLORREF)nColor;
        m_varValue.lVal = (LONG)nColor;
        if (m_pWndList != NULL) m_pWndList->OnPropertyChanged(this);
    }
    return TRUE;
}

BOOL CSPColorProp::OnEdit(LPPOINT lptClick) {
    // Always uses a plain edit with no mask or drop list, even for groups, and places it after the
    // swatch, one row height plus 2 pixels in.
    if (m_pWndList == NULL || m_pWndList->m_hWnd == NULL) return FALSE;
    OnDestroyWindow();
    CRect rectEdit = GetEditRect();
    rectEdit.left += m_pWndList->m_nRowHeight + 2;  // after the swatch
    (void)lptClick;
    CEdit* pEdit = new CEdit;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (!m_bEnabled || !m_bAllowEdit) dwStyle |= ES_READONLY;
    if (!pEdit->Create(dwStyle, rectEdit, m_pWndList, AFX_PROPLIST_ID_INPLACE)) {
        delete pEdit;
        return FALSE;
    }
    m_pWndInPlace = pEdit;
    pEdit->SetWindowText(FormatProperty());
    pEdit->SendMessage(WM_SETFONT, (WPARAM)m_pWndList->GetListFont(), FALSE);
    m_bInPlaceEdit = TRUE;
    return TRUE;
}

void CSPColorProp::OnDrawValue(CDC* pDC, CRect rect) {
    // The swatch is a square of the cell's height minus 4, placed 3 pixels in with 2-pixel margins
    // top and bottom; the hex text follows 2 pixels after it.
    CRect rectColor = rect;
    rectColor.left += 3;
    rectColor.right = rectColor.left + rect.Height() - 4;
    rectColor.DeflateRect(0, 2);
    pDC->FillSolidRect(rectColor, m_Color);
    pDC->Draw3dRect(rectColor, ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOWTEXT));
    rect.left = rectColor.right + 2;
    CSPProp::OnDrawValue(pDC, rect);
}

void CSPColorProp::OnClickButton(CPoint) {
    // Shows the button pressed and opens the popup; if that fails, the button is released at once.
    m_bButtonIsDown = TRUE;
    Redraw();
    if (!OpenColorPopup()) OnReleaseButton();
}

// The popup answers through CSPPropList::OnSelectColor and CloseColorPopup.
BOOL CSPColorProp::OpenColorPopup() {
    // An already open popup is reused. Otherwise the hook receives the current settings and a
    // screen position below the row at the value column's left; a non-NULL handle marks the popup
    // as open.
    if (m_pPopup != NULL) return TRUE;
    if (SPClientHooks::pfnOpenColorPropPopup == NULL || m_pWndList == NULL || m_pWndList->GetSafeHwnd() == NULL) return FALSE;
    CRect rectValue = m_rectButton;
    rectValue.left = m_pWndList->GetListRect().left + m_pWndList->GetNameColumnWidth();
    m_pWndList->ClientToScreen(rectValue);
    SPColorPopupRequest request;
    request.pList = m_pWndList;
    request.pColors = &m_Colors;
    request.color = m_Color;
    request.colorAutomatic = m_ColorAutomatic;
    request.lpszAutoColor = m_strAutoColor;
    request.lpszOtherColor = m_strOtherColor;
    request.nColumns = m_nColumnsNumber;
    request.ptScreen = CPoint(rectValue.left, rectValue.bottom);
    m_pPopup = SPClientHooks::pfnOpenColorPropPopup(request);
    return m_pPopup != NULL;
}

BOOL CSPColorProp::OnKillFocus(CWnd*) { return m_pPopup == NULL; }

// --- CSPFileProp ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSPFileProp, CSPProp)

BOOL CSPFileProp::BrowseForFolder(CString& strFolder, CWnd* pWndParent, LPCTSTR lpszInitialFolder) {
    // Uses the shared shell manager when one exists, otherwise a temporary local one.
    if (g_pShellManager != NULL) return g_pShellManager->BrowseForFolder(strFolder, pWndParent, lpszInitialFolder);
    CSPShellManager shellManager;
    return shellManager.BrowseForFolder(strFolder, pWndParent, lpszInitialFolder);
}

CSPFileProp::CSPFileProp() : m_bIsFolder(FALSE), m_bOpenFileDialog(TRUE), m_dwFileOpenFlags(0) {
    SPStringToVariant(_T(""), m_varValue);
    // The path is held as a BSTR, and the button does the browsing.
    m_dwFlags = PROP_HAS_BUTTON;
}

CSPFileProp::CSPFileProp(const CString& strName, BOOL bOpenFileDialog, const CString& strFileName,
                         LPCTSTR lpszDefExt, DWORD dwFlags, LPCTSTR lpszFilter, LPCTSTR lpszDescr, DWORD dwData)
    : m_bIsFolder(FALSE), m_bOpenFileDialog(bOpenFileDialog), m_dwFileOpenFlags(dwFlags) {
    m_strName = strName;
    SPStringToVariant(strFileName, m_varValue);
    m_strDefExt = lpszDefExt != NULL ? lpszDefExt : _T("");
    m_strFilter = lpszFilter != NULL ? lpszFilter : _T("");
    m_strDescr = lpszDescr != NULL ? lpszDescr : _T("");
    m_dwData = dwData;
    m_dwFlags = PROP_HAS_BUTTON;
}

CSPFileProp::CSPFileProp(const CString& strName, const CString& strFolderName, DWORD dwData, LPCTSTR lpszDescr)
    : m_bIsFolder(TRUE), m_bOpenFileDialog(TRUE), m_dwFileOpenFlags(0) {
    // This folder form opens a folder browser instead of a file dialog.
    m_strName = strName;
    SPStringToVariant(strFolderName, m_varValue);
    m_strDescr = lpszDescr != NULL ? lpszDescr : _T("");
    m_dwData = dwData;
    m_dwFlags = PROP_HAS_BUTTON;
}

CSPFileProp::~CSPFileProp() {}

void CSPFileProp::OnClickButton(CPoint) {
    // Opens the folder browser or the file dialog at the current path. On OK the value becomes the
    // chosen path, the editor follows, and the list is notified even if the same path was picked.
    // The pressed look lasts for the whole dialog.
    if (m_pWndList == NULL) return;
    m_bButtonIsDown = TRUE;
    Redraw();
    const CString strPath = FormatProperty();
    CString strResult;
    BOOL bOK = FALSE;
    if (m_bIsFolder) {
        bOK = BrowseForFolder(strResult, m_pWndList, strPath);
    } else {
        // An empty default extension or filter is passed as NULL.
        CFileDialog dlg(m_bOpenFileDialog, m_strDefExt.IsEmpty() ? NULL : (LPCTSTR)m_strDefExt, strPath,
                        m_dwFileOpenFlags, m_strFilter.IsEmpty() ? NULL : (LPCTSTR)m_strFilter, m_pWndList);
        bOK = dlg.DoModal() == IDOK;
        if (bOK) strResult = dlg.GetPathName();
    }
    if (bOK) {
        VARIANT var;
        SPStringToVariant(strResult, var);
        ::VariantClear(&m_varValue);
        m_varValue = var;
        SetEditorText(strResult);
        m_pWndList->OnPropertyChanged(this);
    }
    m_bButtonIsDown = FALSE;
    Redraw();
    if (m_pWndInPlace != NULL && m_pWndInPlace->m_hWnd != NULL) m_pWndInPlace->SetFocus();
}

// --- CSPFontProp ------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSPFontProp, CSPProp)

CSPFontProp::CSPFontProp() : m_lf(), m_dwFontDialogFlags(CF_EFFECTS | CF_SCREENFONTS) {
    SPStringToVariant(_T(""), m_varValue);
    // The value text is the face name only; typing is off, so the font dialog is the one way to
    // change it.
    m_bAllowEdit = FALSE;
    m_dwFlags = PROP_HAS_BUTTON;
}

CSPFontProp::CSPFontProp(const CString& strName, LOGFONT& lf, DWORD dwFontDialogFlags, LPCTSTR lpszDescr,
                         DWORD dwData)
    : m_lf(lf), m_dwFontDialogFlags(dwFontDialogFlags) {
    m_strName = strName;
    SPStringToVariant(lf.lfFaceName, m_varValue);
    m_strDescr = lpszDescr != NULL ? lpszDescr : _T("");
    m_dwData = dwData;
    m_bAllowEdit = FALSE;
    m_dwFlags = PROP_HAS_BUTTON;
}

CSPFontProp::~CSPFontProp() {}

void CSPFontProp::OnClickButton(CPoint) {
    // On OK the whole chosen LOGFONT goes into m_lf and its face name becomes the value; Cancel
    // leaves everything as it was.
    if (m_pWndList == NULL) return;
    m_bButtonIsDown = TRUE;
    Redraw();
    // The dialog starts from m_lf, and m_lf is overwritten only through GetCurrentFont.
    CFontDialog dlg(&m_lf, m_dwFontDialogFlags, NULL, m_pWndList);
    if (dlg.DoModal() == IDOK) {
        dlg.GetCurrentFont(&m_lf);
        VARIANT var;
        SPStringToVariant(m_lf.lfFaceName, var);
        ::VariantClear(&m_varValue);
        m_varValue = var;
        SetEditorText(FormatProperty());
        m_pWndList->OnPropertyChanged(this);
    }
    m_bButtonIsDown = FALSE;
    Redraw();
    if (m_pWndInPlace != NULL && m_pWndInPlace->m_hWnd != NULL) m_pWndInPlace->SetFocus();
}

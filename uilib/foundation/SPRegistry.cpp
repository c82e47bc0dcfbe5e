// SPRegistry.cpp - typed registry access and the key path rule.
#include "SPRegistry.h"

#include "SPRegistryImage.h"

// Runtime class information lets CSPRegistryPtr::Create build the object through CreateObject,
// whether it is this class or a substitute set by SPSetRegistryClass.
IMPLEMENT_DYNCREATE(CSPRegistry, CObject)

namespace {

const REGSAM kReadAccess = 0x19;     // KEY_QUERY_VALUE | ENUMERATE_SUB_KEYS | NOTIFY
const REGSAM kFullAccess = 0xF003F;  // KEY_ALL_ACCESS

CRuntimeClass* g_pRegistryClass = NULL;  // NULL: CSPRegistry itself

// Every key path loses one trailing backslash.
CString TrimPath(LPCTSTR pszPath) {
    CString path(pszPath != NULL ? pszPath : "");
    int n = path.GetLength();
    if (n > 0 && path[n - 1] == '\\') path = path.Left(n - 1);
    return path;
}

// These root handles are shared and not owned by the object, so Close, Open and CreateKey never
// pass them to RegCloseKey.
bool IsPredefined(HKEY hKey) {
    return hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE ||
           hKey == HKEY_CLASSES_ROOT || hKey == HKEY_USERS;
}

}  // namespace

// Starts at the current-user root, writable, with no key opened yet. Open and CreateKey then
// descend from there.
CSPRegistry::CSPRegistry()
    : m_nLastError(ERROR_SUCCESS), m_dwLastType(0), m_dwLastSize(0),
      m_hKey(HKEY_CURRENT_USER), m_bAdmin(FALSE), m_bReadOnly(FALSE), m_nHolderValue(0) {}

CSPRegistry::CSPRegistry(BOOL bAdmin, BOOL bReadOnly)
    : m_nLastError(ERROR_SUCCESS), m_dwLastType(0), m_dwLastSize(0),
      m_hKey(bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER), m_bAdmin(bAdmin),
      m_bReadOnly(bReadOnly), m_nHolderValue(0) {}

// Releases a subkey handle left open by Open or CreateKey; root handles stay untouched.
CSPRegistry::~CSPRegistry() { Close(); }

// ---------------------------------------------------------------- keys

BOOL CSPRegistry::VerifyKey(LPCTSTR pszPath) {
    // Probes the path relative to the current key with read access and closes the handle at once,
    // so m_hKey and m_sPath stay as they were.
    if (m_hKey == NULL) return FALSE;
    HKEY hKey = NULL;
    m_nLastError = ::RegOpenKeyExA(m_hKey, TrimPath(pszPath), 0, kReadAccess, &hKey);
    if (m_nLastError != ERROR_SUCCESS) return FALSE;
    ::RegCloseKey(hKey);
    return TRUE;
}

BOOL CSPRegistry::VerifyValue(LPCTSTR pszValue) {
    if (m_hKey == NULL) return FALSE;
    DWORD dwType = 0, cb = 0;
    // Only the type and size are asked for, so nothing is copied. The value is looked up in the
    // current key itself, not in a path.
    m_nLastError = ::RegQueryValueExA(m_hKey, pszValue, NULL, &dwType, NULL, &cb);
    return m_nLastError == ERROR_SUCCESS;
}

BOOL CSPRegistry::CreateKey(LPCTSTR pszPath) {
    if (m_bReadOnly || m_hKey == NULL) return FALSE;
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    // Creates the key, or opens it if it already exists. Like Open, the new handle replaces
    // m_hKey, so later calls work inside the new key.
    m_nLastError = ::RegCreateKeyExA(m_hKey, TrimPath(pszPath), 0, NULL, REG_OPTION_NON_VOLATILE,
                                     kFullAccess, NULL, &hKey, &dwDisposition);
    if (m_nLastError != ERROR_SUCCESS) return FALSE;
    if (!IsPredefined(m_hKey)) ::RegCloseKey(m_hKey);
    m_hKey = hKey;
    return TRUE;
}

BOOL CSPRegistry::Open(LPCTSTR pszPath) {
    // The path is recorded even when the open fails or no key is current. Paths are relative to
    // m_hKey, so Open("A") followed by Open("B") ends in A\B, while m_sPath holds only "B".
    m_sPath = TrimPath(pszPath);
    if (m_hKey == NULL) return FALSE;
    HKEY hKey = NULL;
    m_nLastError =
        ::RegOpenKeyExA(m_hKey, m_sPath, 0, m_bReadOnly ? kReadAccess : kFullAccess, &hKey);
    if (m_nLastError != ERROR_SUCCESS) return FALSE;
    if (!IsPredefined(m_hKey)) ::RegCloseKey(m_hKey);
    m_hKey = hKey;
    return TRUE;
}

void CSPRegistry::Close() {
    if (m_hKey != NULL && !IsPredefined(m_hKey)) ::RegCloseKey(m_hKey);
    // After this, Open, CreateKey and every read and write answer FALSE, because they need a
    // current key. DeleteKey still works, since it starts from a root.
    m_hKey = NULL;
}

BOOL CSPRegistry::DeleteValue(LPCTSTR pszValue) {
    if (m_bReadOnly || m_hKey == NULL) return FALSE;
    m_nLastError = ::RegDeleteValueA(m_hKey, pszValue);
    return m_nLastError == ERROR_SUCCESS;
}

BOOL CSPRegistry::DeleteKey(LPCTSTR pszPath, BOOL bAdmin) {
    if (m_bReadOnly) return FALSE;
    // Works from the root chosen by bAdmin, not from the current key, and uses its own handle, so
    // m_hKey is not affected.
    const CString path = TrimPath(pszPath);
    HKEY hRoot = bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY hKey = NULL;
    m_nLastError = ::RegOpenKeyExA(hRoot, path, 0, kFullAccess, &hKey);
    if (m_nLastError != ERROR_SUCCESS) return FALSE;

    // Always remove the first remaining subkey until none is left.
    for (;;) {
        DWORD cchMaxSubKey = 0;
        m_nLastError = ::RegQueryInfoKeyA(hKey, NULL, NULL, NULL, NULL, &cchMaxSubKey, NULL, NULL,
                                          NULL, NULL, NULL, NULL);
        if (m_nLastError != ERROR_SUCCESS) break;
        CString sub;
        // The longest subkey name plus one character for the terminating zero, so any current
        // subkey fits in the buffer.
        DWORD cch = cchMaxSubKey + 1;
        LPTSTR buf = sub.GetBuffer((int)cch);
        m_nLastError = ::RegEnumKeyExA(hKey, 0, buf, &cch, NULL, NULL, NULL, NULL);
        sub.ReleaseBuffer(m_nLastError == ERROR_SUCCESS ? (int)cch : 0);
        if (m_nLastError == ERROR_NO_MORE_ITEMS) {
            m_nLastError = ERROR_SUCCESS;
            break;
        }
        if (m_nLastError != ERROR_SUCCESS) break;
        // On failure the child call leaves its own Win32 result in m_nLastError.
        if (!DeleteKey(path + "\\" + sub, bAdmin)) {
            ::RegCloseKey(hKey);
            return FALSE;
        }
    }
    ::RegCloseKey(hKey);
    if (m_nLastError != ERROR_SUCCESS) return FALSE;
    m_nLastError = ::RegDeleteKeyA(hRoot, path);
    return m_nLastError == ERROR_SUCCESS;
}

BOOL CSPRegistry::ReadSubKeys(CStringArray& SubKeys) {
    if (m_hKey == NULL) return FALSE;
    for (DWORD i = 0;; i++) {
        char name[1025];
        DWORD cch = sizeof(name);
        LONG res = ::RegEnumKeyExA(m_hKey, i, name, &cch, NULL, NULL, NULL, NULL);
        if (res != ERROR_SUCCESS) {
            m_nLastError = res;
            // A key without subkeys answers TRUE with nothing added. Once at least one name has
            // been read, whatever ends the loop answers TRUE. Only a failure on the first index
            // answers FALSE.
            return !(i == 0 && res != ERROR_NO_MORE_ITEMS);
        }
        SubKeys.Add(CString(name, (int)cch));
    }
}

BOOL CSPRegistry::ReadKeyValues(CStringArray& Values) {
    if (m_hKey == NULL) return FALSE;
    DWORD i = 0;
    for (;; i++) {
        char name[16384];
        DWORD cch = sizeof(name);
        LONG res = ::RegEnumValueA(m_hKey, i, name, &cch, NULL, NULL, NULL, NULL);
        if (res != ERROR_SUCCESS) {
            m_nLastError = res;
            break;
        }
        Values.Add(CString(name, (int)cch));
    }
    // Unlike ReadSubKeys, a key with no values answers FALSE, even though its last result is
    // ERROR_NO_MORE_ITEMS.
    return i > 0 && m_nLastError == ERROR_NO_MORE_ITEMS;
}

// ---------------------------------------------------------------- values

BOOL CSPRegistry::SetValue(LPCTSTR pszKey, DWORD dwType, const void* pData, DWORD cbData) {
    if (m_bReadOnly || m_hKey == NULL) return FALSE;
    // The type and size are recorded before the write, so they describe the attempt even when it
    // fails.
    m_dwLastType = dwType;
    m_dwLastSize = cbData;
    m_nLastError = ::RegSetValueExA(m_hKey, pszKey, 0, dwType, (const BYTE*)pData, cbData);
    return m_nLastError == ERROR_SUCCESS;
}

BOOL CSPRegistry::QueryValue(LPCTSTR pszKey, DWORD dwType, CByteArray& buf) {
    // The buffer is cleared first, so on every FALSE path it is empty.
    buf.RemoveAll();
    if (m_hKey == NULL) return FALSE;
    DWORD dwStoredType = 0, cb = 0;
    // The first query only learns the type and size. A type mismatch then answers FALSE with the
    // stored type still readable through GetLastValueType.
    m_nLastError = ::RegQueryValueExA(m_hKey, pszKey, NULL, &dwStoredType, NULL, &cb);
    if (m_nLastError != ERROR_SUCCESS) return FALSE;
    m_dwLastType = dwStoredType;
    m_dwLastSize = cb;
    if (dwStoredType != dwType) return FALSE;
    buf.SetSize(cb);
    if (cb == 0) return TRUE;
    DWORD cbRead = cb;
    m_nLastError = ::RegQueryValueExA(m_hKey, pszKey, NULL, &dwStoredType, buf.GetData(), &cbRead);
    // The value may change between the two queries. A changed type, or more data than the first
    // size, discards the bytes.
    if (m_nLastError != ERROR_SUCCESS || dwStoredType != dwType || cbRead > cb) {
        buf.RemoveAll();
        return FALSE;
    }
    buf.SetSize(cbRead);
    return TRUE;
}

BOOL CSPRegistry::WriteArchiveImage(LPCTSTR pszKey, CMemFile& file) {
    // The length is taken before Detach, which hands the buffer to the caller and empties the
    // file. The buffer is then released with free, matching CMemFile's default allocation.
    const DWORD cb = (DWORD)file.GetLength();
    BYTE* pData = file.Detach();
    BOOL bOk = SetValue(pszKey, REG_BINARY, pData, cb);
    free(pData);
    return bOk;
}

template <class Fn>
BOOL CSPRegistry::WriteImage(LPCTSTR pszKey, Fn write) {
    // Checked before serialising, so a read-only or closed object does not build an image it
    // cannot store.
    if (m_bReadOnly || m_hKey == NULL) return FALSE;
    CMemFile file(kSPImageGrowth);
    if (!write(file)) return FALSE;
    return WriteArchiveImage(pszKey, file);
}

template <class Fn>
BOOL CSPRegistry::ReadImage(LPCTSTR pszKey, Fn read) {
    CByteArray buf;
    if (!QueryValue(pszKey, REG_BINARY, buf)) return FALSE;
    return read(buf.GetData(), (UINT)buf.GetSize());
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, CObject* pObj) {
    return WriteImage(pszKey, [&](CMemFile& file) { return SPWriteObjectImage(file, pObj); });
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, CObject& obj) {
    return WriteImage(pszKey, [&](CMemFile& file) { return SPWriteSerializedImage(file, obj); });
}

// Each collection is stored through its own Serialize, as one binary value.
BOOL CSPRegistry::Write(LPCTSTR pszKey, CObList& list) { return Write(pszKey, (CObject&)list); }
BOOL CSPRegistry::Write(LPCTSTR pszKey, CStringList& list) { return Write(pszKey, (CObject&)list); }
BOOL CSPRegistry::Write(LPCTSTR pszKey, CByteArray& a) { return Write(pszKey, (CObject&)a); }
BOOL CSPRegistry::Write(LPCTSTR pszKey, CDWordArray& a) { return Write(pszKey, (CObject&)a); }
BOOL CSPRegistry::Write(LPCTSTR pszKey, CStringArray& a) { return Write(pszKey, (CObject&)a); }

BOOL CSPRegistry::Write(LPCTSTR pszKey, LPBYTE pData, UINT nBytes) {
    return SetValue(pszKey, REG_BINARY, pData, nBytes);
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, CPoint& point) {
    CDWordArray a;
    a.SetSize(5);
    a[0] = (DWORD)point.x;
    a[1] = (DWORD)point.y;
    return Write(pszKey, a);
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, CSize& size) {
    CPoint pt(size.cx, size.cy);
    return Write(pszKey, pt);
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, CRect& rect) {
    return WriteImage(pszKey, [&](CMemFile& file) { return SPWriteRectImage(file, rect); });
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, CWordArray& wcArray) {
    return WriteImage(pszKey, [&](CMemFile& file) { return SPWriteWordArrayImage(file, wcArray); });
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, LPCTSTR pszVal) {
    if (pszVal == NULL) pszVal = "";
    // The size includes the terminating zero: "abc" is stored as 4 bytes. NULL is stored as an
    // empty string of 1 byte.
    return SetValue(pszKey, REG_SZ, pszVal, (DWORD)strlen(pszVal) + 1);
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, DWORD dwVal) {
    return SetValue(pszKey, REG_DWORD, &dwVal, sizeof(dwVal));
}

BOOL CSPRegistry::Write(LPCTSTR pszKey, int iVal) {
    // Stored as REG_DWORD, so Read(DWORD&) reads it back, and so does Read(int&).
    return SetValue(pszKey, REG_DWORD, &iVal, sizeof(iVal));
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CObject*& pObj, const CRuntimeClass* pRequired) {
    // Reset first, so the caller sees NULL whenever the read fails.
    pObj = NULL;
    return ReadImage(pszKey, [&](const BYTE* pData, UINT nBytes) {
        return SPReadObjectImage(pData, nBytes, pObj, pRequired);
    });
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CObject& obj) {
    return ReadImage(pszKey,
                     [&](const BYTE* pData, UINT nBytes) { return SPReadSerializedImage(pData, nBytes, obj); });
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CObList& list, const CRuntimeClass* pRequired) {
    while (!list.IsEmpty()) delete list.RemoveHead();
    return ReadImage(pszKey, [&](const BYTE* pData, UINT nBytes) {
        return SPReadObListImage(pData, nBytes, list, pRequired);
    });
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, BYTE** ppData, UINT* pBytes) {
    *ppData = NULL;
    *pBytes = 0;
    CByteArray buf;
    if (!QueryValue(pszKey, REG_BINARY, buf)) return FALSE;
    *pBytes = (UINT)buf.GetSize();
    *ppData = new BYTE[*pBytes > 0 ? *pBytes : 1];
    if (*pBytes > 0) memcpy(*ppData, buf.GetData(), *pBytes);
    return TRUE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CRect& rect) {
    RECT rc;
    if (!ReadImage(pszKey, [&](const BYTE* pData, UINT nBytes) { return SPReadRectImage(pData, nBytes, rc); }))
        return FALSE;
    // The caller's rectangle is changed only after a successful read.
    rect = rc;
    return TRUE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CPoint& point) {
    CDWordArray a;
    // A stored array needs at least two elements. Only the first two are used, as x and y.
    if (!Read(pszKey, a) || a.GetSize() < 2) return FALSE;
    point.x = (LONG)a[0];
    point.y = (LONG)a[1];
    return TRUE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CSize& size) {
    CPoint pt;
    if (!Read(pszKey, pt)) return FALSE;
    size.cx = pt.x;
    size.cy = pt.y;
    return TRUE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CByteArray& a) {
    a.RemoveAll();
    // Cleared again on failure, so nothing partly read by Serialize is kept.
    if (CSPRegistry::Read(pszKey, (CObject&)a)) return TRUE;
    a.RemoveAll();
    return FALSE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CWordArray& wcArray) {
    wcArray.RemoveAll();
    return ReadImage(pszKey,
                     [&](const BYTE* pData, UINT nBytes) { return SPReadWordArrayImage(pData, nBytes, wcArray); });
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CDWordArray& a) {
    a.RemoveAll();
    if (CSPRegistry::Read(pszKey, (CObject&)a)) return TRUE;
    a.RemoveAll();
    return FALSE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CStringArray& a) {
    a.RemoveAll();
    if (CSPRegistry::Read(pszKey, (CObject&)a)) return TRUE;
    a.RemoveAll();
    return FALSE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CStringList& list) {
    list.RemoveAll();
    if (CSPRegistry::Read(pszKey, (CObject&)list)) return TRUE;
    list.RemoveAll();
    return FALSE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, CString& sVal) {
    sVal.Empty();
    CByteArray buf;
    if (!QueryValue(pszKey, REG_SZ, buf)) return FALSE;
    // The stored text ends at its first zero, or at the value's end.
    int n = 0;
    while (n < buf.GetSize() && buf[n] != 0) n++;
    // The text stops at its first zero byte. For example, the bytes "ab\0x" read as "ab". A value
    // stored without a terminator reads whole.
    sVal = CString((LPCTSTR)buf.GetData(), n);
    return TRUE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, DWORD& dwVal) {
    CByteArray buf;
    // Exactly four bytes are required. On any failure dwVal keeps its previous content.
    if (!QueryValue(pszKey, REG_DWORD, buf) || buf.GetSize() != sizeof(DWORD)) return FALSE;
    memcpy(&dwVal, buf.GetData(), sizeof(DWORD));
    return TRUE;
}

BOOL CSPRegistry::Read(LPCTSTR pszKey, int& iVal) {
    DWORD dw;
    if (!Read(pszKey, dw)) return FALSE;
    // The bits are reinterpreted, not range-checked: 0xFFFFFFFF reads as -1.
    iVal = (int)dw;
    return TRUE;
}

// ---------------------------------------------------------------- holder

CSPRegistry* CSPRegistryPtr::Create(BOOL bAdmin, BOOL bReadOnly) {
    // Later calls return the existing object and ignore bAdmin and bReadOnly.
    if (m_pRegistry != NULL) return m_pRegistry;
    CSPRegistry* pReg = NULL;
    if (g_pRegistryClass != NULL) pReg = static_cast<CSPRegistry*>(g_pRegistryClass->CreateObject());
    // Falls back to the plain class when no substitute is set, or when the substitute cannot be
    // created dynamically.
    if (pReg == NULL) pReg = new CSPRegistry;
    pReg->m_bReadOnly = bReadOnly;
    // The root is reset here, because an object made by CreateObject comes from the default
    // constructor.
    pReg->m_hKey = bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    pReg->m_bAdmin = bAdmin;
    pReg->m_nHolderValue = m_nValue;
    m_pRegistry = pReg;
    return m_pRegistry;
}

BOOL SPSetRegistryClass(CRuntimeClass* pRTI) {
    if (pRTI == NULL) {
        g_pRegistryClass = NULL;
        return TRUE;
    }
    // A refused class leaves the previous choice in place. The choice affects only holders whose
    // Create runs afterwards.
    if (!pRTI->IsDerivedFrom(RUNTIME_CLASS(CSPRegistry))) return FALSE;
    g_pRegistryClass = pRTI;
    return TRUE;
}

CString SPGetRegPath(LPCTSTR lpszPostFix, LPCTSTR lpszProfilePath) {
    // A non-empty profile path is returned as given, without the section name.
    if (lpszProfilePath != NULL && *lpszProfilePath != '\0') return lpszProfilePath;
    CWinApp* pApp = AfxGetApp();
    // With registry key "R", profile name "P" and section "S", the result is "SOFTWARE\R\P\S\".
    // Without a registry key, it is "SOFTWARE\P\S\".
    CString path = "SOFTWARE\\";
    if (pApp != NULL && pApp->m_pszRegistryKey != NULL && *pApp->m_pszRegistryKey != '\0') {
        path += pApp->m_pszRegistryKey;
        path += '\\';
    }
    if (pApp != NULL && pApp->m_pszProfileName != NULL) path += pApp->m_pszProfileName;
    path += '\\';
    path += lpszPostFix != NULL ? lpszPostFix : "";
    path += '\\';
    return path;
}

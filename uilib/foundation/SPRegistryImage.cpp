// SPRegistryImage.cpp - the stored forms of the registry's binary values.
#include "SPRegistryImage.h"

// pObj is cleared before anything is read, so a failed read always hands back NULL and never an
// older pointer the caller held.
BOOL SPReadObjectImage(const BYTE* pData, UINT nBytes, CObject*& pObj, const CRuntimeClass* pRequired) {
    pObj = NULL;
    CObject* pRead = NULL;
    // ReadObject makes the object and checks its class against pRequired; when it throws, pRead
    // stays NULL and the early return leaves pObj NULL.
    if (!SPLoadImage(pData, nBytes, [&](CArchive& ar) { pRead = ar.ReadObject(pRequired); })) return FALSE;
    pObj = pRead;
    return TRUE;
}

BOOL SPWriteObjectImage(CMemFile& file, CObject* pObj) {
    return SPStoreImage(file, [&](CArchive& ar) { ar.WriteObject(pObj); });
}

BOOL SPReadObListImage(const BYTE* pData, UINT nBytes, CObList& list, const CRuntimeClass* pRequired) {
    CObList read;
    BOOL bOk = SPLoadImage(pData, nBytes, [&](CArchive& ar) {
        // The count uses the archive's own count encoding, which must match the writer of this
        // image.
        DWORD_PTR n = ar.ReadCount();
        for (DWORD_PTR i = 0; i < n; i++) {
            CObject* pOb = ar.ReadObject(pRequired);
            // NULL entries are skipped, so the list can end up with fewer than n objects.
            if (pOb != NULL) read.AddTail(pOb);
        }
    });
    if (!bOk) {
        // Objects can appear twice in one image (back references); delete each once.
        while (!read.IsEmpty()) {
            CObject* pOb = read.RemoveHead();
            while (read.Find(pOb) != NULL) read.RemoveAt(read.Find(pOb));
            delete pOb;
        }
        return FALSE;
    }
    // Only pointers move into the caller's list, and only after a full read, so a failed read
    // never leaves part of the objects there.
    list.AddTail(&read);
    return TRUE;
}

BOOL SPReadSerializedImage(const BYTE* pData, UINT nBytes, CObject& obj) {
    // The object reads straight into itself; on failure nothing here undoes the members Serialize
    // already changed.
    return SPLoadImage(pData, nBytes, [&](CArchive& ar) { obj.Serialize(ar); });
}

BOOL SPWriteSerializedImage(CMemFile& file, CObject& obj) {
    return SPStoreImage(file, [&](CArchive& ar) { obj.Serialize(ar); });
}

BOOL SPReadRectImage(const BYTE* pData, UINT nBytes, RECT& rect) {
    RECT rc;
    // Reading into a local leaves the caller's rect untouched when the data runs short.
    if (!SPLoadImage(pData, nBytes, [&](CArchive& ar) { ar >> rc; })) return FALSE;
    rect = rc;
    return TRUE;
}

BOOL SPWriteRectImage(CMemFile& file, const RECT& rect) {
    return SPStoreImage(file, [&](CArchive& ar) { ar << rect; });
}

BOOL SPReadWordArrayImage(const BYTE* pData, UINT nBytes, CWordArray& words) {
    // The old words are dropped even when the read then fails.
    words.RemoveAll();
    BOOL bOk = SPLoadImage(pData, nBytes, [&](CArchive& ar) {
        DWORD n = 0;
        ar >> n;
        // Grows as the data arrives: a damaged count cannot allocate more
        // than the value holds.
        for (DWORD i = 0; i < n; i++) {
            WORD w;
            ar >> w;
            words.Add(w);
        }
    });
    if (!bOk) words.RemoveAll();
    return bOk;
}

BOOL SPWriteWordArrayImage(CMemFile& file, const CWordArray& words) {
    return SPStoreImage(file, [&](CArchive& ar) {
        // The count is a DWORD to match the reader's `ar >> n`; words {5, 7} store as 4 + 2 + 2 =
        // 8 bytes.
        ar << (DWORD)words.GetSize();
        for (INT_PTR i = 0; i < words.GetSize(); i++) ar << words[i];
    });
}

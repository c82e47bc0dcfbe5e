// SPRegistryImage.h - the stored forms of the registry's binary values.
//
// A binary value of the UI library's state is an archive image: what a
// storing archive wrote into a memory file. The registry hands every binary
// value it reads to these functions and takes every one it writes from
// them. None throws: data that is damaged or ends early reads as FALSE and
// keeps nothing it read.
#pragma once
#include "afxarchive.h"
#include "afxcoll.h"
#include "afxfile.h"

// The archive's buffer for reading and writing images.
const int kSPImageBuffer = 4096;
// How a memory file for a new image grows.
const UINT kSPImageGrowth = 1024;

// Runs `fn(CArchive&)` with an archive over `file` in nMode
// (CArchive::load or CArchive::store); FALSE when the archive threw.
template <class Fn>
BOOL SPRunImageArchive(CMemFile& file, UINT nMode, Fn fn) {
    try {
        CArchive ar(&file, nMode, kSPImageBuffer);
        fn(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Reads the image through `load(CArchive&)`; FALSE when the archive threw.
template <class Fn>
BOOL SPLoadImage(const BYTE* pData, UINT nBytes, Fn load) {
    CMemFile file;
    file.Attach(const_cast<BYTE*>(pData), nBytes, 0);
    BOOL bOk = SPRunImageArchive(file, CArchive::load, load);
    file.Detach();
    return bOk;
}

// Writes an image through `store(CArchive&)` into `file`; FALSE when the
// archive threw.
template <class Fn>
BOOL SPStoreImage(CMemFile& file, Fn store) {
    return SPRunImageArchive(file, CArchive::store, store);
}

// One object with its class: the object is made by the archive and must be
// of the class pRequired or derived from it. NULL when the read fails (the
// archive freed an object whose data ran short).
BOOL SPReadObjectImage(const BYTE* pData, UINT nBytes, CObject*& pObj, const CRuntimeClass* pRequired);
BOOL SPWriteObjectImage(CMemFile& file, CObject* pObj);

// A count, then that many objects, each of the class pRequired or derived
// from it; they are appended to `list`. When the read fails the objects
// read are deleted (each once, however often back references repeat it)
// and `list` is left as it was.
BOOL SPReadObListImage(const BYTE* pData, UINT nBytes, CObList& list, const CRuntimeClass* pRequired);

// An object's own Serialize (the collections, a list, an object the caller
// made).
BOOL SPReadSerializedImage(const BYTE* pData, UINT nBytes, CObject& obj);
BOOL SPWriteSerializedImage(CMemFile& file, CObject& obj);

// A rectangle: its four LONGs.
BOOL SPReadRectImage(const BYTE* pData, UINT nBytes, RECT& rect);
BOOL SPWriteRectImage(CMemFile& file, const RECT& rect);

// A word array: a DWORD count, then the words. Emptied when the read fails.
BOOL SPReadWordArrayImage(const BYTE* pData, UINT nBytes, CWordArray& words);
BOOL SPWriteWordArrayImage(CMemFile& file, const CWordArray& words);

// ConvertProgress.cpp - the converting flag, the progress display and the
// progress callback.
#include "ConvertProgress.h"

BOOL g_bConverting = FALSE;
IConvertProgress* g_pConvertProgress = nullptr;

namespace {

PFN_CONVERT_PROGRESS g_pfnDefault = nullptr;
PFN_CONVERT_PROGRESS g_pfnConvertProgress = nullptr;  // null: the default

}  // namespace

PFN_CONVERT_PROGRESS SetConvertProgressHandler(PFN_CONVERT_PROGRESS pfn) {
    PFN_CONVERT_PROGRESS old = g_pfnConvertProgress;
    g_pfnConvertProgress = pfn;
    return old;
}

void SetDefaultConvertProgressHandler(PFN_CONVERT_PROGRESS pfn) { g_pfnDefault = pfn; }

void ReportConvertProgress(int nKind, LPCTSTR lpszText) {
    PFN_CONVERT_PROGRESS pfn = g_pfnConvertProgress ? g_pfnConvertProgress : g_pfnDefault;
    if (pfn) pfn(nKind, lpszText ? lpszText : "");
}

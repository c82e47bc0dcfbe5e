// AppState.cpp - the shell's process-wide state and the progress callback.
#include "AppState.h"

#include "ConvertProgressDlg.h"

BOOL g_bConverting = FALSE;
char g_szChmFolder[1024];
CConvertProgressDlg* g_pConvertProgressDlg = nullptr;

namespace {

// Used whenever no handler is set: kind 1 goes to the progress dialog, and any other kind, status
// text included, is dropped.
void DefaultConvertProgress(int nKind, LPCTSTR) {
    if (nKind == 1) CConvertProgressDlg::Report();
}

PFN_CONVERT_PROGRESS g_pfnConvertProgress = &DefaultConvertProgress;

}  // namespace

// A null handler restores the default; the default comes back as null, so passing the returned
// value back restores what was set before.
PFN_CONVERT_PROGRESS SetConvertProgressHandler(PFN_CONVERT_PROGRESS pfn) {
    PFN_CONVERT_PROGRESS old = g_pfnConvertProgress;
    g_pfnConvertProgress = pfn ? pfn : &DefaultConvertProgress;
    return old == &DefaultConvertProgress ? nullptr : old;
}

// Handlers never see a null text: it arrives as an empty string.
void ReportConvertProgress(int nKind, LPCTSTR lpszText) {
    g_pfnConvertProgress(nKind, lpszText ? lpszText : "");
}

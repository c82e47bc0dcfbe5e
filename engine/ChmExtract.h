// ChmExtract.h - extracting a CHM into a folder, and two small helpers of the
// engine:
//   ReplaceChar   - replaces every occurrence of one character in place
//   COwnedObList  - a CObList that deletes its elements when it goes
//   DecompileChm  - has the HTML Help control extract a CHM, then extracts
//                   in-process every entry the control did not write
//   FreeSpaceOfVolume - the bytes free for the user on the volume of a path
//   WorkWhileTakingMessages - long work on a thread while the windows live on
#pragma once

#include <functional>

#include "afx.h"
#include "afxcoll.h"

// Replaces, in place, every `from` in the NUL-terminated `str` by `to`.
// Used for '/' to '\' (folders read from the settings) and '\' to '/'
// (file:/// URLs). A null string is left alone.
void ReplaceChar(char* str, char from, char to);

// A CObList (block size 10) owning its elements: the destructor removes each
// from the head and deletes it through its virtual destructor.
class COwnedObList : public CObList {
public:
    COwnedObList() : CObList(10) {}
    ~COwnedObList() override;
    // The head element, or null when the list is empty.
    CObject* GetHeadOrNull() const { return IsEmpty() ? nullptr : GetHead(); }
};

// Extracts the CHM at chmPath into targetFolder (ANSI paths). mode 0: the
// extraction for opening a CHM; nonzero: an export into a folder the user
// chose (that target ends with '\').
//
// Fails (returns 0, after a message box) when anything already exists at the
// target, trailing separators ignored; when the CHM cannot be read, is
// damaged or holds an entry whose name would leave the target; when the sizes
// its directory declares add up to more than the free space of the target's
// volume (the message names both); all of these before anything is written.
// Fails as well when the HTML Help control
// "hhctrl.ocx" or its "doWinMain" export is missing, or when the entries the
// control did not write cannot be extracted in-process (data found damaged
// while it is decoded, a write error). Returns 1 when
// every entry of the CHM is in the target folder.
int DecompileChm(const char* chmPath, const char* targetFolder, int mode);

// Opening a CHM to read it: the checks, the messages and the result of
// DecompileChm in mode 0, but the extraction goes on behind. Returns 1 as
// soon as the contents files of the top folder (*.hhc) are written; the
// other files follow on threads of their own (a file asked for by
// WaitForExtractedFile before the others), while the data of every entry is
// decoded once more on a thread of its own: CheckChmExtraction tells whether
// the CHM is sound. A new extraction first cancels the one running.
int StartChmExtraction(const char* chmPath, const char* targetFolder);

// Ends the opening of StartChmExtraction: waits, taking messages, until the
// CHM's data has been decoded in full (and, for a CHM of no more than 64
// files, until every file is written). FALSE when it is damaged, or when the
// extraction failed meanwhile: the extraction has stopped, its folder is
// removed and the message of DecompileChm shown. TRUE when it is sound (the
// files of a larger CHM may still be being written), or when no extraction
// runs and the last one did not fail.
BOOL CheckChmExtraction();

// Waits, taking messages, until the extraction behind the opened CHM has
// written every file. TRUE when it has, or none runs and the last one did not
// fail; FALSE when it failed: its folder is removed, the failure shown as
// DecompileChm shows it, and the handler of SetExtractionFailedHandler called.
BOOL WaitForExtraction();

// When the path (or file:/// URL; a fragment is ignored) names a file of the
// running extraction's folder, waits until that file is in place (or the
// extraction ended), without taking messages: the file is written before the
// ones still to come. Returns at once otherwise.
void WaitForExtractedFile(const char* pathOrUrl);

// Stops the running extraction, if any, without a message, and waits for
// its threads; what it wrote stays for the caller to remove.
void CancelExtraction();

// TRUE while files of the extraction behind the opened CHM are still being written.
BOOL IsExtractionRunning();

// Called on the user-interface thread when the extraction behind an opened
// CHM fails after CheckChmExtraction (a file that cannot be written), once
// its message is shown and its folder removed; null: nothing is called.
void SetExtractionFailedHandler(void (*handler)());

// Test seam: with an event, the extraction behind an opened CHM waits for it
// (or for its cancelling) once the contents files are written
// (StartChmExtraction returns then), so that a test sees the folder at that
// point, and CheckChmExtraction does not wait for the files of a small CHM;
// null: no pause.
void SetExtractionPauseForTest(HANDLE hResume);

// Test seam: the module and export DecompileChm calls as the HTML Help
// control. NULL restores the default ("hhctrl.ocx", "doWinMain").
void SetHtmlHelpControlForTest(const char* module, const char* exportName);

// Does `work` on a thread of its own while this thread keeps taking its
// messages, through the application's pre-translation as its own loop does,
// so that its windows paint, their timers tick and its shortcuts answer
// meanwhile (an extraction takes seconds for a large CHM). A WM_QUIT taken
// meanwhile is posted again once the work is done. Without a thread the work
// is done here.
void WorkWhileTakingMessages(std::function<void()> work);

// The bytes the current user may still write on the volume that holds `path`
// (or would hold it: the nearest existing folder above it is asked). When the
// volume cannot be asked, the largest value: nothing is refused for it.
ULONGLONG FreeSpaceOfVolume(const char* path);

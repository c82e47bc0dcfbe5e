#include "ChmUnpack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "sync/locks.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace chm {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, with or without an extension: on
// Windows such a name opens the device, not a file in the folder.
bool IsDeviceName(const std::string& part) {
  std::string base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

struct Job {
  const ChmEntry* entry;
  fs::path path;
};

// Error texts of the reader start in lower case; a message starts a sentence.
std::string Sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// The text with its ASCII capitals in lower case.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

bool SafeRelativePath(const std::string& name, fs::path& out, std::string* why) {
  size_t i = 0;
  if (!name.empty() && name[0] == '/') ++i;  // names are rooted at the archive: "/a/b.htm"
  if (i < name.size() && IsSeparator(name[i])) return Refuse(why, "it is an absolute path");
  if (name.find(':') != std::string::npos) return Refuse(why, "it names a drive or a stream");
  fs::path rel;
  bool any = false;
  while (i < name.size()) {
    size_t j = i;
    while (j < name.size() && !IsSeparator(name[j])) ++j;
    std::string part = name.substr(i, j - i);
    if (part.empty()) {
      if (j == name.size()) break;  // a trailing separator: a folder entry
      return Refuse(why, "it has an empty path component");
    }
    if (part.find_first_not_of(". ") == std::string::npos)
      return Refuse(why, "it has a '.' or '..' path component");
    if (part.find('\0') != std::string::npos) return Refuse(why, "it holds a NUL character");
    if (IsDeviceName(part)) return Refuse(why, "it names a device");
    rel /= fs::u8path(part);
    any = true;
    i = j + 1;
  }
  if (!any) {
    if (name == "/") return out = fs::path(), true;  // the archive's root folder: the target itself
    return Refuse(why, "it has no name");
  }
  out = rel;
  return true;
}

namespace {

// Puts the jobs in the order their data lies in the file: by section, then
// by offset (a compressed section's frames are then decoded once each). Jobs
// at the same place keep their order.
void SortByPlace(std::vector<Job>& jobs) {
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    if (a.entry->section != b.entry->section) return a.entry->section < b.entry->section;
    return a.entry->offset < b.entry->offset;
  });
}

// The entries to write, each with its path under the target; the message of
// the first entry that refuses the file. Throws ChmError for a damaged entry.
std::vector<Job> CheckedJobs(ChmArchive& archive, std::string& refusal) {
  std::vector<Job> jobs;
  for (const ChmEntry& e : archive.Entries()) {
    if (e.IsSystem()) continue;
    Job job{&e, {}};
    std::string why;
    if (!SafeRelativePath(e.name, job.path, &why)) {
      refusal = "The CHM file holds the entry " + Quoted(e.name) +
                ", which would be written outside the target folder (" + why + "); the file is refused.";
      return {};
    }
    archive.CheckPlace(e);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// The message for a failure of the reader or the file system.
std::string Failure(const std::exception& err) {
  if (dynamic_cast<const ChmError*>(&err)) return Sentence(err.what());
  if (dynamic_cast<const std::bad_alloc*>(&err)) return "Out of memory while extracting the CHM file.";
  return std::string("Extraction failed: ") + err.what();
}

}  // namespace

ExtractionPlan PlanExtraction(ChmArchive& archive) {
  ExtractionPlan plan;
  try {
    std::vector<Job> jobs = CheckedJobs(archive, plan.message);
    if (!plan.message.empty()) return plan;
    // A listing can name one file twice (and Windows ignores case): it is
    // written once.
    std::set<std::string> seen;
    for (const Job& job : jobs) {
      if (job.entry->IsDirectory()) continue;
      if (!seen.insert(LowerAscii(job.path.generic_u8string())).second) continue;
      uint64_t length = job.entry->length;
      plan.bytes = length > UINT64_MAX - plan.bytes ? UINT64_MAX : plan.bytes + length;
      ++plan.files;
    }
    plan.ok = true;
  } catch (const std::exception& err) {
    plan.message = Failure(err);
  }
  return plan;
}

namespace {

// A file decoded in full, waiting for a writer.
struct PendingFile {
  fs::path dest;
  fs::path fallback;  // where it is created when dest cannot be; empty: nowhere else
  std::string name;   // the entry's name, for messages
  std::string key;    // FoldedPath of the file, for ExtractOptions::fileDone
  bool isNew;         // nothing was at dest or fallback when the extraction began
  std::vector<uint8_t> bytes;
};

// A file being written: created at dest (else at fallback), written,
// closed. On Windows through the system's own calls: a stream of the C++
// library asks the system more for each file (its type, a flush), which
// costs Wine a round trip to its server each, as do creating and closing.
// A file that was not there is created as a new one, which Wine does
// faster than one that may replace another.
class OutputFile {
 public:
  // Throws ChmError when the file cannot be created at either place.
  OutputFile(const fs::path& dest, const fs::path& fallback, const std::string& name, bool isNew)
      : name_(name) {
    if (!Open(dest, isNew) && (fallback.empty() || !Open(fallback, isNew)))
      throw ChmError("the file " + Quoted(name) + " cannot be created.");
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file not closed through Close() is closed and removed.
  ~OutputFile() {
    if (!IsOpen()) return;
    Shut();
    std::error_code ec;
    fs::remove(at_, ec);
  }

  // False once a write has failed.
  bool Write(const uint8_t* data, size_t n) {
#ifdef _WIN32
    while (ok_ && n > 0) {
      const DWORD part = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
      DWORD written = 0;
      ok_ = ::WriteFile(handle_, data, part, &written, nullptr) && written == part;
      data += part;
      n -= part;
    }
#else
    ok_ = ok_ && static_cast<bool>(file_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n)));
#endif
    return ok_;
  }
  // Closes the file; throws ChmError (and removes it) when a write failed
  // or the close did.
  void Close() {
    if (!Shut() || !ok_) {
      std::error_code ec;
      fs::remove(at_, ec);
      throw ChmError("the file " + Quoted(name_) + " cannot be written");
    }
  }

 private:
#ifdef _WIN32
  bool Open(const fs::path& path, bool isNew) {
    // A new file that is there after all (made meanwhile) is replaced, as
    // any other.
    for (DWORD disposition : {DWORD(isNew ? CREATE_NEW : CREATE_ALWAYS), DWORD(CREATE_ALWAYS)}) {
      handle_ = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE || disposition == CREATE_ALWAYS || ::GetLastError() != ERROR_FILE_EXISTS)
        break;
    }
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    at_ = path;
    return true;
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Shut() {
    const bool closed = ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  bool Open(const fs::path& path, bool) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) return false;
    at_ = path;
    return true;
  }
  bool IsOpen() const { return file_.is_open(); }
  bool Shut() {
    file_.close();
    return static_cast<bool>(file_);
  }
  std::ofstream file_;
#endif
  std::string name_;
  fs::path at_;
  bool ok_ = true;
};

// The entry streamed from the archive into its file, on the calling thread.
void WriteStreaming(ChmArchive& archive, const ChmEntry& e, const fs::path& dest, const fs::path& fallback,
                    bool isNew) {
  OutputFile file(dest, fallback, e.name, isNew);
  archive.Read(e, [&](const uint8_t* data, size_t n) { return file.Write(data, n); });
  file.Close();
}

// A file already in memory; the message when it fails ("" when written).
std::string WriteWhole(const PendingFile& f) {
  try {
    OutputFile file(f.dest, f.fallback, f.name, f.isNew);
    file.Write(f.bytes.data(), f.bytes.size());
    file.Close();
    return std::string();
  } catch (const std::exception& err) {
    return Failure(err);
  }
}

// Creating and closing a file costs a round trip to the system each (under
// Wine, to its server), far more than decoding the file: a few writer
// threads create, write and close the files while the caller decodes the
// next entries. Each writer has its own queue; a file goes to the writer
// its name picks (FileWriterOf), so writes of one file keep their order.
// What is queued is bounded in bytes and in files: Queue() waits at the
// bound. The first failure, of a writer or reported by the caller, stops
// everything: nothing more is queued, and the writers drop the files they
// have not started. Writers start when their first file comes, and are
// joined by finish() or the destructor. `done` hears of every file written
// (on the writer's thread).
class FileWriters {
 public:
  static constexpr uint64_t kMaxQueuedBytes = 16u << 20;
  static constexpr size_t kMaxQueuedFiles = 1024;

  FileWriters(size_t count, std::function<void(const std::string&)> done)
      : lanes_(count), done_(std::move(done)) {}
  ~FileWriters() { Finish(); }
  FileWriters(const FileWriters&) = delete;
  FileWriters& operator=(const FileWriters&) = delete;

  size_t Count() const { return lanes_.size(); }

  // Hands the file to writer `lane`, at the end of its queue or, `first`,
  // at its front; false (nothing queued) after a failure.
  bool Queue(size_t lane, PendingFile file, bool first = false) {
    std::unique_lock<tw::Mutex> lock(mutex_);
    room_.wait(lock, [&] {
      return failed_ || pendingFiles_ == 0 ||
             (pendingBytes_ + file.bytes.size() <= kMaxQueuedBytes && pendingFiles_ < kMaxQueuedFiles);
    });
    if (failed_) return false;
    Lane& l = lanes_[lane];
    if (!l.thread.joinable()) l.thread = std::thread([this, &l] { Run(l); });
    pendingBytes_ += file.bytes.size();
    ++pendingFiles_;
    if (first)
      l.files.push_front(std::move(file));
    else
      l.files.push_back(std::move(file));
    l.wake.notify_one();
    return true;
  }

  // Waits until every queued file is written; false after a failure.
  bool Drain() {
    std::unique_lock<tw::Mutex> lock(mutex_);
    room_.wait(lock, [&] { return failed_ || pendingFiles_ == 0; });
    return !failed_;
  }

  // Records a failure unless one came first; stops the writers.
  void Fail(const std::string& message) {
    std::lock_guard<tw::Mutex> lock(mutex_);
    FailLocked(message);
  }

  // Lets the writers write what they hold (all of it, or after a failure
  // what they have started) and joins them.
  void Finish() {
    {
      std::lock_guard<tw::Mutex> lock(mutex_);
      closing_ = true;
      for (Lane& l : lanes_) l.wake.notify_all();
    }
    for (Lane& l : lanes_)
      if (l.thread.joinable()) l.thread.join();
  }

  // After finish(): the files written, and the first failure ("" for none).
  size_t Written() const { return written_; }
  const std::string& Message() const { return message_; }
  bool Failed() const { return failed_; }

 private:
  struct Lane {
    std::deque<PendingFile> files;
    tw::Condition wake;
    std::thread thread;
  };

  void FailLocked(const std::string& message) {
    if (failed_) return;
    failed_ = true;
    message_ = message;
    for (Lane& l : lanes_) l.wake.notify_all();
    room_.notify_all();
  }

  void Run(Lane& l) {
    std::unique_lock<tw::Mutex> lock(mutex_);
    for (;;) {
      l.wake.wait(lock, [&] { return failed_ || closing_ || !l.files.empty(); });
      if (failed_) {
        for (const PendingFile& f : l.files) pendingBytes_ -= f.bytes.size();
        pendingFiles_ -= l.files.size();
        l.files.clear();
        room_.notify_all();
        return;
      }
      if (l.files.empty()) return;  // closing, and everything written
      PendingFile file = std::move(l.files.front());
      l.files.pop_front();
      lock.unlock();
      const std::string error = WriteWhole(file);
      if (error.empty() && done_) done_(file.key);
      const size_t size = file.bytes.size();
      file = PendingFile();
      lock.lock();
      pendingBytes_ -= size;
      --pendingFiles_;
      if (error.empty())
        ++written_;
      else
        FailLocked(error);
      room_.notify_all();
    }
  }

  tw::Mutex mutex_;
  tw::Condition room_;  // a file written or dropped, or a failure
  std::vector<Lane> lanes_;
  std::function<void(const std::string&)> done_;
  uint64_t pendingBytes_ = 0;  // queued or being written
  size_t pendingFiles_ = 0;
  size_t written_ = 0;
  bool failed_ = false;
  bool closing_ = false;
  std::string message_;
};

// Two names that Windows takes for one file must go to one writer. It
// compares names upper-cased, and ignores the dots and blanks that end a
// name; besides the ASCII letters, only İ, ı, ſ and the Kelvin sign fold
// onto ASCII (i, i, s, k). So the hash skips dots and blanks, and takes
// those three letters and every other character that is not ASCII alike.
// (A short 8.3 alias of a long name is not recognised.)
size_t FileWriterOf(const fs::path& relative, size_t writers) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : relative.generic_u8string()) {
    if (c == '.' || c == ' ' || (c >= 0x80 && c < 0xC0)) continue;  // ignored, or inside a UTF-8 sequence
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c >= 0x80 || c == 'i' || c == 's' || c == 'k') c = '?';
    h = (h ^ c) * 1099511628211ull;
  }
  return static_cast<size_t>(h % writers);
}

// Up to four writers, one for each 16 files: a writer costs about as much to
// start as a file to create, so a help file of a handful of files is written
// on the calling thread as it is decoded, as are entries over
// kLargestBufferedEntry.
size_t WriterCount(const ChmArchive& archive) {
  size_t files = 0;
  for (const ChmEntry& e : archive.Entries()) files += !e.IsSystem() && !e.IsDirectory();
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min({size_t(4), cores, files / 16});
}

// A path component that the system stores as it is written and finds under
// no other spelling than those differing in the case of ASCII letters:
// printable ASCII without the characters a file name cannot hold, without
// '~' (short 8.3 names have one), not starting with a blank and not ending
// with a blank or a dot (the system drops those).
bool PlainComponent(const std::string& part) {
  if (part.empty() || part.front() == ' ' || part.back() == ' ' || part.back() == '.') return false;
  for (unsigned char c : part)
    if (c < 0x20 || c >= 0x7F || std::strchr("<>:\"/\\|?*~", c)) return false;
  return true;
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// The path as the system compares names: each component without the dots
// and blanks that end it, ASCII letters in lower case.
std::string NameKey(const std::string& path) {
  std::string key;
  for (size_t begin = 0, end;; begin = end + 1) {
    end = path.find('/', begin);
    std::string part = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    key += LowerAscii(part);
    if (end == std::string::npos) return key;
    key += '/';
  }
}

// A name key with i, k, s and each non-ASCII character as '?': names the
// system may take for one file have the same loose key.
std::string LooseKey(const std::string& key) {
  std::string loose;
  for (unsigned char c : key) {
    if (c >= 0x80 && c < 0xC0) continue;  // inside a UTF-8 sequence
    loose += c >= 0x80 || c == 'i' || c == 'k' || c == 's' ? '?' : static_cast<char>(c);
  }
  return loose;
}

// Which new files may be created through ExtractOptions::exactTarget: their
// path is made of plain components, and no other name of the CHM or of the
// target (nor a folder above one) equals it, or a folder above it, when
// case and the dots and blanks that end a component are ignored. Non-ASCII
// names count as equal to every name that differs only in non-ASCII
// characters and in the letters i, k and s, which some of them fold onto.
class ExactNames {
 public:
  // A '/'-separated path relative to the target; every folder above it is
  // taken too.
  void Add(const std::string& path) {
    for (size_t end = path.find('/');; end = path.find('/', end + 1)) {
      const std::string prefix = path.substr(0, end);
      if (!prefix.empty()) {
        const std::string key = NameKey(prefix);
        auto found = spelling_.emplace(key, prefix);
        if (!found.second && found.first->second != prefix) ambiguous_.insert(key);
        if (!IsAscii(prefix)) looseNonAscii_.insert(LooseKey(key));
      }
      if (end == std::string::npos) break;
    }
  }

  bool Exact(const std::string& path) const {
    for (size_t begin = 0, end;; begin = end + 1) {
      end = path.find('/', begin);
      if (!PlainComponent(path.substr(begin, end == std::string::npos ? std::string::npos : end - begin)))
        return false;
      const std::string key = NameKey(path.substr(0, end));
      if (ambiguous_.count(key) || looseNonAscii_.count(LooseKey(key))) return false;
      if (end == std::string::npos) return true;
    }
  }

 private:
  std::unordered_map<std::string, std::string> spelling_;  // key -> the first spelling met
  std::unordered_set<std::string> ambiguous_;              // keys met with two spellings
  std::unordered_set<std::string> looseNonAscii_;
};

// What a folder already holds, read in one pass: asking for each entry
// costs a round of system calls per file, which dominates the extraction of
// help files with thousands of small pages. Keyed by the path relative to the
// folder, '/'-separated (a full path held for each of thousands of files
// takes megabytes of small blocks, which stay with the program after the
// extraction): whether it is a regular file, and its size.
using PresentFiles = std::unordered_map<std::string, std::pair<bool, uintmax_t>>;

PresentFiles ScanTarget(const fs::path& target) {
  PresentFiles present;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    fs::file_status st = it->symlink_status(ec);
    if (ec) break;
    const bool regular = fs::is_regular_file(st);
    const std::string relative = it->path().lexically_relative(target).generic_u8string();
    present[relative] = {regular, regular ? it->file_size(ec) : 0};
    if (fs::is_symlink(st)) it.disable_recursion_pending();
  }
  return present;
}

// A wanted file's place among the jobs, looked up by its folded path. A file
// that the CHM names twice (in any spelling the system takes for it) is
// written in order, not when wanted: its last entry must come last.
const size_t kInOrder = SIZE_MAX;

std::unordered_map<std::string, size_t> WantedIndex(const std::vector<Job>& jobs) {
  std::unordered_map<std::string, int> names;
  for (const Job& job : jobs) ++names[LooseKey(NameKey(job.path.generic_u8string()))];
  std::unordered_map<std::string, size_t> byKey;
  for (size_t i = 0; i < jobs.size(); ++i) {
    const std::string path = jobs[i].path.generic_u8string();
    const bool once = names[LooseKey(NameKey(path))] == 1;
    auto found = byKey.emplace(FoldedPath(path), once ? i : kInOrder);
    if (!found.second) found.first->second = kInOrder;
  }
  return byKey;
}

// Decodes the entries and hands their files to the writers. Returns why the
// extraction cannot go on, or "" when it is done or a writer failed.
std::string ExtractInto(ChmArchive& archive, const fs::path& target, const ExtractOptions& options,
                        FileWriters& writers, UnpackResult& result) {
  // Check every name and every entry's place before anything is written.
  std::string refusal;
  std::vector<Job> jobs = CheckedJobs(archive, refusal);
  if (!refusal.empty()) return refusal;
  // Compressed entries in order of offset: each frame is decoded once. The
  // entries wanted first come first, in the same order among themselves.
  SortByPlace(jobs);
  size_t firstCount = 0;
  if (options.isFirst)
    firstCount =
        static_cast<size_t>(std::stable_partition(jobs.begin(), jobs.end(),
                                                  [&](const Job& j) { return options.isFirst(*j.entry); }) -
                            jobs.begin());

  std::error_code ec;
  fs::create_directories(target, ec);
  if (!fs::is_directory(target, ec)) return "The target folder cannot be created.";

  PresentFiles present = ScanTarget(target);
  ExactNames names;
  const bool exact = !options.exactTarget.empty();
  if (exact) {
    for (const auto& file : present) names.Add(file.first);
    for (const Job& job : jobs) names.Add(job.path.generic_u8string());
  }
  std::unordered_map<std::string, size_t> byKey;
  if (options.nextWanted) byKey = WantedIndex(jobs);
  std::vector<char> handled(jobs.size(), 0);
  auto fileDone = [&](const std::string& key) {
    if (options.fileDone) options.fileDone(key);
  };

  std::set<fs::path> madeFolders;  // folders known to exist: each is created once
  std::set<std::string> files;     // the files written or queued, lower case
  // Before a folder is made where a file is queued, the file is written:
  // the folder then fails as it would after it. False after a failure.
  auto filesBefore = [&](const fs::path& folder) {
    for (fs::path up = folder; !up.empty(); up = up.parent_path())
      if (files.count(LowerAscii(up.generic_u8string()))) return writers.Drain();
    return true;
  };
  // One entry; a wanted one goes before the files queued. False when the
  // extraction stops: `stop` says why, or is empty when a writer failed
  // (the writers tell).
  std::string stop;
  auto extract = [&](const Job& job, bool wanted) -> bool {
    const ChmEntry& e = *job.entry;
    const fs::path dest = target / job.path;
    const std::string key = FoldedPath(job.path.generic_u8string());
    if (e.IsDirectory()) {
      if (!filesBefore(job.path)) return false;
      fs::create_directories(dest, ec);
      if (!fs::is_directory(dest, ec)) {
        stop = "The folder " + Quoted(e.name) + " cannot be created.";
        return false;
      }
      fileDone(key);
      return true;
    }
    const std::string relative = job.path.generic_u8string();
    auto found = present.find(relative);
    if (found != present.end() && found->second.first && found->second.second == e.length) {
      ++result.present;
      fileDone(key);
      return true;
    }
    if (found != present.end() && !found->second.first) {
      stop = "The entry " + Quoted(e.name) + " cannot be written: something else is in its place.";
      return false;
    }
    if (madeFolders.insert(dest.parent_path()).second) {
      if (!filesBefore(job.path.parent_path())) return false;
      fs::create_directories(dest.parent_path(), ec);
    }
    // Queued before: the same file under another case, whose writes come first.
    const bool queuedBefore = files.count(LowerAscii(job.path.generic_u8string())) > 0;
    const bool isNew = found == present.end() && !queuedBefore;
    files.insert(LowerAscii(job.path.generic_u8string()));
    // A new file of an exact name is created through the exact spelling,
    // falling back on the target's.
    fs::path create = dest, fallback;
    if (exact && isNew && names.Exact(job.path.generic_u8string())) {
      create = options.exactTarget / job.path;
      fallback = dest;
    }
    if (writers.Count() == 0 || e.length > kLargestBufferedEntry) {
      // Written here as it is decoded, while the writers go on with what
      // is queued; after it when that includes the same file under another
      // case.
      if (queuedBefore && !writers.Drain()) return false;
      WriteStreaming(archive, e, create, fallback, isNew);
      ++result.written;
      fileDone(key);
    } else {
      PendingFile file{create, fallback, e.name, key, isNew, {}};
      file.bytes.reserve(static_cast<size_t>(e.length));
      archive.Read(e, [&](const uint8_t* data, size_t n) {
        file.bytes.insert(file.bytes.end(), data, data + n);
        return true;
      });
      if (!writers.Queue(FileWriterOf(job.path, writers.Count()), std::move(file), wanted && !queuedBefore))
        return false;
    }
    // A listing can name one file twice: the second finds it written.
    present[relative] = {true, e.length};
    return true;
  };

  auto firstDone = [&]() -> bool {
    if (!writers.Drain()) return false;
    if (options.firstWritten) options.firstWritten();
    return true;
  };
  if (firstCount == 0 && !firstDone()) return std::string();
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (options.cancelled && options.cancelled()) return kExtractionCancelled;
    std::string wanted;
    while (options.nextWanted && options.nextWanted(wanted)) {
      const std::string key = FoldedPath(wanted);
      auto at = byKey.find(key);
      if (at == byKey.end()) {
        fileDone(key);  // not in the CHM: nothing comes
        continue;
      }
      // Already handled (queued or written: the writer tells when it is),
      // or written in order.
      if (at->second == kInOrder || handled[at->second]) continue;
      handled[at->second] = 1;
      if (!extract(jobs[at->second], true)) return stop;
    }
    if (!handled[i]) {
      handled[i] = 1;
      if (!extract(jobs[i], false)) return stop;
    }
    if (i + 1 == firstCount && !firstDone()) return std::string();
  }
  // Stopped after the last entry: what is still queued is dropped.
  if (options.cancelled && options.cancelled()) return kExtractionCancelled;
  return std::string();
}

}  // namespace

std::string FoldedPath(const std::string& relative) {
  std::string folded = relative;
  for (char& c : folded)
    if (c == '\\') c = '/';
  size_t skip = folded.find_first_not_of('/');
  return LowerAscii(skip == std::string::npos ? std::string() : folded.substr(skip));
}

const char* const kExtractionCancelled = "The extraction was stopped.";

UnpackResult ExtractMissing(ChmArchive& archive, const fs::path& target, const ExtractOptions& options) {
  UnpackResult result;
  try {
    FileWriters writers(WriterCount(archive), options.fileDone);
    std::string stop;
    try {
      stop = ExtractInto(archive, target, options, writers, result);
    } catch (const std::exception& err) {
      stop = Failure(err);
    }
    if (!stop.empty()) {
      // The files queued before come first, as they would have been
      // written first; a failure among them is the one reported. A
      // cancelled extraction drops them.
      if (stop != kExtractionCancelled) writers.Drain();
      writers.Fail(stop);
    }
    writers.Finish();
    result.written += writers.Written();
    result.message = writers.Message();
    result.ok = !writers.Failed();
  } catch (const std::exception& err) {
    result.ok = false;
    result.message = Failure(err);
  }
  return result;
}

std::string CheckData(ChmArchive& archive, const std::function<bool()>& cancelled) {
  try {
    std::string refusal;
    std::vector<Job> jobs = CheckedJobs(archive, refusal);
    if (!refusal.empty()) return refusal;
    SortByPlace(jobs);
    for (const Job& job : jobs) {
      if (cancelled && cancelled()) return std::string();
      if (!job.entry->IsDirectory()) archive.Read(*job.entry, [](const uint8_t*, size_t) { return true; });
    }
  } catch (const std::exception& err) {
    return Failure(err);
  }
  return std::string();
}

#ifdef _WIN32
fs::path ExactSpelling(const fs::path& folder) {
  // Wine's own exports: the one tells Wine from Windows, the other maps a
  // path to the host's.
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  if (!ntdll || !kernel32 || !::GetProcAddress(ntdll, "wine_get_version")) return fs::path();
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  auto unixFileName = reinterpret_cast<UnixFileName>(::GetProcAddress(kernel32, "wine_get_unix_file_name"));
  if (!unixFileName) return fs::path();
  std::error_code ec;
  fs::path existing = fs::absolute(folder, ec), below;
  if (ec) return fs::path();
  for (int up = 0; up < 64 && existing.has_relative_path(); ++up) {
    if (char* name = unixFileName(existing.c_str())) {
      std::wstring wide;
      int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
      if (n > 1) {
        wide.resize(static_cast<size_t>(n));
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, &wide[0], n);
        wide.resize(static_cast<size_t>(n - 1));
      }
      ::HeapFree(::GetProcessHeap(), 0, name);
      if (wide.empty() || wide[0] != L'/') return fs::path();
      fs::path exact(L"\\\\?\\unix" + wide);
      return below.empty() ? exact : exact / below;
    }
    below = below.empty() ? existing.filename() : existing.filename() / below;
    existing = existing.parent_path();
  }
  return fs::path();
}
#else
fs::path ExactSpelling(const fs::path&) { return fs::path(); }
#endif

namespace {

// Opens the CHM file; the message when it cannot be read.
std::unique_ptr<ChmArchive> OpenArchive(const fs::path& chmFile, std::string& message) {
  try {
    return ChmArchive::Open(chmFile);
  } catch (const ChmError& err) {
    message = Sentence(err.what());
  } catch (const std::exception& err) {
    message = std::string("The CHM file cannot be read: ") + err.what();
  }
  return nullptr;
}

}  // namespace

ExtractionPlan PlanExtraction(const fs::path& chmFile, std::unique_ptr<ChmArchive>& archive) {
  ExtractionPlan plan;
  archive = OpenArchive(chmFile, plan.message);
  return archive ? PlanExtraction(*archive) : plan;
}

UnpackResult ExtractMissing(const fs::path& chmFile, const fs::path& target, const ExtractOptions& options) {
  UnpackResult result;
  std::unique_ptr<ChmArchive> archive = OpenArchive(chmFile, result.message);
  return archive ? ExtractMissing(*archive, target, options) : result;
}

}  // namespace chm

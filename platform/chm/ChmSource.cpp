/*
 * Implements the two byte sources: one reads a buffer in memory, borrowed or owned, and the other
 * a file whose size is read once before opening it. Both throw ChmError for a read reaching past
 * that size before touching any bytes, and the file source tracks its position to skip needless
 * seeks.
 */
#include "ChmSource.h"

#include <cstring>
#include <system_error>

namespace chm {

MemorySource::MemorySource(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(size) {}

// owned_ is declared before data_, so it is built first and data_ points into the moved vector.
MemorySource::MemorySource(std::vector<uint8_t> bytes)
    : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()) {}

void MemorySource::Read(uint64_t offset, void* buffer, size_t n) {
  // Checking offset first keeps size_ - offset from wrapping: size 100, offset 90, n 20 gives 20 >
  // 10 and throws.
  if (offset > size_ || n > size_ - offset) throw ChmError("unexpected end of file");
  if (n) std::memcpy(buffer, data_ + offset, n);
}

namespace {

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// These calls take 64-bit offsets, where plain fseek takes a long.
int SeekTo(std::FILE* f, uint64_t offset) {
#ifdef _WIN32
  return _fseeki64(f, static_cast<long long>(offset), SEEK_SET);
#else
  return fseeko(f, static_cast<off_t>(offset), SEEK_SET);
#endif
}

}  // namespace

FileSource::FileSource(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw ChmError("cannot open the file (not found or not a file)");
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) throw ChmError("cannot read the size of the file");
  file_ = OpenForReading(path);
  if (!file_) throw ChmError("cannot open the file");
  size_ = size;
}

FileSource::~FileSource() {
  if (file_) std::fclose(file_);
}

void FileSource::Read(uint64_t offset, void* buffer, size_t n) {
  if (offset > size_ || n > size_ - offset) throw ChmError("unexpected end of file");
  if (n == 0) return;
  // A read that continues the previous one needs no seek.
  if (offset != position_) {
    if (SeekTo(file_, offset) != 0) throw ChmError("cannot seek in the file");
    position_ = offset;
  }
  size_t got = std::fread(buffer, 1, n, file_);
  if (got != n) {
    position_ = UINT64_MAX;  // unknown: seek again next time
    throw ChmError("cannot read the file");
  }
  position_ += got;
}

}  // namespace chm

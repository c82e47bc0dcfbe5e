/*
 * Reads a CHM archive and returns its entries' bytes. The constructor checks the file header,
 * locates the directory and parses every listing chunk into entries, indexed by lowercased name.
 * Section-0 entries are copied straight from the file past the content offset. Section-1 entries
 * come from an LZX stream that three section-0 entries describe; it is set up on first use and
 * decoded frame by frame. CompressedFrame keeps one decoded frame and the decoder's position, so
 * reading frames in order within a reset interval never restarts decoding. Data reaches the
 * caller's sink in pieces, and the sink stops the read by returning false.
 */
#include "ChmReader.h"

#include "Lzx.h"

#include <algorithm>
#include <cstring>

namespace chm {

namespace {

constexpr size_t kItsfMinHeader = 0x58;  // version 2; version 3 adds the section-0 offset
constexpr size_t kItspHeader = 0x54;
constexpr size_t kListingHeader = 0x14;
constexpr uint32_t kMinChunk = 0x40;
constexpr uint32_t kMaxChunk = 0x100000;
constexpr size_t kMaxControlData = 0x1000;
// Uncompressed bytes per LZX frame. Section offsets map to frames by dividing by it, and the
// control data's 32 KiB units are multiplied by it.
constexpr uint64_t kFrame = LzxDecoder::kFrameSize;
// The most output one compressed byte can give: a match of the longest
// length (257) from the last offset costs at least two bits, one for the
// main tree and one for the length tree. A section declaring more than this
// cannot be decoded from its data.
constexpr uint64_t kMaxLzxExpansion = 257 * 8 / 2;

const char kContentName[] = "::DataSpace/Storage/MSCompressed/Content";
const char kControlName[] = "::DataSpace/Storage/MSCompressed/ControlData";
const char kResetTableName[] =
    "::DataSpace/Storage/MSCompressed/Transform/"
    "{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

// Little-endian: the bytes 01 02 00 00 give 0x201.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Le64(const uint8_t* p) { return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32; }

[[noreturn]] void Damaged(const std::string& what) { throw ChmError("CHM file damaged: " + what); }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// a + b <= limit, without overflow.
bool Fits(uint64_t a, uint64_t b, uint64_t limit) { return a <= limit && b <= limit - a; }

// Variable-length integer of the directory: 7 bits a byte, most significant
// first, the high bit set on every byte but the last.
uint64_t ReadEncInt(const uint8_t*& p, const uint8_t* end) {
  // Example: the bytes 0x81 0x00 give (1 << 7) | 0 = 128.
  uint64_t value = 0;
  // Nine bytes carry at most 63 bits, so a number that still has the high bit set on its ninth
  // byte is rejected.
  for (int i = 0; i < 9; ++i) {
    if (p >= end) Damaged("directory entry runs past the end of its chunk");
    uint8_t b = *p++;
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return value;
  }
  Damaged("directory entry holds an overlong number");
}

}  // namespace

bool ChmEntry::IsSystem() const {
  if (name.compare(0, 2, "::") == 0) return true;
  return name.size() >= 2 && name[0] == '/' && (name[1] == '#' || name[1] == '$');
}

bool ChmEntry::IsDirectory() const { return !name.empty() && name.back() == '/'; }

// State of the LZX section, set up on first use.
struct ChmArchive::Compressed {
  uint64_t start = 0;  // absolute file offset of the compressed data
  uint64_t compressedLength = 0;
  uint64_t uncompressedLength = 0;
  uint64_t framesPerReset = 1;
  std::vector<uint64_t> resetTable;  // compressed offset of each frame
  std::unique_ptr<LzxDecoder> decoder;
  // UINT64_MAX is above every frame index, so CompressedFrame treats the decoder as needing a
  // restart at a reset point.
  uint64_t nextFrame = UINT64_MAX;  // the frame the decoder gives next
  // UINT64_MAX never equals a real frame index, so no cached frame is returned until one has been
  // decoded.
  uint64_t heldFrame = UINT64_MAX;  // the frame `held` points to
  const uint8_t* held = nullptr;
  size_t heldSize = 0;
};

ChmArchive::ChmArchive(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {
  if (!source_) throw ChmError("no CHM data");
  ReadHeaders();
}

std::unique_ptr<ChmArchive> ChmArchive::Open(const std::filesystem::path& path) {
  return std::make_unique<ChmArchive>(std::make_unique<FileSource>(path));
}

ChmArchive::~ChmArchive() = default;

void ChmArchive::ReadHeaders() {
  const uint64_t fileSize = source_->Size();
  // Zero-filled so that bytes past a short file are never read uninitialised.
  uint8_t h[0x60] = {};
  if (fileSize < kItsfMinHeader) throw ChmError("not a CHM file (too short)");
  source_->Read(0, h, static_cast<size_t>(std::min<uint64_t>(sizeof h, fileSize)));
  if (std::memcmp(h, "ITSF", 4) != 0) throw ChmError("not a CHM file (bad signature)");
  uint32_t version = Le32(h + 4);
  uint32_t headerLength = Le32(h + 8);
  if (version < 2 || version > 3 || headerLength < kItsfMinHeader) throw ChmError("unsupported CHM version");

  uint64_t dirOffset = Le64(h + 0x48);
  uint64_t dirLength = Le64(h + 0x50);
  if (!Fits(dirOffset, dirLength, fileSize)) Damaged("directory lies past the end of the file");
  // Only a version-3 header that is long enough, in a file that is long enough, supplies the
  // content offset. Otherwise content begins right after the directory.
  if (version >= 3 && headerLength >= 0x60 && fileSize >= 0x60)
    contentOffset_ = Le64(h + 0x58);
  else
    contentOffset_ = dirOffset + dirLength;
  if (contentOffset_ > fileSize) Damaged("content lies past the end of the file");

  ReadDirectory(dirOffset, dirLength);
}

void ChmArchive::ReadDirectory(uint64_t offset, uint64_t length) {
  if (length < kItspHeader) Damaged("directory header too short");
  uint8_t h[kItspHeader];
  source_->Read(offset, h, sizeof h);
  if (std::memcmp(h, "ITSP", 4) != 0) Damaged("bad directory signature");
  uint32_t headerLength = Le32(h + 8);
  // The chunk size is bounded before it sizes the buffer allocated below.
  uint32_t chunkSize = Le32(h + 0x10);
  uint32_t chunkCount = Le32(h + 0x2C);
  if (headerLength < kItspHeader || headerLength > length) Damaged("bad directory header length");
  if (chunkSize < kMinChunk || chunkSize > kMaxChunk) Damaged("bad directory chunk size");
  uint64_t chunks = offset + headerLength;
  // The product is taken in 64 bits, so even 0xFFFFFFFF chunks of 0x100000 bytes cannot wrap.
  // length - headerLength cannot underflow, since headerLength <= length was checked.
  if (uint64_t(chunkCount) * chunkSize > length - headerLength)
    Damaged("directory chunks lie past the end of the directory");

  std::vector<uint8_t> chunk(chunkSize);
  for (uint32_t i = 0; i < chunkCount; ++i) {
    source_->Read(chunks + uint64_t(i) * chunkSize, chunk.data(), chunkSize);
    if (std::memcmp(chunk.data(), "PMGL", 4) == 0)
      ParseListing(chunk.data(), chunkSize, i);
    else if (std::memcmp(chunk.data(), "PMGI", 4) != 0)
      Damaged("directory chunk " + std::to_string(i) + " has a bad signature");
    // Index chunks only speed up lookups; every listing chunk is read anyway.
  }
  // The index is built only after all chunks are parsed. emplace keeps the first entry of names
  // that differ only in ASCII case, so Find returns that one.
  for (size_t i = 0; i < entries_.size(); ++i) byName_.emplace(LowerAscii(entries_[i].name), i);
}

void ChmArchive::ParseListing(const uint8_t* chunk, size_t size, uint32_t number) {
  uint32_t freeSpace = Le32(chunk + 4);
  // size is at least kMinChunk, so size - kListingHeader cannot underflow. Entries occupy the
  // bytes from kListingHeader to size - freeSpace.
  if (freeSpace > size - kListingHeader)
    Damaged("directory chunk " + std::to_string(number) + " has a bad free-space length");
  const uint8_t* p = chunk + kListingHeader;
  const uint8_t* end = chunk + size - freeSpace;
  while (p < end) {
    uint64_t nameLength = ReadEncInt(p, end);
    // The length is checked against the bytes left before any are copied, and an empty name is
    // rejected.
    if (nameLength == 0 || nameLength > static_cast<uint64_t>(end - p))
      Damaged("directory chunk " + std::to_string(number) + " holds a bad entry name");
    ChmEntry e;
    e.name.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(nameLength));
    p += nameLength;
    e.section = ReadEncInt(p, end);
    e.offset = ReadEncInt(p, end);
    e.length = ReadEncInt(p, end);
    entries_.push_back(std::move(e));
  }
}

// Matching ignores case for ASCII letters only, the same folding used when the index was built.
const ChmEntry* ChmArchive::Find(std::string_view name) const {
  auto it = byName_.find(LowerAscii(name));
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

// Section-0 places are measured from contentOffset_, which ReadHeaders kept at or below the file
// size. A section-1 place needs the decoded length, so the compressed section is opened here if it
// is not open yet.
void ChmArchive::CheckPlace(const ChmEntry& entry) {
  if (entry.section == 0) {
    if (!Fits(entry.offset, entry.length, source_->Size() - contentOffset_))
      Damaged("entry " + entry.name + " lies past the end of the file");
  } else if (entry.section == 1) {
    if (!compressed_) OpenCompressed();
    if (!Fits(entry.offset, entry.length, compressed_->uncompressedLength))
      Damaged("entry " + entry.name + " lies past the end of the compressed section");
  } else {
    Damaged("entry " + entry.name + " lies in an unknown section");
  }
}

bool ChmArchive::Read(const ChmEntry& entry, const Sink& sink) {
  CheckPlace(entry);
  if (entry.section == 1) return ReadCompressed(entry, sink);
  uint64_t at = contentOffset_ + entry.offset;
  uint64_t left = entry.length;
  // The buffer is capped at 64 KiB. A zero-length entry gets an empty buffer and the loop never
  // runs.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(left, 1 << 16)));
  while (left) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
    source_->Read(at, buffer.data(), n);
    if (!sink(buffer.data(), n)) return false;
    at += n;
    left -= n;
  }
  return true;
}

std::vector<uint8_t> ChmArchive::ReadAll(const ChmEntry& entry, size_t maxSize) {
  // The limit is checked before reserve, so a bogus length cannot force a huge allocation. The
  // sink always returns true, so Read's result is not needed.
  if (entry.length > maxSize) Damaged("entry " + entry.name + " is implausibly large");
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(entry.length));
  Read(entry, [&](const uint8_t* data, size_t n) {
    bytes.insert(bytes.end(), data, data + n);
    return true;
  });
  return bytes;
}

void ChmArchive::OpenCompressed() {
  const ChmEntry* content = Find(kContentName);
  const ChmEntry* control = Find(kControlName);
  const ChmEntry* reset = Find(kResetTableName);
  if (!content || !control || !reset) Damaged("the compressed section's description is missing");
  // ReadAll on these entries goes through CheckPlace, so a compressed description would call
  // OpenCompressed again while it is still opening.
  if (content->section != 0 || control->section != 0 || reset->section != 0)
    Damaged("the compressed section's description lies in a compressed section");

  auto c = std::make_unique<Compressed>();
  if (!Fits(content->offset, content->length, source_->Size() - contentOffset_))
    Damaged("compressed data lies past the end of the file");
  c->start = contentOffset_ + content->offset;

  // Control data: LZXC, version, reset interval and window size (version 2
  // counts both in 32 KiB units, version 1 in bytes).
  std::vector<uint8_t> cd = ReadAll(*control, kMaxControlData);
  // 0x18 bytes cover every field read below, up to the window size at 0x10.
  if (cd.size() < 0x18 || std::memcmp(cd.data() + 4, "LZXC", 4) != 0) Damaged("bad LZX control data");
  uint32_t version = Le32(cd.data() + 8);
  uint64_t resetInterval = Le32(cd.data() + 0xC);
  uint64_t windowSize = Le32(cd.data() + 0x10);
  if (version == 2) {
    resetInterval *= kFrame;
    windowSize *= kFrame;
  } else if (version != 1) {
    Damaged("unsupported LZX control data version");
  }
  unsigned windowBits = 15;
  while (windowBits <= 21 && (uint64_t(1) << windowBits) != windowSize) ++windowBits;
  if (windowBits > 21) Damaged("unsupported LZX window size");
  // The reset interval must be whole frames. Example: a version-2 field of 2 gives framesPerReset
  // 2.
  if (resetInterval == 0 || resetInterval % kFrame != 0) Damaged("unsupported LZX reset interval");
  c->framesPerReset = resetInterval / kFrame;

  // Reset table: header, then the compressed offset of every frame.
  std::vector<uint8_t> rt = ReadAll(*reset, source_->Size());
  if (rt.size() < 0x28) Damaged("LZX reset table too short");
  uint32_t count = Le32(rt.data() + 4);
  uint32_t entrySize = Le32(rt.data() + 8);
  uint32_t headerSize = Le32(rt.data() + 0xC);
  c->uncompressedLength = Le64(rt.data() + 0x10);
  c->compressedLength = Le64(rt.data() + 0x18);
  uint64_t blockLength = Le64(rt.data() + 0x20);
  if (entrySize != 8 || blockLength != kFrame || headerSize < 0x28) Damaged("unsupported LZX reset table");
  // count * 8 is taken in 64 bits, so a huge count cannot wrap and pass the check.
  if (!Fits(headerSize, uint64_t(count) * 8, rt.size())) Damaged("LZX reset table runs past its entry");
  // Rounded up without overflow: a length near 2^64 must not wrap to a few
  // frames and let entries point at frames the table does not have.
  uint64_t frames = c->uncompressedLength / kFrame + (c->uncompressedLength % kFrame != 0);
  // Example: 65537 bytes with 32768-byte frames give 2 + 1 = 3 frames, so count must be at least
  // 3.
  if (count < frames) Damaged("LZX reset table is too short for the section");
  if (c->compressedLength > content->length) Damaged("LZX data runs past its entry");
  // Dividing instead of multiplying avoids overflow. Example: with 10 compressed bytes, any length
  // of 11 * 1028 = 11308 or more fails.
  if (c->uncompressedLength / kMaxLzxExpansion > c->compressedLength)
    Damaged("LZX section declares more data than its compressed data can hold");
  // Only the first `frames` offsets are kept; any further entries the count declares are ignored.
  c->resetTable.resize(static_cast<size_t>(frames));
  for (uint64_t i = 0; i < frames; ++i) {
    uint64_t at = Le64(rt.data() + headerSize + i * 8);
    if (at > c->compressedLength) Damaged("LZX reset table points past the compressed data");
    // Offsets must not decrease, so each frame's data starts no earlier than the previous frame's.
    if (i > 0 && at < c->resetTable[i - 1]) Damaged("LZX reset table is out of order");
    c->resetTable[i] = at;
  }
  c->decoder = std::make_unique<LzxDecoder>(windowBits);
  // compressed_ is set only after every check passes. If opening fails, it stays null and the next
  // CheckPlace tries again.
  compressed_ = std::move(c);
}

// The entry's place has been checked against the section.
bool ChmArchive::ReadCompressed(const ChmEntry& entry, const Sink& sink) {
  if (entry.length == 0) return true;
  // Example with 32768-byte frames: offset 40000 and length 30000 give first 1 and last 69999 /
  // 32768 = 2.
  uint64_t first = entry.offset / kFrame;
  uint64_t last = (entry.offset + entry.length - 1) / kFrame;
  for (uint64_t f = first; f <= last; ++f) {
    size_t size = 0;
    const uint8_t* data = CompressedFrame(f, size);
    size_t begin = f == first ? static_cast<size_t>(entry.offset % kFrame) : 0;
    // In that example, frame 1 gives bytes 7232 to its end, and frame 2 gives bytes 0 to 69999 %
    // 32768 + 1 = 4464. Frames in between are passed whole.
    size_t end = f == last ? static_cast<size_t>((entry.offset + entry.length - 1) % kFrame + 1) : size;
    if (!sink(data + begin, end - begin)) return false;
  }
  return true;
}

const uint8_t* ChmArchive::CompressedFrame(uint64_t frame, size_t& size) {
  Compressed& c = *compressed_;
  if (frame == c.heldFrame) {
    size = c.heldSize;
    return c.held;
  }
  // Go on from where the decoder is when that lies in the same reset
  // interval before the frame; otherwise start at the frame's reset point.
  uint64_t resetPoint = frame - frame % c.framesPerReset;
  if (c.nextFrame > frame || c.nextFrame < resetPoint) c.nextFrame = resetPoint;
  try {
    while (c.nextFrame <= frame) {
      uint64_t f = c.nextFrame;
      if (f >= c.resetTable.size()) Damaged("LZX frame " + std::to_string(f) + " lies past the reset table");
      // At each reset boundary, the decoder restarts at that frame's offset from the reset table,
      // bounded by the end of the compressed data.
      if (f % c.framesPerReset == 0)
        c.decoder->Start(*source_, c.start + c.resetTable[f], c.start + c.compressedLength);
      // Every frame is kFrame bytes except the last, which holds whatever remains of
      // uncompressedLength.
      size_t n = static_cast<size_t>(std::min<uint64_t>(kFrame, c.uncompressedLength - f * kFrame));
      c.held = c.decoder->DecodeFrame(n);
      c.heldSize = n;
      c.heldFrame = f;
      c.nextFrame = f + 1;
    }
  } catch (...) {
    c.nextFrame = UINT64_MAX;
    c.heldFrame = UINT64_MAX;
    c.held = nullptr;
    throw;
  }
  size = c.heldSize;
  return c.held;
}

}  // namespace chm

#include "pdf_output.h"

#include <emmintrin.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include <zlib.h>

#include "per_thread.h"

namespace twpdf {

FileOutput::~FileOutput() {
  if (!finished_) Discard();
}

void FileOutput::Fail(const char* what) {
  if (!error_.empty()) return;
  int e = errno;
  error_ = std::string(what) + " \"" + path_ + "\"";
  if (e) error_ += std::string(": ") + std::strerror(e);
}

bool FileOutput::Open(const std::string& path) {
  path_ = path;
  error_.clear();
  finished_ = false;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    Fail("Cannot create the PDF file");
    return false;
  }
  // The C library's buffer is 4 KB: a PDF of megabytes took thousands of
  // writes, each a trip through the system's file layer (dear where the
  // system is emulated). Without a buffer of this size the default one
  // serves: nothing else changes.
  std::setvbuf(file_, nullptr, _IOFBF, kFileBufferBytes);
  return true;
}

bool FileOutput::Write(const void* data, size_t size) {
  if (!file_ || !error_.empty()) return false;
  if (size == 0) return true;
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) {
    Fail("Cannot write the PDF file");
    return false;
  }
  return true;
}

bool FileOutput::Finish() {
  if (!file_) return false;
  errno = 0;
  bool ok = error_.empty();
  if (std::fflush(file_) != 0 && ok) {
    Fail("Cannot write the PDF file");
    ok = false;
  }
  errno = 0;
  if (std::fclose(file_) != 0 && ok) {
    Fail("Cannot close the PDF file");
    ok = false;
  }
  file_ = nullptr;
  finished_ = ok;
  return ok;
}

void FileOutput::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!path_.empty()) std::remove(path_.c_str());
  finished_ = true;
}

bool MemoryOutput::Write(const void* data, size_t size) {
  data_.append(static_cast<const char*>(data), size);
  return true;
}

bool CountingOutput::Write(const void* data, size_t size) {
  if (failed_) return false;
  if (!next_.Write(data, size)) {
    failed_ = true;
    return false;
  }
  count_ += size;
  return true;
}

bool Deflate(const std::string& in, std::string& out, int level) {
  Deflater deflater(level);
  return deflater.Pack(in, out);
}

Deflater::~Deflater() {
  if (!stream_) return;
  z_stream* zs = static_cast<z_stream*>(stream_);
  deflateEnd(zs);
  delete zs;
}

void* Deflater::Ready() {
  z_stream* zs = static_cast<z_stream*>(stream_);
  if (!zs) {
    zs = new z_stream();
    std::memset(zs, 0, sizeof *zs);
    if (deflateInit(zs, level_) != Z_OK) {
      delete zs;
      return nullptr;
    }
    stream_ = zs;
  } else if (deflateReset(zs) != Z_OK) {
    return nullptr;
  }
  return zs;
}

bool Deflater::Pack(const std::string& in, std::string& out) {
  out.clear();
  if (in.size() > 0x7FFFFFFFu) return false;  // beyond what one zlib call takes
  z_stream* zs = static_cast<z_stream*>(Ready());
  if (!zs) return false;
  // One call into a buffer of the bound's size: the whole input at once.
  // The buffer is not filled first: of a large image's bound (its size,
  // megabytes) only what the compressed data takes is ever touched.
  const size_t bound = deflateBound(zs, static_cast<uLong>(in.size()));
  std::unique_ptr<Bytef[]> buffer(new (std::nothrow) Bytef[bound]);
  if (!buffer) return false;
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs->avail_in = static_cast<uInt>(in.size());
  zs->next_out = buffer.get();
  zs->avail_out = static_cast<uInt>(bound);
  if (deflate(zs, Z_FINISH) != Z_STREAM_END) return false;
  out.assign(reinterpret_cast<const char*>(buffer.get()), zs->total_out);
  return true;
}

bool Deflater::PackPieces(size_t size, size_t piece, const std::function<size_t(char*)>& fill, std::string& out) {
  out.clear();
  if (size > 0x7FFFFFFFu || !piece) return false;
  z_stream* zs = static_cast<z_stream*>(Ready());
  if (!zs) return false;
  // zlib holds back what it cannot yet decide on (Z_NO_FLUSH), so the
  // pieces give the bytes the whole input gives at once.
  const size_t bound = deflateBound(zs, static_cast<uLong>(size));
  std::unique_ptr<Bytef[]> buffer(new (std::nothrow) Bytef[bound]);
  std::unique_ptr<char[]> in(new (std::nothrow) char[piece]);
  if (!buffer || !in) return false;
  zs->next_out = buffer.get();
  zs->avail_out = static_cast<uInt>(bound);
  size_t given = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    size_t n = given < size ? fill(in.get()) : 0;
    if (n > piece || n > size - given || (!n && given < size)) return false;
    given += n;
    zs->next_in = reinterpret_cast<Bytef*>(in.get());
    zs->avail_in = static_cast<uInt>(n);
    result = deflate(zs, given == size ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_OK && zs->avail_in) return false;  // the bound is always enough
  }
  if (result != Z_STREAM_END) return false;
  out.assign(reinterpret_cast<const char*>(buffer.get()), zs->total_out);
  return true;
}

uint32_t Adler32(uint32_t adler, const unsigned char* p, size_t n) {
  // Sixteen bytes a step: over a step the second sum grows by sixteen
  // times the first as it was, and by each byte weighted by how many of the
  // step's sums it goes into (16 for the first, 1 for the last); the sums
  // are taken modulo 65521 every kBlock bytes, as zlib takes them (so that
  // nothing overflows), which leaves them the same.
  const uint32_t kBase = 65521;
  const size_t kBlock = 5552 / 16 * 16;
  uint64_t s1 = adler & 0xFFFF, s2 = adler >> 16;
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (n >= 16) {
    const size_t steps = std::min(n, kBlock) / 16;
    __m128i sums = zero, sumsBefore = zero, weighted = zero;
    for (size_t k = 0; k < steps; ++k, p += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      sumsBefore = _mm_add_epi32(sumsBefore, sums);
      sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsHigh));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsLow));
    }
    n -= steps * 16;
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
    const uint64_t stepSums = uint64_t(lanes[0]) + lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sumsBefore);
    const uint64_t before = uint64_t(lanes[0]) + lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weighted);
    const uint64_t weights = uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    s2 = (s2 + 16 * (steps * s1 + before) + weights) % kBase;
    s1 = (s1 + stepSums) % kBase;
  }
  for (; n; --n) {
    s1 += *p++;
    s2 += s1;
  }
  return uint32_t((s2 % kBase) << 16 | (s1 % kBase));
}

namespace {

// Raw deflate blocks of |in| in |*packed|: ended at a byte boundary
// (Z_SYNC_FLUSH, an empty stored block) when more parts follow, else as
// the final block. One zlib state a thread, reset for each part, and one
// buffer, which |*packed| lies in until the thread's next call: it only
// grows, so that what it had is not filled again for every part (a page's
// content passes through it, megabytes a help file).
bool PackBlocks(const std::string& in, bool last, std::string_view* packed) {
  struct RawStream {
    z_stream zs;
    bool ready = false;
    std::string room;
    ~RawStream() {
      if (ready) deflateEnd(&zs);
    }
  };
  static PerThread<RawStream> streams;
  if (in.size() > 0x7FFFFFFFu) return false;
  RawStream* stream = streams.Get();
  if (!stream) return false;
  RawStream& raw = *stream;
  if (!raw.ready) {
    std::memset(&raw.zs, 0, sizeof raw.zs);
    if (deflateInit2(&raw.zs, kDeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    raw.ready = true;
  } else if (deflateReset(&raw.zs) != Z_OK) {
    return false;
  }
  z_stream& zs = raw.zs;
  // The bound covers the final block; a flush adds at most a stored block's
  // header and a few bits more.
  const size_t room = deflateBound(&zs, static_cast<uLong>(in.size())) + 16;
  if (raw.room.size() < room) raw.room.resize(room);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(&raw.room[0]);
  zs.avail_out = static_cast<uInt>(room);
  const int rc = deflate(&zs, last ? Z_FINISH : Z_SYNC_FLUSH);
  if (last ? rc != Z_STREAM_END : (rc != Z_OK || zs.avail_in != 0 || zs.avail_out == 0)) return false;
  *packed = std::string_view(raw.room.data(), zs.total_out);
  return true;
}

}  // namespace

bool PackedParts::Add(const std::string& in) {
  if (in.empty()) return true;
  // Copied from the thread's buffer at its size: the parts are kept while
  // the page waits, and a bound's worth of room each would be as large as
  // what was packed.
  std::string_view packed;
  if (!PackBlocks(in, false, &packed)) return false;
  blocks_.append(packed.data(), packed.size());
  adler_ = Adler32(uint32_t(adler_), reinterpret_cast<const unsigned char*>(in.data()), in.size());
  return true;
}

bool PackedParts::Finish(const std::string& last, std::string& out) {
  out.clear();
  // The header zlib writes for a 32 KB window at this level (RFC 1950).
  const unsigned cmf = 0x78;
  const unsigned flevel = kDeflateLevel < 2 ? 0 : kDeflateLevel < 6 ? 1 : kDeflateLevel == 6 ? 2 : 3;
  unsigned flg = flevel << 6;
  flg += 31 - (cmf * 256 + flg) % 31;
  std::string_view tail;
  if (!PackBlocks(last, true, &tail)) return false;
  const unsigned long adler =
      Adler32(uint32_t(adler_), reinterpret_cast<const unsigned char*>(last.data()), last.size());
  out.reserve(2 + blocks_.size() + tail.size() + 4);
  out += static_cast<char>(cmf);
  out += static_cast<char>(flg);
  out += blocks_;
  out.append(tail.data(), tail.size());
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  std::string().swap(blocks_);
  adler_ = 1;
  return true;
}

bool Inflate(const std::string& in, std::string& out, size_t limit) {
  out.clear();
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buf, sizeof buf - zs.avail_out);
    if (out.size() > limit) {
      rc = Z_MEM_ERROR;
      break;
    }
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

}  // namespace twpdf

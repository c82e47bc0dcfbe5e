/*
 * Decodes LZX frames for LzxDecoder. BitInput pulls 16-bit little-endian words from a byte range
 * of a ByteSource through a 64 KiB buffer and keeps them left-aligned in a 64-bit register. Tree
 * turns code lengths into a canonical Huffman table with a fast lookup and a bit-by-bit fallback.
 * The decoder reads block headers and delta-coded tree lengths, writes literals and matches into a
 * sliding history buffer, and undoes E8 call translation on a copy. Start must come before
 * DecodeFrame, and every malformed input throws ChmError through Damaged.
 */
#include "Lzx.h"

#include <algorithm>
#include <cstring>

namespace chm {

namespace {

constexpr unsigned kLiterals = 256;
constexpr unsigned kLengthElements = 249;
constexpr unsigned kAlignedElements = 8;
constexpr unsigned kPretreeElements = 20;
constexpr unsigned kMaxCodeLength = 16;
constexpr unsigned kMinMatch = 2;
// The length header 7, plus the largest length-tree symbol 248, plus kMinMatch gives 257;
// DecodeFrame keeps this much room past a frame.
constexpr unsigned kMaxMatch = 7 + kLengthElements - 1 + kMinMatch;  // 257
constexpr unsigned kMaxSlots = 50;
constexpr unsigned kMaxPaddingWords = 8;  // zero words fed past the end before giving up

enum BlockType { kVerbatim = 1, kAligned = 2, kUncompressed = 3 };

[[noreturn]] void Damaged(const char* what) {
  throw ChmError(std::string("LZX data damaged (") + what + ")");
}

// Extra bits and base of each position slot: slots 0-3 carry no extra bits,
// then two slots per extra-bit count, capped at 17.
struct SlotTables {
  uint8_t extra[kMaxSlots];
  uint32_t base[kMaxSlots];
  SlotTables() {
    uint32_t base_ = 0;
    for (unsigned i = 0; i < kMaxSlots; ++i) {
      // Slot 4 gets (4-2)/2 = 1 extra bit and slot 6 gets 2; the cap of 17 is reached at slot 36.
      // Bases add up 1 << extra, giving 0, 1, 2, 3, 4, 6, 8, 12, 16 and so on.
      extra[i] = static_cast<uint8_t>(i < 4 ? 0 : std::min(17u, (i - 2) / 2));
      base[i] = base_;
      base_ += 1u << extra[i];
    }
  }
};

const SlotTables& Slots() {
  // A function-local static is built once, and C++ makes its first initialization thread-safe.
  static const SlotTables tables;
  return tables;
}

}  // namespace

// --- Bit input ---------------------------------------------------------------

class LzxDecoder::BitInput {
 public:
  // An empty buffer makes the first fetch Fill from `begin`.
  void Start(ByteSource& source, uint64_t begin, uint64_t end) {
    source_ = &source;
    at_ = begin;
    end_ = end;
    bufferStart_ = 0;
    bufferLength_ = 0;
    bits_ = 0;
    count_ = 0;
    padding_ = 0;
  }

  // Makes at least n (<= 32) bits available.
  void Ensure(int n) {
    while (count_ < n) {
      // The new word goes just below the count_ bits already held. When count_ is 0 it fills bits
      // 63..48, and since count_ is under 32 here it always fits.
      bits_ |= static_cast<uint64_t>(NextWord()) << (48 - count_);
      count_ += 16;
    }
  }
  uint32_t Peek(int n) const { return static_cast<uint32_t>(bits_ >> (64 - n)); }
  void Skip(int n) {
    bits_ <<= n;
    count_ -= n;
  }
  uint32_t Read(int n) {
    // Peek would shift by 64 for n 0, which C++ leaves undefined, so 0 returns early.
    if (n == 0) return 0;
    Ensure(n);
    uint32_t v = Peek(n);
    Skip(n);
    return v;
  }

  // End of a frame: drop the bits up to the next 16-bit boundary.
  void AlignFrame() { Skip(count_ & 15); }

  // Start of an uncompressed block: 1 to 16 bits of padding, then bytes.
  void EnterBytes() {
    // count_ & 15 is what remains of the partly used word. When that is 0, the padding is a whole
    // word, fetched here and dropped.
    int drop = count_ & 15;
    if (drop == 0) {
      Ensure(16);
      drop = 16;
    }
    Skip(drop);
    // Give back the whole words fetched ahead.
    at_ -= static_cast<uint64_t>(count_ / 8);
    // count_ is now a multiple of 16, and those words already advanced at_, so at_ steps back
    // count_/8 bytes before the byte reads start.
    bits_ = 0;
    count_ = 0;
    // at_ can lie past end_ because NextWord advances over the zero padding.
    if (at_ > end_) Damaged("compressed data ends early");
  }

  void ReadBytes(uint8_t* out, size_t n) {
    // This is written as n > end_ - at_ so that at_ + n cannot overflow.
    if (at_ > end_ || n > end_ - at_) Damaged("compressed data ends early");
    while (n) {
      if (at_ < bufferStart_ || at_ >= bufferStart_ + bufferLength_) Fill(at_);
      size_t take = std::min<uint64_t>(n, bufferStart_ + bufferLength_ - at_);
      std::memcpy(out, &buffer_[at_ - bufferStart_], take);
      out += take;
      at_ += take;
      n -= take;
    }
  }

  void SkipByte() {
    if (at_ >= end_) Damaged("compressed data ends early");
    ++at_;
  }

  // Throws when more bits were taken than the range holds.
  void CheckOverrun() const {
    // Each padding word moves at_ 2 bytes past end_. Bits still held in count_ are not yet taken:
    // at_ = end_+2 with count_ 16 passes, but count_ 10 means 6 padding bits were used.
    if (at_ > end_ && (at_ - end_) * 8 > static_cast<uint64_t>(count_)) Damaged("compressed data ends early");
  }

 private:
  uint16_t NextWord() {
    if (at_ + 2 <= end_) {
      if (at_ < bufferStart_ || at_ + 2 > bufferStart_ + bufferLength_) Fill(at_);
      const uint8_t* p = &buffer_[at_ - bufferStart_];
      at_ += 2;
      return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    // Past the end: zeros, so that look-ahead near the end works; taking
    // them is caught by CheckOverrun, running on forever by this limit.
    if (++padding_ > kMaxPaddingWords) Damaged("compressed data ends early");
    uint16_t w = 0;
    // A lone final byte becomes the low byte of a word whose high byte is zero.
    if (at_ < end_) {
      uint8_t last = 0;
      source_->Read(at_, &last, 1);
      w = last;
    }
    at_ += 2;
    return w;
  }

  void Fill(uint64_t at) {
    bufferStart_ = at;
    // Fill is only reached with at < end_, so the length is between 1 and 64 KiB.
    bufferLength_ = static_cast<size_t>(std::min<uint64_t>(sizeof buffer_, end_ - at));
    source_->Read(at, buffer_, bufferLength_);
  }

  ByteSource* source_ = nullptr;
  uint64_t at_ = 0, end_ = 0;  // next byte to fetch; end of the range
  uint64_t bufferStart_ = 0;
  size_t bufferLength_ = 0;
  uint64_t bits_ = 0;  // left-aligned
  int count_ = 0;
  unsigned padding_ = 0;
  uint8_t buffer_[1 << 16];
};

// --- Canonical Huffman trees ---------------------------------------------------

struct LzxDecoder::Tree {
  Tree(unsigned elements, unsigned fastBits)
      : elements(elements),
        fastBits(fastBits),
        lengths(elements, 0),
        fast(size_t(1) << fastBits, 0),
        sorted(elements, 0) {}

  // Builds the decoding tables from `lengths`. An incomplete code is
  // accepted (its unused codes fail when met), an over-subscribed one not.
  void Build() {
    std::fill(std::begin(count), std::end(count), 0);
    // Lengths are 0..16 (pretree deltas are taken mod 17), so they index count[] safely.
    for (unsigned s = 0; s < elements; ++s) ++count[lengths[s]];
    count[0] = 0;
    // left counts unused codes at each length, doubling per length. For example, three codes of
    // length 1 give 2-3 = -1, which is refused.
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
      left = (left << 1) - count[len];
      if (left < 0) Damaged("over-subscribed Huffman code");
    }
    uint16_t offset[kMaxCodeLength + 2] = {};
    // offset[len] is where symbols of that length begin in sorted; within a length, symbols keep
    // ascending order.
    for (unsigned len = 1; len <= kMaxCodeLength; ++len)
      offset[len + 1] = static_cast<uint16_t>(offset[len] + count[len]);
    for (unsigned s = 0; s < elements; ++s)
      if (lengths[s]) sorted[offset[lengths[s]]++] = static_cast<uint16_t>(s);

    std::fill(fast.begin(), fast.end(), 0);
    uint32_t code = 0;
    unsigned index = 0;
    for (unsigned len = 1; len <= fastBits; ++len) {
      for (unsigned i = 0; i < count[len]; ++i, ++code, ++index) {
        // Canonical codes are handed out in order, and each one of length len fills
        // 2^(fastBits-len) slots. With fastBits 8, the length-3 code 101 fills slots 160..191.
        uint32_t first = code << (fastBits - len);
        uint32_t last = (code + 1) << (fastBits - len);
        // A length of 1 to 16 keeps every real entry nonzero, and a symbol up to 655 shifted by 5
        // still fits 16 bits.
        uint16_t entry = static_cast<uint16_t>((sorted[index] << 5) | len);
        std::fill(fast.begin() + first, fast.begin() + last, entry);
      }
      code <<= 1;
    }
  }

  unsigned Decode(BitInput& in) const {
    in.Ensure(16);
    uint32_t peek = in.Peek(16);
    uint16_t entry = fast[peek >> (16 - fastBits)];
    if (entry) {
      in.Skip(entry & 31);
      return entry >> 5;
    }
    // Longer codes: walk the canonical code one bit at a time.
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
      code |= (peek >> (16 - len)) & 1;
      int n = count[len];
      if (code - first < n) {
        in.Skip(static_cast<int>(len));
        return sorted[index + code - first];
      }
      index += n;
      first = (first + n) << 1;
      code <<= 1;
    }
    // This is reached by an unused code of an incomplete tree.
    Damaged("invalid Huffman code");
  }

  unsigned elements;
  unsigned fastBits;
  std::vector<uint8_t> lengths;  // kept between blocks: new lengths are deltas
  std::vector<uint16_t> fast;    // (symbol << 5) | length, 0 for longer codes
  std::vector<uint16_t> sorted;  // symbols in canonical order
  uint16_t count[kMaxCodeLength + 1] = {};
};

// --- Decoder -------------------------------------------------------------------

LzxDecoder::LzxDecoder(unsigned windowBits) : windowBits_(windowBits) {
  if (windowBits < 15 || windowBits > 21) throw ChmError("unsupported LZX window size");
  windowSize_ = size_t(1) << windowBits;
  // Windows 15 to 19 give 30 to 38 slots; 20 gives 42 and 21 gives 50.
  positionSlots_ = windowBits == 21 ? 50 : windowBits == 20 ? 42 : windowBits * 2;
  // Each slot brings 8 length headers, so window 16 gives 256 + 32*8 = 512 symbols.
  mainElements_ = kLiterals + positionSlots_ * 8;
  in_ = std::make_unique<BitInput>();
  pretree_ = std::make_unique<Tree>(kPretreeElements, 8);
  mainTree_ = std::make_unique<Tree>(mainElements_, 11);
  lengthTree_ = std::make_unique<Tree>(kLengthElements, 10);
  alignedTree_ = std::make_unique<Tree>(kAlignedElements, 7);
  // The 1024 spare bytes cover kMaxMatch past a frame; the two windows leave room to slide.
  history_.resize(2 * windowSize_ + kFrameSize + 1024);
}

LzxDecoder::~LzxDecoder() = default;

void LzxDecoder::Start(ByteSource& source, uint64_t begin, uint64_t end) {
  if (begin > end || end > source.Size()) throw ChmError("LZX data lies past the end of the file");
  in_->Start(source, begin, end);
  ResetState();
  pos_ = 0;
  frameStart_ = 0;
  started_ = true;
}

void LzxDecoder::ResetState() {
  r0_ = r1_ = r2_ = 1;
  // Main and length lengths are zeroed because later blocks send them as deltas; the pretree and
  // aligned lengths are always read whole.
  std::fill(mainTree_->lengths.begin(), mainTree_->lengths.end(), 0);
  std::fill(lengthTree_->lengths.begin(), lengthTree_->lengths.end(), 0);
  blockType_ = 0;
  blockLength_ = 0;
  blockRemaining_ = 0;
  headerRead_ = false;
  intelStarted_ = false;
  intelFileSize_ = 0;
  sinceReset_ = 0;
  framesSinceReset_ = 0;
}

const uint8_t* LzxDecoder::DecodeFrame(size_t size) {
  if (!started_) throw ChmError("LZX decoder used before start");
  if (size == 0 || size > kFrameSize) throw ChmError("bad LZX frame size");

  // Slide the history back when the frame might not fit behind it.
  if (pos_ + kFrameSize + kMaxMatch > history_.size()) {
    // Matches reach at most windowSize_ behind pos_ >= frameStart_, so older bytes can go. With a
    // 32 KiB window and frameStart_ 98304, the shift is 65536.
    size_t shift = frameStart_ > windowSize_ ? frameStart_ - windowSize_ : 0;
    std::memmove(history_.data(), history_.data() + shift, pos_ - shift);
    pos_ -= shift;
    frameStart_ -= shift;
  }

  if (!headerRead_) {
    headerRead_ = true;
    // A set bit means a 32-bit file size follows, high half first, taken as signed.
    if (in_->Read(1)) {
      uint32_t high = in_->Read(16);
      uint32_t low = in_->Read(16);
      intelFileSize_ = static_cast<int32_t>((high << 16) | low);
    }
  }

  size_t target = frameStart_ + size;
  // A frame can span several blocks, so headers are read whenever a block runs out.
  while (pos_ < target) {
    if (blockRemaining_ == 0) ReadBlockHeader();
    if (blockType_ == kUncompressed)
      CopyUncompressed(target);
    else
      DecodeCompressed(target);
  }
  in_->AlignFrame();
  in_->CheckOverrun();

  uint8_t* out = &history_[frameStart_];
  frameStart_ = target;
  // The copy keeps history_ untranslated, because later matches refer to the bytes as the
  // compressor saw them.
  if (intelStarted_ && intelFileSize_ != 0 && framesSinceReset_ < 32768 && size > 10) {
    e8Buffer_.assign(out, out + size);
    out = e8Buffer_.data();
    TranslateE8(out, size);
  }
  ++framesSinceReset_;
  return out;
}

void LzxDecoder::ReadBlockHeader() {
  // The SkipByte pads an odd uncompressed block, which is checked before the next header.
  if (blockType_ == kUncompressed && (blockLength_ & 1))
    in_->SkipByte();  // an odd uncompressed block is padded to a word

  blockType_ = static_cast<int>(in_->Read(3));
  blockLength_ = in_->Read(24);
  blockRemaining_ = blockLength_;

  switch (blockType_) {
    case kAligned:
      for (unsigned i = 0; i < kAlignedElements; ++i)
        alignedTree_->lengths[i] = static_cast<uint8_t>(in_->Read(3));
      alignedTree_->Build();
      [[fallthrough]];
    case kVerbatim:
      // The literals and the slot symbols are delta-coded separately, each with a freshly read
      // pretree.
      ReadLengths(*mainTree_, 0, kLiterals);
      ReadLengths(*mainTree_, kLiterals, mainElements_);
      mainTree_->Build();
      // A length for byte 0xE8 marks the stream as using call translation.
      if (mainTree_->lengths[0xE8]) intelStarted_ = true;
      ReadLengths(*lengthTree_, 0, kLengthElements);
      lengthTree_->Build();
      break;
    case kUncompressed: {
      intelStarted_ = true;
      in_->EnterBytes();
      uint8_t r[12];
      // After the padding, the three repeated offsets follow as little-endian 32-bit values.
      in_->ReadBytes(r, sizeof r);
      auto le32 = [](const uint8_t* p) {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      };
      r0_ = le32(r);
      r1_ = le32(r + 4);
      r2_ = le32(r + 8);
      break;
    }
    default:
      Damaged("unknown block type");
  }
}

void LzxDecoder::ReadLengths(Tree& tree, unsigned first, unsigned last) {
  for (unsigned i = 0; i < kPretreeElements; ++i) pretree_->lengths[i] = static_cast<uint8_t>(in_->Read(4));
  pretree_->Build();

  uint8_t* len = tree.lengths.data();
  for (unsigned x = first; x < last;) {
    unsigned z = pretree_->Decode(*in_);
    unsigned run;
    uint8_t value;
    // Symbol 17 gives 4-19 zeros and 18 gives 20-51 zeros. Symbol 19 gives 4 or 5 copies of one
    // delta. Any other z sets (old - z) mod 17; old 3 with z 5 gives 15.
    if (z == 17) {
      run = in_->Read(4) + 4;
      value = 0;
    } else if (z == 18) {
      run = in_->Read(5) + 20;
      value = 0;
    } else if (z == 19) {
      run = in_->Read(1) + 4;
      z = pretree_->Decode(*in_);
      if (z > 16) Damaged("bad tree length code");
      // The delta applies to the old length at x, and the result fills the whole run.
      value = static_cast<uint8_t>((len[x] + 17 - z) % 17);
    } else {
      len[x] = static_cast<uint8_t>((len[x] + 17 - z) % 17);
      ++x;
      continue;
    }
    if (run > last - x) Damaged("tree lengths run past the end of the tree");
    std::memset(len + x, value, run);
    x += run;
  }
}

void LzxDecoder::DecodeCompressed(size_t target) {
  const SlotTables& tables = Slots();
  const bool aligned = blockType_ == kAligned;
  uint8_t* h = history_.data();
  while (pos_ < target && blockRemaining_ > 0) {
    unsigned symbol = mainTree_->Decode(*in_);
    if (symbol < kLiterals) {
      h[pos_++] = static_cast<uint8_t>(symbol);
      ++sinceReset_;
      --blockRemaining_;
      continue;
    }
    symbol -= kLiterals;
    // The low 3 bits are the length header and the rest is the slot. For example, symbol 256+8*5+3
    // has slot 5 and length 3+2 = 5.
    unsigned length = symbol & 7;
    unsigned slot = symbol >> 3;
    if (length == 7) length += lengthTree_->Decode(*in_);
    length += kMinMatch;

    uint32_t offset;
    // Slots 0-2 reuse r0, r1 or r2; taking r1 or r2 swaps it with r0.
    if (slot == 0) {
      offset = r0_;
    } else if (slot == 1) {
      offset = r1_;
      r1_ = r0_;
      r0_ = offset;
    } else if (slot == 2) {
      offset = r2_;
      r2_ = r0_;
      r0_ = offset;
    } else {
      unsigned extra = tables.extra[slot];
      // Slots 0-2 are repeats, so 2 is subtracted. Slot 3 means offset 1, and slot 4 with its one
      // extra bit means 2 or 3.
      offset = tables.base[slot] - 2;
      // In aligned blocks, the low 3 bits come from the aligned tree and only extra-3 bits are
      // read verbatim.
      if (aligned && extra >= 3) {
        offset += in_->Read(static_cast<int>(extra - 3)) << 3;
        offset += alignedTree_->Decode(*in_);
      } else {
        offset += in_->Read(static_cast<int>(extra));
      }
      r2_ = r1_;
      r1_ = r0_;
      r0_ = offset;
    }

    if (length > blockRemaining_) Damaged("match runs past the end of its block");
    if (offset == 0 || offset > sinceReset_ || offset > windowSize_)
      Damaged("match reaches outside the window");
    uint8_t* dst = h + pos_;
    const uint8_t* src = dst - offset;
    // An overlapping source must be copied byte by byte to repeat the pattern. Offset 1 with
    // length 5 writes one byte five times.
    if (offset >= length) {
      std::memcpy(dst, src, length);
    } else {
      for (unsigned i = 0; i < length; ++i) dst[i] = src[i];
    }
    pos_ += length;
    sinceReset_ += length;
    blockRemaining_ -= length;
  }
}

void LzxDecoder::CopyUncompressed(size_t target) {
  // The copy stops at whichever comes first, the block's end or the frame's end.
  size_t n = std::min<size_t>(blockRemaining_, target - pos_);
  in_->ReadBytes(history_.data() + pos_, n);
  pos_ += n;
  sinceReset_ += n;
  blockRemaining_ -= static_cast<uint32_t>(n);
}

// Undoes the x86 call translation: the 32-bit operand after each E8 byte was
// turned from relative into absolute by the compressor.
void LzxDecoder::TranslateE8(uint8_t* data, size_t size) {
  const int64_t fileSize = intelFileSize_;
  int64_t frameOffset = static_cast<int64_t>(framesSinceReset_ * kFrameSize);
  // The last 10 bytes of a frame are never translated.
  for (size_t i = 0; i + 10 < size;) {
    if (data[i] != 0xE8) {
      ++i;
      continue;
    }
    uint8_t* p = data + i + 1;
    int64_t absolute = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                            uint32_t(p[3]) << 24);
    int64_t current = frameOffset + static_cast<int64_t>(i);
    // A positive absolute value becomes absolute - current, so current 100 with 150 gives 50. A
    // negative one in range becomes absolute + fileSize.
    if (absolute >= -current && absolute < fileSize) {
      int64_t relative = absolute >= 0 ? absolute - current : absolute + fileSize;
      uint32_t v = static_cast<uint32_t>(relative);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      p[2] = static_cast<uint8_t>(v >> 16);
      p[3] = static_cast<uint8_t>(v >> 24);
    }
    i += 5;
  }
}

}  // namespace chm

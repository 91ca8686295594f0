/*
 * Turns a buffer of RGBA bytes into a complete PNG in memory, then writes it out in one go. The
 * pixels pass through filterRows, which replaces bytes with small differences from their
 * neighbours, and then through deflate, which sends literals and matches to a BitWriter. The chunk
 * helper frames each result with its length and checksum. Whole numbers go out high byte first
 * through put32, while compressed data is packed from the low bit up, so the two paths must not be
 * mixed.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

namespace sprite_gen {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// Bit-by-bit reflected CRC-32. The term 0u - (c & 1u) is all ones when the low bit is set and zero
// otherwise, so it applies the polynomial without a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= data[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// The length counts the body alone, but the checksum covers the four type letters as well, hence
// the joined buffer.
void chunk(Bytes& png, const char* type, const Bytes& body) {
  put32(png, static_cast<std::uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()));
}

// Deflate writes its fields least significant bit first, but Huffman codes most significant
// bit first; `code` flips a code before it goes in.
class BitWriter {
 public:
  explicit BitWriter(Bytes& out) : out_(out) {}
  // Between calls fill_ stays in 0 to 7, because a full byte is flushed at once.
  void bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      acc_ |= ((value >> i) & 1u) << fill_;
      if (++fill_ == 8) flushByte();
    }
  }
  void code(std::uint32_t value, int count) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= ((value >> i) & 1u) << (count - 1 - i);
    bits(reversed, count);
  }
  // Pads the last partial byte with zero bits. The checksum trailer starts on a byte boundary, so
  // this must run before it is appended.
  void finish() {
    if (fill_ > 0) flushByte();
  }

 private:
  void flushByte() {
    out_.push_back(static_cast<std::uint8_t>(acc_));
    acc_ = 0;
    fill_ = 0;
  }
  Bytes& out_;
  std::uint32_t acc_ = 0;
  int fill_ = 0;
};

// Entry i is the shortest length for symbol 257 + i, and the extra bits below select a length
// within that step. Length 258 has its own symbol with no extra bits.
constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                        33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The fixed code gives symbol 0 the 8-bit code 0x30, 144 the 9-bit 0x190, 256 seven zero bits and
// 280 the 8-bit 0xC0.
void literalOrLength(BitWriter& w, int symbol) {
  if (symbol < 144)
    w.code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    w.code(symbol - 256, 7);
  else
    w.code(0xC0 + symbol - 280, 8);
}

// Finds the last base not above the value and sends the remainder as extra bits. Length 20 falls
// under base 19 at index 12, so it becomes symbol 269 plus the value 1 in two bits. Length must be
// 3 to 258 and distance 1 to 32768.
void match(BitWriter& w, int length, int distance) {
  int li = static_cast<int>(std::upper_bound(kLengthBase.begin(), kLengthBase.end(), length) - kLengthBase.begin()) - 1;
  literalOrLength(w, 257 + li);
  w.bits(static_cast<std::uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
  int di = static_cast<int>(std::upper_bound(kDistBase.begin(), kDistBase.end(), distance) - kDistBase.begin()) - 1;
  w.code(static_cast<std::uint32_t>(di), 5);
  w.bits(static_cast<std::uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

// One fixed-Huffman block holding the whole stream, with greedy matches from hash chains.
Bytes deflate(const Bytes& raw) {
  constexpr int kWindow = 32768, kMaxChain = 96, kMinMatch = 3, kMaxMatch = 258;
  constexpr int kHashSize = 1 << 15;
  Bytes out{0x78, 0x01};
  BitWriter w(out);
  w.bits(1, 1);  // the last block
  w.bits(1, 2);  // fixed codes
  // head holds the newest position for each hash and prev links to the one before it; -1 ends a
  // chain.
  std::vector<int> head(kHashSize, -1), prev(kWindow, -1);
  const int n = static_cast<int>(raw.size());
  auto hashAt = [&](int i) { return ((raw[i] << 10) ^ (raw[i + 1] << 5) ^ raw[i + 2]) & (kHashSize - 1); };
  auto insert = [&](int i) {
    // The hash reads three bytes, so the last two positions never enter a chain.
    if (i + 2 >= n) return;
    int h = hashAt(i);
    prev[i % kWindow] = head[h];
    head[h] = i;
  };
  int i = 0;
  while (i < n) {
    int bestLen = 0, bestDist = 0;
    if (i + kMinMatch <= n) {
      int candidate = head[hashAt(i)];
      for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain; ++chain) {
        // A match may run past i into the bytes it is producing, since a decoder copies one byte
        // at a time. That lets a flat run be coded as one short-distance match.
        const int limit = std::min(kMaxMatch, n - i);
        int len = 0;
        while (len < limit && raw[candidate + len] == raw[i + len]) ++len;
        // Chains run from newest to oldest, so a strict comparison keeps the nearest of equally
        // long matches.
        if (len > bestLen) {
          bestLen = len;
          bestDist = i - candidate;
          if (len == limit) break;
        }
        const int next = prev[candidate % kWindow];
        if (next >= candidate) break;  // the slot was reused by a newer position
        candidate = next;
      }
    }
    if (bestLen >= kMinMatch) {
      match(w, bestLen, bestDist);
      // Positions inside the match are indexed too, so later matches can start in the middle of
      // it.
      for (int k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      literalOrLength(w, raw[i]);
      insert(i);
      ++i;
    }
  }
  // Symbol 256 ends the block and is needed even when the input is empty.
  literalOrLength(w, 256);
  w.finish();
  // Adler-32 is taken over the uncompressed bytes, not over the output.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(out, (b << 16) | a);
  return out;
}

// Picks the neighbour closest to a + b - c. Ties go to a, then b, then c, and a decoder must use
// the same order. With 10, 20 and 10 the estimate is 20, so b wins.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Each row takes the filter (none, sub, up, Paeth) whose output is smallest in absolute sum.
Bytes filterRows(int width, int height, const Bytes& rgba) {
  const int stride = width * 4;
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(height) * (stride + 1));
  Bytes candidate(stride);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = &rgba[static_cast<std::size_t>(y) * stride];
    const std::uint8_t* up = y > 0 ? row - stride : nullptr;
    int bestType = 0;
    long bestScore = -1;
    Bytes best;
    for (int type : {0, 1, 2, 4}) {
      long score = 0;
      for (int x = 0; x < stride; ++x) {
        // Neighbours outside the picture count as zero. Predictions use the original bytes, which
        // a decoder has already restored by this point.
        const int a = x >= 4 ? row[x - 4] : 0, b = up ? up[x] : 0, c = (up && x >= 4) ? up[x - 4] : 0;
        const int predictor = type == 0 ? 0 : type == 1 ? a : type == 2 ? b : paeth(a, b, c);
        const auto v = static_cast<std::uint8_t>(row[x] - predictor);
        candidate[x] = v;
        // Scores the byte as a signed difference: 10 predicted as 11 wraps to 255 and costs 1.
        score += v < 128 ? v : 256 - v;
      }
      // On a tie the earlier filter in the list stays.
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        best = candidate;
      }
    }
    raw.push_back(static_cast<std::uint8_t>(bestType));
    raw.insert(raw.end(), best.begin(), best.end());
  }
  return raw;
}

}  // namespace

bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", deflate(filterRows(width, height, rgba)));
  chunk(out, "IEND", {});
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

}  // namespace sprite_gen

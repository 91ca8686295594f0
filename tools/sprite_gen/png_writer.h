#pragma once
// A PNG writer with no outside library: adaptive row filters and a small deflate of our own
// (fixed Huffman codes, LZ77 over a 32 KB window), so flat-coloured art stays small in the
// repository. The same pixels always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace sprite_gen {

// `rgba` holds width * height * 4 bytes, rows top to bottom. False if the file won't open.
bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace sprite_gen

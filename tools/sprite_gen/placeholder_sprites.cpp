// Writes the placeholder toggle sprites of the options pages under assets/OmbrelAssets/UI/:
// a sounds button and a music button, each in a raised (on) and a pressed (off) look, 64 x 64
// RGBA. Stand-ins until the real buttons are drawn; the pressed look is darker and crossed
// out, so a muted switch reads at a glance.
//
// Not part of the CMake build. Build and run it by hand from the repository root:
//   g++ -std=c++20 -O2 -o /tmp/placeholder_sprites tools/sprite_gen/placeholder_sprites.cpp
//   /tmp/placeholder_sprites            (or pass another output folder)
// The pixels go into "stored" (uncompressed) deflate blocks, so no zlib is needed; the files
// are the same on every run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 64;
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= data[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void chunk(Bytes& png, const char* type, const Bytes& body) {
  put32(png, static_cast<std::uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks (at most 65535 bytes each) with its Adler-32 trailer.
Bytes zlibStored(const Bytes& raw) {
  Bytes z{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n));
    z.push_back(static_cast<std::uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  return z;
}

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A rounded square in `base`, with a light glyph (a speaker cone or a note) and, when
// pressed, a darker face and a red diagonal across it.
Rgba pixel(int x, int y, Rgba base, bool music, bool pressed) {
  const int dx = x < 8 ? 8 - x : (x > 55 ? x - 55 : 0);
  const int dy = y < 8 ? 8 - y : (y > 55 ? y - 55 : 0);
  if (dx * dx + dy * dy > 64) return {0, 0, 0, 0};
  if (pressed && (x - y <= 3 && y - x <= 3) && x > 10 && x < 54) return {200, 40, 40, 255};
  bool glyph;
  if (music)  // a note: a stem and a round head
    glyph = (x >= 34 && x <= 37 && y >= 16 && y <= 44) || ((x - 30) * (x - 30) + (y - 45) * (y - 45) <= 36);
  else  // a speaker: a box and a cone widening to the right
    glyph = (x >= 18 && x <= 25 && y >= 26 && y <= 38) || (x >= 26 && x <= 40 && y >= 32 - (x - 26) && y <= 32 + (x - 26));
  if (glyph) return pressed ? Rgba{150, 150, 150, 255} : Rgba{245, 245, 245, 255};
  const int k = pressed ? 2 : 1;
  return {static_cast<std::uint8_t>(base.r / k), static_cast<std::uint8_t>(base.g / k), static_cast<std::uint8_t>(base.b / k), 255};
}

Bytes png(Rgba base, bool music, bool pressed) {
  Bytes raw;
  for (int y = 0; y < kSize; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < kSize; ++x) {
      Rgba p = pixel(x, y, base, music, pressed);
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  put32(ihdr, kSize);
  put32(ihdr, kSize);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter set, no interlace
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", zlibStored(raw));
  chunk(out, "IEND", {});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/OmbrelAssets/UI";
  std::filesystem::create_directories(dir);
  struct Out {
    const char* name;
    bool music, pressed;
  };
  const Rgba sounds{60, 140, 220, 255}, music{150, 90, 210, 255};
  for (const Out& o : {Out{"Sounds_button", false, false}, Out{"Sounds_button_pressed", false, true},
                       Out{"Music_button", true, false}, Out{"Music_button_pressed", true, true}}) {
    const Bytes bytes = png(o.music ? music : sounds, o.music, o.pressed);
    std::ofstream f(dir / (std::string(o.name) + ".png"), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      std::fprintf(stderr, "could not write %s\n", o.name);
      return 1;
    }
  }
  return 0;
}

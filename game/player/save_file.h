#pragma once
// The save file's bytes: one SaveData as a binary record stream (serialization header,
// library record, class-with-members-and-types record, message end), integers little-endian,
// strings with a one-byte length. Every member is a fixed-size primitive, so a file is
// always exactly SaveFile::kSize bytes.
//
// The reader accepts that one sequence and nothing else. It binds the seven values by member
// name, so the members may come in another order as long as every other byte is as written.
// Pure functions: no file access, no logging; UserData does both.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/player/save_data.h"

class SaveFile {
 public:
  static constexpr std::size_t kSize = 233;

  static std::string write(const SaveData& data);

  struct ReadResult {
    std::optional<SaveData> data;  // empty when the bytes were refused
    std::string reason;            // why, in one line (printable ASCII only)
  };
  static ReadResult read(std::string_view bytes);
};

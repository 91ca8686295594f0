/*
 * Converts SaveData to and from a byte stream: header, library record, class record with member
 * names, types and values, end marker. write() and read() both work from kMembers, so a member is
 * described in one place. Reading goes through a Reader whose checks return false on a mismatch,
 * and the && chain in SaveFile::read then stops and hands back the stored reason. A file is
 * accepted only as a whole, down to its last byte.
 */
#include "game/player/save_file.h"

#include <array>
#include <cstdint>

namespace {

// Record kinds and primitive type codes of the stream.
constexpr std::uint8_t kSerializationHeader = 0;
constexpr std::uint8_t kClassWithMembersAndTypes = 5;
constexpr std::uint8_t kMessageEnd = 11;
constexpr std::uint8_t kBinaryLibrary = 12;
constexpr std::uint8_t kPrimitiveKind = 0;
constexpr std::uint8_t kBooleanType = 1;
constexpr std::uint8_t kInt32Type = 8;

// Appears twice in the stream, as the header's root and as the class record's object id.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kNoHeaders = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
// Given by the library record and repeated after the class's type codes, which ties the class to
// its library.
constexpr std::int32_t kLibraryId = 2;
constexpr std::string_view kClassName = "SaveData";
// The serializer names the library the class lives in, in full; a reader of the original
// game's files insists on it, so we write it the same way.
constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// One row of the file's member list. type decides which member pointer write() and readValues()
// follow, so it must match the pointer that is set.
struct Member {
  std::string_view name;
  std::uint8_t type;               // kInt32Type or kBooleanType
  int SaveData::*number = nullptr;  // set for kInt32Type
  bool SaveData::*flag = nullptr;   // set for kBooleanType
};

// Declaration order of SaveData, which is the order the writer uses.
constexpr std::array<Member, 7> kMembers{{
    {"gems", kInt32Type, &SaveData::gems, nullptr},
    {"teleports", kInt32Type, &SaveData::teleports, nullptr},
    {"manaGens", kInt32Type, &SaveData::manaGens, nullptr},
    {"dungeon1progress", kInt32Type, &SaveData::dungeon1progress, nullptr},
    {"isUsableFire", kBooleanType, nullptr, &SaveData::isUsableFire},
    {"isUsableIce", kBooleanType, nullptr, &SaveData::isUsableIce},
    {"isUsableLightning", kBooleanType, nullptr, &SaveData::isUsableLightning},
}};

// Gives a pointer into kMembers itself, so two results can be compared by address to spot a
// repeated member, or null for an unknown name.
const Member* memberNamed(std::string_view name) {
  for (const Member& m : kMembers)
    if (m.name == name) return &m;
  return nullptr;
}

const char* typeName(std::uint8_t type) { return type == kBooleanType ? "boolean" : "32-bit integer"; }

// --- Writing ------------------------------------------------------------------------------

class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first: 258 is written as 02 01 00 00. The unsigned copy makes negative values
    // plain bit patterns, so -1 becomes FF FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(u >> shift));
  }
  // Every string here is shorter than 128 bytes, so its length is one byte.
  void str(std::string_view s) {
    // The longest is kLibraryName with 70 bytes. Reader::str refuses a length byte of 128 or more,
    // so a longer string would need changes on both sides.
    u8(static_cast<std::uint8_t>(s.size()));
    out_.append(s);
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// --- Reading ------------------------------------------------------------------------------

// Bytes of a damaged file go into a log line: keep it printable and on one line.
std::string printable(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    // The backslash is escaped as well, so every \x in the output stands for a byte; a line feed,
    // 0x0A, becomes \x0A.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

// A bounds-checked walk over the bytes that remembers the first reason to refuse them.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ == bytes_.size(); }
  const std::string& reason() const { return reason_; }

  // Keeps only the first reason, and returns false so that a check can report and give up in a
  // single return statement.
  bool fail(std::string why) {
    if (reason_.empty()) reason_ = std::move(why);
    return false;
  }
  // The usual damage is a cut or padded file; say so in its own words.
  bool wrongSize() {
    return fail(std::to_string(SaveFile::kSize) + " bytes expected, " + std::to_string(bytes_.size()) + " found");
  }

  bool u8(std::uint8_t& v, std::string_view what) {
    if (!need(1, what)) return false;
    v = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
  }
  bool i32(std::int32_t& v, std::string_view what) {
    if (!need(4, what)) return false;
    std::uint32_t u = 0;
    // Mirrors Writer::i32: 02 01 00 00 is put together as 2 + (1 << 8) = 258.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[pos_++])) << (8 * i);
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool str(std::string& v, std::string_view what) {
    const std::size_t at = pos_;
    std::uint8_t length = 0;
    if (!u8(length, what)) return false;
    // A longer length takes more than one byte; no string of this file is that long.
    if (length & 0x80) return fail(std::string(what) + " at byte " + std::to_string(at) + " is longer than 127 bytes");
    // The length comes from the file, so it is checked against what is left before any byte is
    // taken.
    if (!need(length, what)) return false;
    v.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
  }

  bool expectByte(std::uint8_t want, std::string_view what) {
    const std::size_t at = pos_;
    std::uint8_t got = 0;
    if (!u8(got, what)) return false;
    if (got != want) return mismatch(what, got, want, at);
    return true;
  }
  bool expectInt(std::int32_t want, std::string_view what) {
    const std::size_t at = pos_;
    std::int32_t got = 0;
    if (!i32(got, what)) return false;
    if (got != want) return mismatch(what, got, want, at);
    return true;
  }
  bool expectString(std::string_view want, std::string_view what) {
    std::string got;
    if (!str(got, what)) return false;
    if (got != want) return fail(std::string(what) + " is '" + printable(got) + "', not '" + std::string(want) + "'");
    return true;
  }

 private:
  bool need(std::size_t n, std::string_view what) {
    // pos_ never passes the size, as it moves only after this test, so the subtraction cannot
    // wrap.
    if (bytes_.size() - pos_ >= n) return true;
    // A file of the wrong size is reported as that, since the place where it runs out is only a
    // consequence.
    if (bytes_.size() != SaveFile::kSize) return wrongSize();
    return fail("the file ends inside the " + std::string(what));
  }
  bool mismatch(std::string_view what, long long got, long long want, std::size_t at) {
    return fail(std::string(what) + " is " + std::to_string(got) + ", not " + std::to_string(want) + ", at byte " +
                std::to_string(at));
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::string reason_;
};

bool readHeader(Reader& r) {
  return r.expectByte(kSerializationHeader, "first record type") && r.expectInt(kRootId, "root object id") &&
         r.expectInt(kNoHeaders, "header id") && r.expectInt(kMajorVersion, "major version") &&
         r.expectInt(kMinorVersion, "minor version");
}

bool readLibrary(Reader& r) {
  return r.expectByte(kBinaryLibrary, "second record type") && r.expectInt(kLibraryId, "library id") &&
         r.expectString(kLibraryName, "library");
}

// The class record up to its member names; fills `order` with the members as the file lists them.
bool readClass(Reader& r, std::array<const Member*, kMembers.size()>& order) {
  if (!r.expectByte(kClassWithMembersAndTypes, "third record type") || !r.expectInt(kRootId, "object id") ||
      !r.expectString(kClassName, "class") || !r.expectInt(static_cast<std::int32_t>(kMembers.size()), "member count"))
    return false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::string name;
    if (!r.str(name, "member name")) return false;
    const Member* m = memberNamed(name);
    if (!m) return r.fail("member " + std::to_string(i + 1) + " is '" + printable(name) + "', not a member of SaveData");
    // Names may come in any order, but seven names, each known and none repeated, mean that every
    // member is present once, so readValues() sets all the fields.
    for (std::size_t j = 0; j < i; ++j)
      if (order[j] == m) return r.fail("member '" + name + "' appears twice");
    order[i] = m;
  }
  return true;
}

bool readTypes(Reader& r, const std::array<const Member*, kMembers.size()>& order) {
  // All the kinds come first, then all the types, both in the order of the file's names. Once the
  // types match the table, readValues() can choose each value's width by m->type.
  for (const Member* m : order)
    if (!r.expectByte(kPrimitiveKind, "type kind of " + std::string(m->name))) return false;
  for (const Member* m : order)
    if (!r.expectByte(m->type, "primitive type of " + std::string(m->name) + " (" + typeName(m->type) + ")"))
      return false;
  return r.expectInt(kLibraryId, "library id of the class");
}

bool readValues(Reader& r, const std::array<const Member*, kMembers.size()>& order, SaveData& out) {
  for (const Member* m : order) {
    if (m->type == kInt32Type) {
      std::int32_t v = 0;
      if (!r.i32(v, m->name)) return false;
      out.*(m->number) = v;
    } else {
      const std::size_t at = r.pos();
      std::uint8_t v = 0;
      if (!r.u8(v, m->name)) return false;
      // A flag takes one byte, and anything but 0 or 1 is refused instead of counted as true.
      if (v > 1)
        return r.fail(std::string(m->name) + " is " + std::to_string(v) + ", not 0 or 1, at byte " + std::to_string(at));
      out.*(m->flag) = v == 1;
    }
  }
  return true;
}

}  // namespace

// Each file comes out at 233 bytes: 17 for the header, 76 for the library record, 120 for the
// class record up to its library id, 19 for the values and 1 for the end marker. Only the values
// differ from save to save.
std::string SaveFile::write(const SaveData& data) {
  Writer w;
  w.u8(kSerializationHeader);
  w.i32(kRootId);
  w.i32(kNoHeaders);
  w.i32(kMajorVersion);
  w.i32(kMinorVersion);
  w.u8(kBinaryLibrary);
  w.i32(kLibraryId);
  w.str(kLibraryName);
  w.u8(kClassWithMembersAndTypes);
  w.i32(kRootId);
  w.str(kClassName);
  w.i32(static_cast<std::int32_t>(kMembers.size()));
  for (const Member& m : kMembers) w.str(m.name);
  for (std::size_t i = 0; i < kMembers.size(); ++i) w.u8(kPrimitiveKind);
  for (const Member& m : kMembers) w.u8(m.type);
  w.i32(kLibraryId);
  for (const Member& m : kMembers) {
    if (m.type == kInt32Type)
      w.i32(data.*(m.number));
    else
      w.u8(data.*(m.flag) ? 1 : 0);
  }
  w.u8(kMessageEnd);
  return w.take();
}

SaveFile::ReadResult SaveFile::read(std::string_view bytes) {
  Reader r(bytes);
  std::array<const Member*, kMembers.size()> order{};
  // Starts as a copy of the current UserData, but it is returned only when ok is true, and by then
  // readValues() has replaced all seven fields.
  SaveData data;
  // The sequence is fixed by the stream, and readClass() must fill order before the next two use
  // it. The last test refuses bytes that follow the end marker.
  const bool ok = readHeader(r) && readLibrary(r) && readClass(r, order) && readTypes(r, order) &&
                  readValues(r, order, data) && r.expectByte(kMessageEnd, "last record type") &&
                  (r.atEnd() || r.wrongSize());
  if (!ok) return {std::nullopt, r.reason()};
  return {data, {}};
}

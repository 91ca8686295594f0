#pragma once
// The one seam through which the game's files are read and written. Data files (assets) are
// read through readFile so that a packaged build can serve them from its archive; the
// player's own files live in the data directory and are replaced atomically.
#include <optional>
#include <string>

namespace engine {

class Storage {
 public:
  static std::optional<std::string> readFile(const std::string& path);
  static bool exists(const std::string& path);
  // Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so
  // a crash or a full disk never leaves a truncated file where the last good one was.
  // Returns false (and leaves the old file) on any failure; `error` says why.
  static bool replaceAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
  // Moves a file to a new name in the same file system; false with `error` on failure.
  static bool rename(const std::string& from, const std::string& to, std::string* error = nullptr);
  // Anything at that path (file, directory, dangling link).
  static bool pathExists(const std::string& path);
  // Creates the directory (and parents) if missing.
  static bool ensureDirectory(const std::string& dir, std::string* error = nullptr);
  // The per-user data directory the platform gives ($XDG_DATA_HOME/wardline or
  // ~/.local/share/wardline on Linux).
  static std::string defaultDataDirectory();
};

}  // namespace engine

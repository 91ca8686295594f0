/*
 * Wraps the file operations behind saving and reading data, reporting failure through return
 * values and, in some calls, an optional error text. No state is kept between calls.
 * replaceAtomic() takes the most steps: it fills a temporary file beside the target, flushes it,
 * then renames it into place, so a reader of the path sees the old contents or the new, not a
 * mixture.
 */
#include "platform/storage/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

std::optional<std::string> Storage::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file gives an empty string; nullopt means the file could not be opened.
  return ss.str();
}

bool Storage::exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool Storage::replaceAtomic(const std::string& path, const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write() may take fewer bytes than asked: of 10000, a first call taking 4096 leaves 5904 for
    // the next.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close() and unlink() can change errno, which fail() reads for its message.
      int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      return fail("cannot write " + tmp);
    }
    done += static_cast<std::size_t>(n);
  }
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // incomplete data.
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot flush " + tmp);
  }
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot close " + tmp);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot replace " + path);
  }
  // Make the rename itself durable.
  std::string dir = std::filesystem::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool Storage::rename(const std::string& from, const std::string& to, std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec && error) *error = ec.message();
  return !ec;
}

bool Storage::pathExists(const std::string& path) {
  std::error_code ec;
  // symlink_status() does not follow links, so a dangling link counts as present here, unlike in
  // exists().
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool Storage::ensureDirectory(const std::string& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Judged by the end state, since create_directories() returns false for a directory already
  // there.
  if (std::filesystem::is_directory(dir)) return true;
  if (error) *error = "cannot create directory " + dir + (ec ? ": " + ec.message() : "");
  return false;
}

std::string Storage::defaultDataDirectory() {
  // An empty variable counts as unset. With only HOME=/home/me the result is
  // /home/me/.local/share/wardline; the directory is not created here.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/wardline";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/wardline";
  return "./wardline-data";
}

}  // namespace engine

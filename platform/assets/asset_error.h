#pragma once
// A broken asset: the file, the JSON path inside it, and the reason, as one line.
#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
 public:
  AssetError(const std::string& file, const std::string& jsonPath, const std::string& reason)
      : std::runtime_error(file + (jsonPath.empty() ? "" : ": " + jsonPath) + ": " + reason),
        file_(file), path_(jsonPath), reason_(reason) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_, path_, reason_;
};

}  // namespace engine

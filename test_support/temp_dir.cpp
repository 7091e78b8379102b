/*
 * Makes a uniquely named directory under the system's temporary folder, reads and writes files in
 * it, and removes it when the object dies.
 */
#include "test_support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;

TempDir::TempDir(Use use) {
  std::string pattern = (fs::temp_directory_path() / "vdXXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  dir_ = pattern;
  if (use == Use::kWorkingDirectory) {
    // Filled only in this mode; the destructor takes an empty path to mean there is nothing to go
    // back to.
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Goes back before the directory is removed. Errors are dropped, since a destructor must not
  // throw.
  if (!previous_.empty()) fs::current_path(previous_, ignored);
  fs::remove_all(dir_, ignored);
}

std::string TempDir::Name(const std::string& name) const {
  return (dir_ / name).string();
}

fs::path TempDir::Write(const std::string& name, const std::string& bytes) const {
  fs::path file = dir_ / name;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::Has(const std::string& name) const {
  return fs::exists(dir_ / name);
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support

// A fresh private directory for one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class TempDir {
 public:
  enum class Use {
    kApart,             // the working directory stays where it is
    kWorkingDirectory,  // the working directory while the object lives
  };

  // Its name is short (a book's full name must fit in 79 characters).
  explicit TempDir(Use use = Use::kApart);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  // The path of `name` inside, as a string.
  std::string Name(const std::string& name) const;
  // Writes the bytes as given to `name` (its folders made as needed) and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;
  // The bytes of `name`; empty when there is no such file.
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;
  // The names directly inside, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previous_;  // the working directory before, for kWorkingDirectory
};

}  // namespace test_support

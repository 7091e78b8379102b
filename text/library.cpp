#include "text/library.h"

#include <filesystem>
#include <system_error>

#include "platform/dos_names.h"

namespace text {

std::string BookFileName(std::string_view dataPath, int book) {
  std::string name(dataPath);
  return name.append(BookCatalogue()[book].Code.view()).append(".TXT");
}

Library::Library(std::string_view dataPath) : dataPath_(dataPath) {
  for (int book = 1; book <= kBooks; ++book)
    files_[static_cast<std::size_t>(book - 1)] = BookFileName(dataPath_, book);
}

int Library::BookNamedBy(std::string_view reference) const {
  const std::string_view code = reference.substr(0, 3);
  // Book 66 is not compared: whatever names none of the others is the last book.
  for (int book = 1; book < kBooks; ++book) {
    if (BookCatalogue()[book].Code.view() == code) return book;
  }
  return kBooks;
}

bool Library::SameBooksAs(const Library& other) const {
  return SameFolder(dataPath_, other.dataPath_);
}

std::string FolderKey(std::string_view dataPath) {
  std::error_code failure;
  const std::filesystem::path host(platform::HostPath(dataPath));
  std::filesystem::path absolute = std::filesystem::absolute(host, failure);
  if (failure) absolute = host;
  std::string key = absolute.lexically_normal().string();
  if (!key.empty() && key.back() != '/') key += '/';
  return key;
}

bool SameFolder(std::string_view a, std::string_view b) {
  if (FolderKey(a) == FolderKey(b)) return true;
  // One folder reached by another name: in other capitals, or through a link.
  std::error_code failure;
  return std::filesystem::equivalent(platform::HostPath(a), platform::HostPath(b), failure);
}

}  // namespace text

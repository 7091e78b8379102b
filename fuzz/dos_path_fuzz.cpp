// The DOS path mapping on any name, in a directory of files whose names differ from the
// name's in case. A name that matches an existing path without regard to case must be mapped
// to it; names inside the directory are also opened and closed, which must not leak a handle.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dos_names.h"
#include "platform/files.h"

namespace {

// Relative paths of the files made, as stored.
constexpr const char* kFiles[] = {
    "Data/Kjv/GEN.TXT", "Data/Kjv/exo.txt", "Data/MiXeD.Txt", "data2/REV.TXT", "a.b.c", "Sp ace/x"};

const std::filesystem::path& Directory() {
  static const bool made = [] {
    const std::filesystem::path& d = fuzz::PrivateDirectory();
    for (const char* name : kFiles) {
      std::filesystem::create_directories((d / name).parent_path());
      fuzz::WriteFile(d / name, "text");
    }
    return true;
  }();
  (void)made;
  return fuzz::PrivateDirectory();
}

std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c == '\\') c = '/';
  }
  return out;
}

// The lowest free descriptor, which a leaked one would move.
int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY);
  ::close(fd);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 300));
  platform::HostPath(name);
  // The same name inside the directory, whose own path is given exactly as it stands.
  const std::string dir = Directory().string() + "/";
  const std::string host = platform::HostPath(dir + name);

  for (const char* file : kFiles) {
    if (Folded(name) != Folded(file)) continue;
    fuzz::Require(host == dir + file, "a name of an existing file mapped elsewhere",
                  [&] { return fuzz::Quoted(name) + " to " + fuzz::Quoted(host); });
  }

  // Only names that stay inside the directory are opened: elsewhere a FIFO could block.
  const bool inside = !name.empty() && name.find("..") == std::string::npos &&
                      name.find(':') == std::string::npos && name[0] != '/' && name[0] != '\\';
  if (inside) {
    const int lowest = LowestFreeDescriptor();
    platform::File file;
    if (platform::OpenFile(file, dir + name, platform::OpenMode::kRead) == platform::kOk) {
      char buffer[16];
      std::size_t got = 0;
      platform::ReadBytes(file, buffer, sizeof buffer, got);
      platform::CloseFile(file);
    }
    fuzz::Require(LowestFreeDescriptor() == lowest, "a file handle leaked",
                  [&] { return fuzz::Quoted(name); });
  }
  return 0;
}

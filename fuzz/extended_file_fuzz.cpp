// The file of the last extended criterion: any bytes. What it holds is read without fault, and
// written again it reads back the same.
#include <string>

#include "fuzz/fuzz_support.h"
#include "settings/extended_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string_view bytes = input.Rest();
  const std::string file = (fuzz::PrivateDirectory() / "veradyne.extended").string();
  fuzz::WriteFile(file, bytes);
  const settings::ExtendedMemory read = settings::ReadExtendedFile(file);
  fuzz::Require(settings::WriteExtendedFile(file, read) == 0, "the memory is written again");
  const settings::ExtendedMemory again = settings::ReadExtendedFile(file);
  fuzz::Require(
      again.criterion.view() == read.criterion.view() && again.exactCase == read.exactCase,
      "what was read reads back the same", [&] { return fuzz::Quoted(bytes); });
  return 0;
}

// The index files of a SWORD Bible or dictionary module, checked against the sizes of its data
// files before the library reads them: a damaged index would have it read past the data, or
// allocate and decompress without bound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace importer {

// Where each verse of a module's two testaments stands: whether its index gives it any text.
class ModuleIndex {
 public:
  // Whether the entry at `testamentIndex` of testament 1 (old) or 2 (new) holds text.
  bool HasText(int testament, long testamentIndex) const;
  // The number of entries of a testament's verse index; 0 for a testament the module lacks.
  long Entries(int testament) const;

 private:
  friend bool LoadModuleIndex(const std::string&, const std::string&, ModuleIndex&, std::string&);
  std::vector<std::uint8_t> withText_[2];
};

// Reads and checks the index of the module in `dataPath` stored by `driver` (its ModDrv:
// zText, zText4, RawText or RawText4). False with what is wrong in `error` ("ot.bzz is shorter
// than its index says", "ot.bzv is not a regular file (a FIFO)").
bool LoadModuleIndex(const std::string& dataPath, const std::string& driver, ModuleIndex& index,
                     std::string& error);

// Reads and checks the index of the dictionary module whose files are `dataPath` and a suffix
// (".../strongsgreek/dict" gives dict.idx, dict.dat, ...) stored by `driver` (zLD, RawLD or
// RawLD4): every entry of its index inside its data, and a block of text inside the compressed
// text. Its number of entries in `entries`. False with what is wrong in `error` ("dict.zdt is
// shorter than its index says", "dict.idx holds no entries").
bool LoadDictionaryIndex(const std::string& dataPath, const std::string& driver, long& entries,
                         std::string& error);

}  // namespace importer

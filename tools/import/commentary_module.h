// A SWORD commentary module read from its files: its compressed blocks, the verse index that
// points into them, checked before anything is read, and each entry once with the verses that
// share it.
#pragma once

#include <string>
#include <vector>

#include "text/side_data.h"

namespace importer {

struct CommentaryInfo {
  std::string name;         // "MHCC"
  std::string description;  // "Matthew Henry's Concise Commentary on the Whole Bible"
  std::string dataPath;     // its folder
  std::string compression;  // its CompressType: "ZIP"
};

// The installed commentary modules, sorted by name.
std::vector<CommentaryInfo> CommentaryModules();

// The installed commentary module that `wanted` names, in any letter case. False with a
// message in `error` when none does.
bool FindCommentaryModule(const std::string& wanted, CommentaryInfo& found, std::string& error);

// One entry of a commentary: the verses whose index points at the same text, in order, and that
// text as the module holds it (markup and all, UTF-8). An entry standing before a chapter's or a
// book's first verse covers that verse.
struct CommentaryEntry {
  text::VerseRange range;
  std::string raw;
};

struct CommentaryRead {
  std::vector<CommentaryEntry> entries;  // those that cover a verse
  long moduleEntries = 0;                // every entry of the module, each once
  long keys = 0;                         // the verse keys that hold text
};

// Every entry of the module in `dataPath` in the order of its verses, for its two testaments in
// the King James versification: the files ot.bzs/bzv/bzz or ot.czs/czv/czz (and nt.), a verse
// index entry of 10 or 12 bytes as the index's size for the versification says. The indexes and
// blocks are checked before a block is read, and each block's text against the size its index
// gives, so a damaged module is refused in a time bounded by its size. False with what is wrong in
// `error` ("ot.bzz is shorter than its index says", "nt.czv is not a regular file (a FIFO)").
bool ReadCommentaryEntries(const std::string& dataPath, CommentaryRead& read, std::string& error);

}  // namespace importer

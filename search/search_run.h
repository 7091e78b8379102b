// A search run over the selected books: asks for the verse count and the criterion, reads
// every book into the verse window, records every matching window in the found list.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "search/book_table.h"
#include "search/found_list.h"
#include "search/tokenizer.h"

namespace search {

inline constexpr const char* RevisionText = "Veradyne Bible Search Module Revision 1.01d";

// Set by every run that gets past its memory test: the verse count given, or 0.
std::uint8_t& VerseCount();
// The remembered criterion, offered again by the next run.
String255& LastCriterion();

// Free memory a run needs to start, a book to be searched, a window to be evaluated.
inline constexpr std::int32_t kRunMemory = 8192;
inline constexpr std::int32_t kBookMemory = 4096;
inline constexpr std::int32_t kEvaluationMemory = 2048;

enum class SearchOutcome : std::uint8_t { kSearched, kInvalidCriterion };

// The search itself, without the dialogs: tokenizes the criterion, refuses an invalid one, and
// searches the books of the compacted table in order with n verses (1 to 9), appending to
// found. The progress window is shown only with showProgress.
SearchOutcome SearchCriterion(const BookTable& table, const String255& criterion, std::uint8_t n,
                              FoundList& found, bool showProgress);

// Reads one book's file through the verse window and records every matching window. tail is
// the last node of found, kept from book to book (nil at first) so that an append need not
// walk the list.
void SearchBook(std::uint8_t n, TokenList& tokens, const ShortString<30>& title,
                const ShortString<79>& fileName, FoundList& found, FoundList& tail,
                bool showProgress);

// Prints "Veradyne Software Subsystem failed.  Error <code>." and ends the program with exit
// code 1.
[[noreturn]] void ReportSubsystemFailure(std::uint16_t code);

// The engine's state at program load.
void ResetSearchEngine();

}  // namespace search

// The choice of a translation in the book selection (key D): the window of the listed
// translations, and the first banner line, which names the translation searched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/short_string.h"
#include "results/found_text.h"
#include "text/translations.h"

namespace shell {

// The translations listed beside the settings file (text/translations.h), read from disk: the
// program reads them once, when it starts, and hands the list to what needs it. Each line of
// the list passed over is kept for standard error (shown when the program ends).
text::TranslationList ReadListedTranslations();
// The same as the results screen shows them: titles in code page 437, each with its books.
std::vector<results::ListedText> ListedTexts(const text::TranslationList& listed);

// The first banner line for a data path: the program's own title for the King James text and
// for a path no listed translation has; for another listed translation, its title in the
// brackets.
std::string TitleLineFor(const String255& dataPath, const text::TranslationList& listed);
// Where the first banner line was written and what it says.
void NoteTitleLine(int row, const std::string& shown);
// Writes the line for the data path over the one shown, in its colours, when they differ;
// whether it wrote. Pre: no window covers the line.
bool RewriteTitleLine(const String255& dataPath, const text::TranslationList& listed);
// Whether the line for the data path differs from the one shown.
bool TitleLineDiffers(const String255& dataPath, const text::TranslationList& listed);

enum class TranslationChoice : std::uint8_t {
  Kept,         // Esc: nothing changed
  Chosen,       // the data path and the table name the chosen translation's books
  OutOfMemory,  // the window found no memory for its saved background
};

// The translations window: the listed translations (name, title, data path), the current one
// marked and highlighted first. Enter proves the highlighted one's folder by its first book's
// file as Enter in the book selection does, and makes it the data path; Esc leaves it as it is.
TranslationChoice ChooseTranslation(String255& dataPath, const text::TranslationList& listed);

}  // namespace shell

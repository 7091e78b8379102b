// What the field terms of veradyne-find's extended criterion look in: a translation's side data
// beside its books, and the reader's notes beside the searcher's settings.
#pragma once

#include <string>
#include <vector>

#include "search/extended_criterion.h"
#include "search/field_terms.h"
#include "settings/verse_notes.h"
#include "text/library.h"
#include "tools/find/output_stream.h"

namespace find {

// The reader's notes when the criterion has a mynote: term (damaged lines said on error), else
// none.
std::vector<settings::VerseNote> NotesForFields(const search::extended::Criterion& criterion,
                                                const std::string& settingsName,
                                                OutputStream& error);

// The values of the criterion's fields for the translation: its side data (none when it has no
// SIDE.DAT) and the notes. False, said on error, when the side data is damaged.
bool FieldValuesFor(const search::extended::Criterion& criterion, const text::Library& library,
                    const std::vector<settings::VerseNote>& notes,
                    search::extended::FieldValues& values, OutputStream& error);

}  // namespace find

// The forms of an English word that a text may hold: its regular endings (-s, -es, -ed, -ing,
// -eth, -est, -edst), the irregular forms of WordNet's list of verbs (read from the installed
// wordnet-base when the program is built), and the King James text's older forms that list
// lacks (spake, saith, sware, clave, ...). A word that is itself such a form has the forms of
// the word it is a form of.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The forms of the word (upper case, A to Z) that `held` says the text holds, the word itself
// first when it does, the others in alphabetical order, each once.
std::vector<std::string> WordForms(std::string_view word,
                                   const std::function<bool(std::string_view)>& held);

}  // namespace text

/*
 * Pins down how a marked-up verse entry becomes plain text, with and without the numbers of its
 * tagged words. Two table-driven tests run PlainTextOfEntry over rows of raw markup beside the
 * text expected from them; the second passes true to have the numbers written in. A third test
 * hands CleanPlainText a line without tags that still carries marks and stray spacing. The rows do
 * not depend on each other, so one can be added or moved without touching the rest.
 */
#include "tools/import/verse_text.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

struct EntryCase {
  const char* raw;
  // The whole result, not a part of it, so a missing or doubled space fails a row just as a wrong
  // word does.
  const char* plain;
};

// Notes go with their contents, nested ones too, and leave one space where two words would
// otherwise meet: God, a note, then created gives "God created", while a note before a semicolon
// leaves no gap. The title marked canonical stays and the unmarked one goes. Text in divineName
// comes out in capitals, a closing tag with no opening one is passed over, and words after the end
// of the book are dropped.
TEST(PlainTextOfEntry, KeepsTheWordsAndDropsTheRest) {
  const EntryCase cases[] = {
      {"In the <w lemma=\"strong:H7225\">beginning</w> <w lemma=\"strong:H0430\">God</w> created",
       "In the beginning God created"},
      {"that <transChange type=\"added\">is</transChange>, the month", "that is, the month"},
      {"<q marker=\"\" who=\"Jesus\">Blessed <seg type=\"x-nested\"><transChange "
       "type=\"added\">are</transChange></seg> the poor</q>",
       "Blessed are the poor"},
      {"<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"pv1\"/><title canonical=\"true\" "
       "type=\"psalm\">A <w lemma=\"strong:H4210\">Psalm</w> of David.</title> <lg sID=\"g1\"/> "
       "<l level=\"1\" sID=\"g2\"/> <div type=\"x-milestone\" subType=\"x-preverse\" "
       "eID=\"pv1\"/><divineName>LORD</divineName>, how",
       "A Psalm of David. LORD, how"},
      {"<title><foreign>\u05D1 BETH.</foreign></title> <lg sID=\"g\"/> Wherewithal shall",
       "Wherewithal shall"},
      {"the <w>earth</w>.<note placement=\"foot\"><reference type=\"annotateRef\">1.4 "
       "</reference>Heb. between</note> <l eID=\"g\" level=\"1\"/>",
       "the earth."},
      {"God<note placement=\"foot\">The Hebrew word</note><w>created</w>", "God created"},
      {"Bethsphage,<note placement=\"foot\">a note</note> to the Mount",
       "Bethsphage, to the Mount"},
      {"as a note<note type=\"crossReference\"><reference>Gen 1:1</reference></note>; then",
       "as a note; then"},
      {"a<note>b<note>c</note>d</note>e", "a e"},
      {"Surely the <w>Lord</w> \\nd <w>GOD</w></divineName> will", "Surely the Lord GOD will"},
      {"the LORD\\+nd*: or, JEHOVAH", "the LORD: or, JEHOVAH"},
      {"<div sID=\"g\" type=\"x-p\"/> \u00B6 <w>These</w> are", "These are"},
      {"meet <transChange type=\"added\">the "
       "<seg><divineName>Lord</divineName></seg></transChange> "
       "yonder",
       "meet the LORD yonder"},
      {"TR &amp;NU read &#8220;x&#x201D; &lt;b&gt;", "TR &NU read \u201Cx\u201D <b>"},
      {"Amen.  <chapter eID=\"Rev.22\"/> <div canonical=\"true\" eID=\"b\" osisID=\"Rev\" "
       "type=\"book\"/> <div sID=\"g\" type=\"glossary\"/> The following words",
       "Amen."},
      {"<speaker>Beloved</speaker> <l sID=\"a\"/>Let him kiss me", "Let him kiss me"},
      {"mouth;<l eID=\"a\"/><l sID=\"b\"/>for your love", "mouth; for your love"},
      {"<l>first line</l><l>second</l>", "first line second"},
      {"</q>the rest <!-- a comment -->here", "the rest here"},
      {"<div type=\"x-milestone\" sID=\"pv\"/> <l eID=\"x\"/>", ""},
      {"  spaced\tout\n  words  ", "spaced out words"},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the raw entry is printed to tell which one failed; EXPECT rather
    // than ASSERT lets the later rows still run.
    EXPECT_EQ(PlainTextOfEntry(c.raw), c.plain) << "entry: " << c.raw;
  }
}

// A number stands right after its word, ahead of a comma or a possessive. It is padded to four
// digits and loses a letter suffix, so G25 gives G0025 and H430a gives H0430. G0000, a lemma
// without the strong: prefix and a word inside a note add nothing.
TEST(PlainTextOfEntry, WithNumbersWritesEachTaggedWordsNumbersAfterIt) {
  const EntryCase cases[] = {
      {"<w lemma=\"strong:G3779\">so</w> <w lemma=\"strong:G0025\">loved</w> "
       "<w lemma=\"strong:G2889\">the world</w>, that",
       "so <G3779> loved <G0025> the world <G2889>, that"},
      {"In the <w lemma=\"strong:H7225\">beginning</w> God", "In the beginning <H7225> God"},
      {"<w lemma=\"strong:G25 strong:H430a lemma.TR:x\">two</w>.", "two <G0025> <H0430>."},
      {"<w lemma=\"strong:G0000\">none</w> <w>plain</w> <w lemma=\"x:G1\">other</w>",
       "none plain other"},
      {"<divineName><w lemma=\"strong:H3068\">Lord</w></divineName>'s", "LORD <H3068>'s"},
      {"a<note><w lemma=\"strong:G1\">b</w></note> c", "a c"},
      {"</w>the rest", "the rest"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainTextOfEntry(c.raw, true), c.plain) << "entry: " << c.raw;
  }
}

TEST(CleanPlainText, RemovesParagraphMarksResidueAndExtraSpace) {
  // No space may be left at the front where the paragraph mark stood, nor a double one where the
  // \nd marker was.
  EXPECT_EQ(CleanPlainText("\u00B6 And the Lord \\nd GOD  said"), "And the Lord GOD said");
}

}  // namespace
}  // namespace importer

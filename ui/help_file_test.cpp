// The help file reader on files the test writes, damaged ones included,
// and the help window showing and following its topics.
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_directory.h"
#include "ui/help_viewer.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

struct TopicContent {
  std::vector<THelpParagraph> Paragraphs;
  // Offset counts from the start of the topic's whole text, not from the paragraph the mark stands
  // in.
  std::vector<THelpCrossRef> Refs;
};

// Low byte first: 300, which is 0x012C, goes out as 2C 01.
void PutU16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}

// A help file with a topic for every context that has one (nullopt: none).
std::string HelpFileBytes(
    const std::vector<std::optional<TopicContent>>& topics) {
  // Twelve bytes of header come first: the magic, a zero and the index position, four bytes each.
  // The topics follow one after another, and the index with one position per context ends the
  // file.
  std::string out;
  PutU32(out, kHelpFileMagic);
  PutU32(out, 0);
  PutU32(out, 0);  // the index position, filled in below
  std::vector<uint32_t> positions;
  for (const auto& topic : topics) {
    if (!topic) {
      // Zero can mark a context without a topic because the header lies there, so no topic ever
      // starts at 0.
      positions.push_back(0);
      continue;
    }
    positions.push_back(static_cast<uint32_t>(out.size()));
    PutU16(out, static_cast<uint16_t>(topic->Paragraphs.size()));
    for (const THelpParagraph& p : topic->Paragraphs) {
      // A paragraph is its length in two bytes, one wrap byte, then the text, so the length begins
      // three bytes before the text.
      PutU16(out, static_cast<uint16_t>(p.Text.size()));
      out += static_cast<char>(p.Wrap ? 1 : 0);
      out += p.Text;
    }
    PutU16(out, static_cast<uint16_t>(topic->Refs.size()));
    for (const THelpCrossRef& r : topic->Refs) {
      PutU16(out, r.Ref);
      PutU16(out, r.Offset);
      // A mark takes five bytes, and its length has only one of them.
      out += static_cast<char>(r.Length);
    }
  }
  const auto index = static_cast<uint32_t>(out.size());
  PutU16(out, static_cast<uint16_t>(positions.size()));
  for (uint32_t position : positions)
    PutU32(out, position);
  // The index position is known only now. Four bytes replace four, so the positions already stored
  // in the index stay right.
  std::string at;
  PutU32(at, index);
  out.replace(8, 4, at);
  return out;
}

// Context 1: an overview with two references; 2: the switches; 3: none.
std::string SampleFile() {
  // The marks below take their offsets from this string. That works because it is the topic's
  // first paragraph, where offsets in the paragraph and in the topic agree.
  const std::string overview =
      "Mit F1 erscheint zu jedem Dialog seine Seite. Siehe auch Schalter und "
      "Fenster.";
  return HelpFileBytes(
      {std::nullopt,
       TopicContent{
           {{overview, true}, {"\r", false}, {"Tasten:\rF1  Hilfe\r", false}},
           {{2, static_cast<uint16_t>(overview.find("Schalter")), 8},
            {4, static_cast<uint16_t>(overview.find("Fenster")), 7}}},
       TopicContent{{{"Die Schalter stehen in SCHALTER.TVL.", true}}, {}},
       std::nullopt,
       TopicContent{{{"Fenster bewegen mit Ctrl-F5.", true}}, {{1, 0, 7}}}});
}

TEST(HelpFile, ReadsTopicsParagraphsAndReferences) {
  auto file = THelpFile::FromBytes(SampleFile());
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->ContextCount(), 5u);
  EXPECT_TRUE(file->HasTopic(1));
  EXPECT_FALSE(file->HasTopic(0));
  EXPECT_FALSE(file->HasTopic(3));
  EXPECT_FALSE(file->HasTopic(77));
  const THelpTopic topic = file->GetTopic(1);
  ASSERT_EQ(topic.Paragraphs.size(), 3u);
  EXPECT_TRUE(topic.Paragraphs[0].Wrap);
  EXPECT_FALSE(topic.Paragraphs[2].Wrap);
  ASSERT_EQ(topic.CrossRefs.size(), 2u);
  EXPECT_EQ(topic.Text().substr(topic.CrossRefs[0].Offset, 8), "Schalter");
  EXPECT_EQ(topic.CrossRefs[1].Ref, 4);
  // A context without a topic shows the framework's own page.
  for (uint16_t context : {uint16_t{0}, uint16_t{3}, uint16_t{77}})
    EXPECT_EQ(file->GetTopic(context).Text(),
              "No help available in this context.");
}

TEST(HelpFile, RefusesFilesThatAreNoHelpFiles) {
  const std::string good = SampleFile();
  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  std::string indexBeyond = good;
  // Position 65535 lies past the end of this short file. The explicit length 4 keeps the zero
  // bytes, at which a plain C string would end.
  indexBeyond.replace(8, 4, std::string("\xFF\xFF\x00\x00", 4));
  // The last position in the index keeps only one of its four bytes.
  const std::string cutIndex = good.substr(0, good.size() - 3);
  for (const std::string& bytes :
       {std::string(), good.substr(0, 11), wrongMagic, indexBeyond, cutIndex})
    EXPECT_FALSE(THelpFile::FromBytes(bytes).has_value()) << bytes.size();
}

TEST(HelpFile, ADamagedTopicReadsAsNoHelpAndBadMarksAreDropped) {
  // The text has 4 characters. The first mark would end at 2 + 9 = 11, the second has no length,
  // and the third ends at 1 + 2 = 3 and stays.
  std::string bytes = HelpFileBytes(
      {TopicContent{{{"kurz", true}}, {{0, 2, 9}, {0, 0, 0}, {0, 1, 2}}},
       TopicContent{{{"abgeschnitten", true}}, {}}});
  // The second topic's paragraph claims 300 bytes.
  const std::size_t second = bytes.find("abgeschnitten");
  // The wrap byte stands right before the text and the length before that, low byte first: 2C 01
  // is 0x012C, or 300.
  bytes[second - 3] = static_cast<char>(0x2C);
  bytes[second - 2] = static_cast<char>(0x01);
  auto file = THelpFile::FromBytes(bytes);
  ASSERT_TRUE(file.has_value());
  const THelpTopic first = file->GetTopic(0);
  ASSERT_EQ(first.CrossRefs.size(), 1u);  // only the mark inside the text
  EXPECT_EQ(first.CrossRefs[0].Offset, 1);
  EXPECT_FALSE(file->HasTopic(1));
  EXPECT_EQ(file->GetTopic(1).Text(), "No help available in this context.");
}

TEST(HelpFile, LoadsFromTheHostAndMissesQuietly) {
  TempDirectory dir;
  const std::string path = (dir.Path() / "TORVEL.HLP").string();
  EXPECT_FALSE(THelpFile::Load(path).has_value());
  // The unnamed stream closes at the end of this statement, so the file is complete when Load
  // opens it; binary mode keeps the bytes as they are.
  std::ofstream(path, std::ios::binary) << SampleFile();
  auto file = THelpFile::Load(path);
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->HasTopic(2));
}

TEST_F(UiTest, HelpWindowWrapsTheTopicAndFollowsReferences) {
  auto file = THelpFile::FromBytes(SampleFile());
  ASSERT_TRUE(file.has_value());
  THelpWindow window(*file, 1);
  // The snapshots are 0 as opened, 1 after Tab and 2 after Enter.
  Keys("CTRL-PRTSC TAB CTRL-PRTSC ENTER CTRL-PRTSC ESC");
  EXPECT_EQ(app_->ExecView(window), cmCancel);
  // 50 x 18 centred: screen columns 15..64, rows 3..20; the text from
  // column 16, row 4, 48 wide.
  EXPECT_NE(RowOf(app_->Snapshots[0], 3).find(" Help "), std::string::npos);
  // The 48 columns would end inside "Siehe", so the line breaks at the blank at offset 45 and the
  // next one starts at 46.
  EXPECT_EQ(ShotText(0, 16, 4, 48),
            "Mit F1 erscheint zu jedem Dialog seine Seite.   ");
  EXPECT_EQ(ShotText(0, 16, 5, 48),
            "Siehe auch Schalter und Fenster.                ");
  EXPECT_EQ(ShotText(0, 16, 6, 10), "          ");  // the empty paragraph
  EXPECT_EQ(ShotText(0, 16, 7, 10), "Tasten:   ");
  EXPECT_EQ(ShotText(0, 16, 8, 10), "F1  Hilfe ");
  // "Schalter" selected, "Fenster" a reference; after Tab the other way.
  EXPECT_EQ(ShotCell(0, 27, 5).Attribute, 0x1E);
  // "Fenster" starts at offset 70 and this line at 46, so it stands at column 16 + 24 = 40.
  EXPECT_EQ(ShotCell(0, 40, 5).Attribute, 0x3E);
  EXPECT_EQ(ShotCell(0, 16, 5).Attribute, 0x30);
  EXPECT_EQ(ShotCell(1, 27, 5).Attribute, 0x3E);
  EXPECT_EQ(ShotCell(1, 40, 5).Attribute, 0x1E);
  // Enter followed "Fenster" to context 4.
  EXPECT_EQ(ShotText(2, 16, 4, 28), "Fenster bewegen mit Ctrl-F5.");
  EXPECT_EQ(window.Viewer->Topic().CrossRefs.size(), 1u);
}

TEST_F(UiTest, HelpWindowForAContextWithoutATopic) {
  auto file = THelpFile::FromBytes(SampleFile());
  THelpWindow window(*file, 3);
  // Enter and Tab come before Esc, so cmCancel also shows that neither of them closed the window.
  Keys("CTRL-PRTSC ENTER TAB ESC");
  EXPECT_EQ(app_->ExecView(window), cmCancel);
  EXPECT_EQ(ShotText(0, 16, 4, 34), "No help available in this context.");
}

}  // namespace
}  // namespace torvel::testing

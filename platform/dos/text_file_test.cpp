/*
 * Checks line splitting, buffering and appending against exact lines and bytes. A table runs the
 * same input through ReadTextLines and ByteReader, so the two sets of line rules stand side by
 * side. The tests behind it cover cut lines, a line end on the buffer's edge, Ctrl-Z, bodies of a
 * counted length and the writer.
 */
#include "platform/dos/text_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;
using Lines = std::vector<std::string>;

// One input and what the two readers make of it; the lists differ where a lone CR or a Ctrl-Z
// occurs.
struct LineCase {
  std::string bytes;
  Lines text;    // read as a text file
  Lines binary;  // read with ByteReader
};

TEST(TextReader, EndsLinesAndFilesAsPascalDoes) {
  const LineCase cases[] = {
      {"", {}, {}},
      {"a", {"a"}, {"a"}},
      {"a\r\n", {"a"}, {"a"}},
      {"a\r\nb", {"a", "b"}, {"a", "b"}},
      {"a\nb\n", {"a", "b"}, {"a", "b"}},
      {"a\rb\r", {"a", "b"}, {"a\rb\r"}},
      {"a\r\r\nb", {"a", "", "b"}, {"a\r", "b"}},
      {"\r\n\r\n", {"", ""}, {"", ""}},
      {"\n", {""}, {""}},
      {"a\r\n\x1A", {"a"}, {"a", "\x1A"}},
      {"a\x1A"
       "b\r\nc",
       {"a"},
       {"a\x1A"
        "b",
        "c"}},
      {"\x1A"
       "rest",
       {},
       {"\x1A"
        "rest"}},
      {std::string("a\0b\r\n", 5),
       {std::string("a\0b", 3)},
       {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    TempTree tree;
    tree.WriteFile("T.TXT", c.bytes);
    auto text = ReadTextLines("T.TXT");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text) << "text: " << c.bytes;
    auto reader = ByteReader::Open("T.TXT");
    ASSERT_TRUE(reader);
    Lines binary;
    std::string line;
    while (reader->ReadLine(line))
      binary.push_back(line);
    EXPECT_EQ(binary, c.binary) << "binary: " << c.bytes;
  }
}

TEST(TextReader, CutsLongLinesAndSkipsTheirRest) {
  TempTree tree;
  tree.WriteFile("T.TXT", "abcdefgh\r\nij\r\nklmnop");
  // The cap applies to each line anew: "ij" fits, and the last line is cut although no line end
  // follows it.
  auto lines = ReadTextLines("T.TXT", 4);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (Lines{"abcd", "ij", "klmn"}));
  // The default cap of 255 skips 45 of the 300 bytes; kUnlimitedLine below keeps them.
  tree.WriteFile("LONG.TXT", std::string(300, 'x') + "\r\ny");
  auto longLines = ReadTextLines("LONG.TXT");
  ASSERT_TRUE(longLines);
  EXPECT_EQ(*longLines, (Lines{std::string(255, 'x'), "y"}));
  auto whole = ReadTextLines("LONG.TXT", kUnlimitedLine);
  EXPECT_EQ((*whole)[0].size(), 300u);
}

TEST(TextReader, ALineEndSplitAcrossTheBufferIsOneLineEnd) {
  TempTree tree;
  // Must match kBufferSize in text_file.cpp. With one text byte less than that, the CR is the last
  // byte of the first fill and the LF comes with the second. With another size the test would
  // still pass but miss this edge.
  const size_t kBuffer = 256 * 1024;
  tree.WriteFile("T.TXT", std::string(kBuffer - 1, 'a') + "\r\nb\r\n");
  auto lines = ReadTextLines("T.TXT", kUnlimitedLine);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].size(), kBuffer - 1);
  EXPECT_EQ((*lines)[1], "b");
}

TEST(TextReader, AtEndSeesCtrlZ) {
  TempTree tree;
  tree.WriteFile("T.TXT", "a\r\n\x1A\x1A");
  auto reader = TextReader::Open("T.TXT");
  ASSERT_TRUE(reader);
  std::string line;
  EXPECT_FALSE(reader->AtEnd());
  EXPECT_TRUE(reader->ReadLine(line));
  EXPECT_TRUE(reader->AtEnd());
  // AtEnd took nothing, and ReadLine stops at the first Ctrl-Z without passing it.
  EXPECT_FALSE(reader->ReadLine(line));
  EXPECT_EQ(TextReader::Open("MISSING").Error(), kFileNotFound);
}

TEST(ByteReader, ReadsBodiesOfAGivenLengthBetweenLines) {
  TempTree tree;
  // 22 bytes with a CR LF, a Ctrl-Z and a lone CR inside, which ReadBytes must return unchanged.
  std::string body = "Zeile\r\n\x1A binary \r more";
  tree.WriteFile("P.PKT", "HEADER\r\n" + std::to_string(body.size()) + "\r\n" +
                              body + "NEXT\n");
  auto reader = ByteReader::Open("P.PKT");
  ASSERT_TRUE(reader);
  std::string line;
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "HEADER");
  ASSERT_TRUE(reader->ReadLine(line));
  // "HEADER" and its CR LF take 8 bytes, "22" and its CR LF 4 more: position 12, although the
  // buffer has read further ahead.
  EXPECT_EQ(reader->Position(), 8 + static_cast<int64_t>(line.size()) + 2);
  EXPECT_EQ(reader->ReadBytes(std::stoul(line)), body);
  ASSERT_TRUE(reader->ReadLine(line));
  EXPECT_EQ(line, "NEXT");
  EXPECT_TRUE(reader->AtEnd());
  EXPECT_EQ(reader->ReadBytes(10), "");
  EXPECT_FALSE(reader->ReadLine(line));
}

TEST(TextWriter, WritesCrLfAndAppendsBehindACtrlZ) {
  TempTree tree;
  auto writer = TextWriter::Create("LOG.TXT");
  ASSERT_TRUE(writer);
  writer->WriteLine("eins");
  writer->Write("zw");
  writer->WriteLine("ei");
  // So few bytes stay in pending_ until Close; without it the check below would not find them in
  // the file.
  writer->Close();
  EXPECT_EQ(tree.ReadFile("LOG.TXT"), "eins\r\nzwei\r\n");

  tree.WriteFile("OLD.TXT", "alt\r\n\x1A");
  auto append = TextWriter::Append("OLD.TXT");
  ASSERT_TRUE(append);
  append->WriteLine("neu");
  append->Close();
  EXPECT_EQ(tree.ReadFile("OLD.TXT"), "alt\r\nneu\r\n");

  auto created = TextWriter::Append("NEW.TXT");
  ASSERT_TRUE(created);
  created->WriteLine("x");
  created->Close();
  EXPECT_EQ(tree.ReadFile("NEW.TXT"), "x\r\n");
  // A missing file is created, but a missing directory is an error.
  EXPECT_EQ(TextWriter::Create("\\NONE\\X.TXT").Error(), kPathNotFound);

  ASSERT_EQ(WriteTextFileAtomic("ALL.TXT", {"a", "", "b"}), kDosOk);
  EXPECT_EQ(tree.ReadFile("ALL.TXT"), "a\r\n\r\nb\r\n");
}

}  // namespace
}  // namespace torvel

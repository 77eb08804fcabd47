// The help file the console shows with F1: topics by help context, each a
// list of paragraphs and the cross references between topics.
//
// The file (little-endian throughout):
//   0  uint32  magic 46484246h, the bytes "FBHF"
//   4  uint32  reserved
//   8  uint32  position of the index
// the index:
//      uint16  number of contexts n
//      n x int32  position of the topic of context 0 .. n-1 (0: none)
// a topic:
//      uint16  number of paragraphs; each: uint16 size, uint8 wrap flag
//              (1: word-wrapped to the window, 0: lines as they stand,
//              broken at CR), then the text (CP437)
//      uint16  number of cross references; each: uint16 context, uint16
//              position of the marked text within the topic's text (its
//              paragraphs one after the other, from 0), uint8 its length
//
// The file comes from outside: every count, size and position is checked,
// a damaged file is refused as a whole and a damaged topic reads as the
// "no help" topic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

inline constexpr uint32_t kHelpFileMagic = 0x46484246;

struct THelpParagraph {
  std::string Text;
  bool Wrap = false;
};

struct THelpCrossRef {
  uint16_t Ref = 0;
  uint16_t Offset = 0;
  uint8_t Length = 0;
};

struct THelpTopic {
  std::vector<THelpParagraph> Paragraphs;
  std::vector<THelpCrossRef> CrossRefs;
  // The paragraphs one after the other: what the cross references point
  // into.
  std::string Text() const;
};

// The topic shown for a context the file has no topic for.
THelpTopic NoHelpTopic();

class THelpFile {
 public:
  // Empty for a file that is not a help file or is cut short.
  static std::optional<THelpFile> FromBytes(std::string bytes);
  // The same for a file on the host; empty when it cannot be read.
  static std::optional<THelpFile> Load(const std::string& hostPath);

  bool HasTopic(uint16_t context) const;
  // The topic of a context; NoHelpTopic() for none or a damaged one.
  THelpTopic GetTopic(uint16_t context) const;
  std::size_t ContextCount() const { return index_.size(); }

 private:
  std::optional<THelpTopic> ReadTopic(uint32_t position) const;

  std::string bytes_;
  std::vector<uint32_t> index_;
};

}  // namespace torvel

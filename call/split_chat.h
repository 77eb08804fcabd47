// The split chat between the sysop and the caller online at the node: the
// sysop's half above (rows 3 to 12), the caller's below (rows 14 to 23),
// each side's typing shown in its own half on both screens with word wrap,
// and ten macro keys for the sysop from CONFIG.TVL.
#pragma once

#include <string>

namespace torvel {

// One half of the chat screen: its rows, where its side writes next and
// the word being typed (the characters since the last blank).
struct ChatHalf {
  int Top;
  int Bottom;
  int X = 1;
  int Y = Top;
  std::string Word{};
};

// Runs the chat; returns when the sysop or the caller ends it (Ctrl-X,
// the sysop's Alt-O) or when the caller declines it.
void SplitChat();

// After a character in column 80: the unfinished word moves whole to the
// next line of its half.  True when the line was wrapped.
bool WrapChatWord(ChatHalf& half);
void ClearChatHalf(ChatHalf& half);
// Ctrl-F1: the name in the sysop bar, asked on the console only.
void EditSysopName();

}  // namespace torvel

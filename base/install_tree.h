// The installation tree: the program directory, the node drive and the
// file tests the settings units use.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

std::string NodeDriveLetter();
void SetNodeDriveLetter(std::string_view letter);
bool ChangeToProgramDir(std::string_view dir);
bool FileExists(std::string_view name);
bool IsFileNonEmpty(std::string_view name);
void DeleteFileIfExists(std::string_view name);
int CountTextLines(std::string_view name);
std::string ExtractFileName(std::string_view path);

}  // namespace torvel

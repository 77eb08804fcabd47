// Pictures and texts for the caller: ANSI pictures (.ANS) with the
// placeholders of PlaceholderTable filled from the current call, pictures
// with pipe codes (.NSI) and plain texts (.ASC, .TXT) page by page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Shows the file by its extension; true only for a .ANS picture that was
// shown.  A missing or empty file shows nothing.
bool ShowFile(std::string_view fileName);
void ShowTextFilePaged(std::string_view fileName);

// Writes the value of one placeholder: `name` as read behind the '$' (its
// FAh fill bytes included, which set the field width).
void ExpandPlaceholder(std::string_view name);

// The value a placeholder name (upper case, no fill bytes) stands for in
// the current call; nothing for a name that is none and for ABFRAGE, which
// marks a place instead.
std::optional<std::string> PlaceholderValue(std::string_view matchName);

// A random saying of SPRÜCHE.TVL.
std::string PickSaying();

// Whether a byte ends a placeholder name.
bool EndsPlaceholderName(uint8_t byte);

}  // namespace torvel

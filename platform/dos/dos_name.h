// DOS file names: the 8.3 form DOS gives every name it is handed, names
// from outside checked before they reach a path, and DOS wildcards.
// Names are CP437 bytes.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// A character upper-cased the way DOS does it for file names: ASCII
// letters, and the CP437 letters of the German code page with a capital
// (ä ö ü é å æ ñ ç).
char UpperCaseDosChar(char c);

// The name DOS would store for `name` (one path component): upper-cased,
// blanks and dots at the end of the name and of the extension dropped,
// the name cut to 8 and the extension to 3 characters ("autoreorg.tvl"
// -> "AUTOREOR.TVL", "PUFFER." -> "PUFFER"). Empty when DOS would refuse
// the name (a character DOS forbids, two dots, no name before the dot,
// "." or "..").
std::string CanonicalDosName(std::string_view name);

// The DOS name under which a host directory entry is seen (UTF-8 host
// name): characters that CP437 or DOS lacks become '_', text behind a
// second dot is dropped, then as CanonicalDosName. Empty for host names
// that DOS cannot see at all (those starting with a dot).
std::string DosNameOfHostName(std::string_view hostName);

// CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9 (any case), with or without
// an extension: DOS takes these as devices in every directory.
bool IsDosDeviceName(std::string_view name);

// A name from outside (a caller, a packet, an archive) that may be used
// as a file name as it stands: 1 to 8 name characters, optionally '.' and
// 1 to 3 extension characters, each a letter, a digit, a CP437 character
// from 80h up or one of _-!#&'()@^{}~; no device name. Such a name never
// leaves the directory it is joined to.
bool IsPlainDosFileName(std::string_view name);

// True when the canonical name `name` matches the DOS wildcard `pattern`:
// both are split into 8 + 3 characters, '*' fills the rest of its part
// with '?', '?' matches one character or nothing at the end of a part.
// "*.*" and "*" match every name; "POLLDAT.*" matches "POLLDAT" too;
// "*." matches names without extension.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name);

// True when `text` holds a wildcard character.
bool HasDosWildcard(std::string_view text);

}  // namespace torvel

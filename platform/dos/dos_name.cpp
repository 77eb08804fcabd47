/*
 * Brings file names into 8.3 form and compares them with wildcards, working on single CP437 bytes.
 * CanonicalDosName is the strict gate: it returns the upper-case name, or an empty string for one
 * DOS refuses. DosNameOfHostName first bends a host name into shape and then passes it through
 * that gate, while IsPlainDosFileName only judges and changes nothing. No state is kept between
 * calls.
 */
#include "platform/dos/dos_name.h"

#include <array>
#include <cstdint>

#include "platform/text/cp437.h"

namespace torvel {

namespace {

constexpr size_t kNameLength = 8;
constexpr size_t kExtensionLength = 3;

// Characters DOS refuses in a file name; '.' is handled by the split.
bool IsForbiddenInDosName(char c) {
  // Where char is signed, letters from 0x80 up are negative and would be refused as control
  // characters without this cast.
  auto b = static_cast<uint8_t>(c);
  if (b < 0x20)
    return true;
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

void DropTrailing(std::string& text, std::string_view characters) {
  while (!text.empty() && characters.find(text.back()) != std::string::npos)
    text.pop_back();
}

std::string UpperCased(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = UpperCaseDosChar(c);
  return out;
}

struct NameParts {
  std::string Name;
  std::string Extension;
};

// Splits at the first dot; the part behind it may still hold dots.
NameParts SplitAtFirstDot(std::string_view name) {
  // "A.B.C" becomes "A" and "B.C". "A" and "A." give the same parts, so a caller that must tell
  // them apart has to look for the dot itself.
  size_t dot = name.find('.');
  if (dot == std::string_view::npos)
    return {std::string(name), {}};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

// The 8 or 3 characters of one part of a wildcard pattern.
std::string WildcardTemplate(std::string_view part, size_t length) {
  std::string out;
  for (char c : part) {
    if (out.size() == length)
      break;
    if (c == '*') {
      out.append(length - out.size(), '?');
      break;
    }
    out.push_back(UpperCaseDosChar(c));
  }
  out.append(length - out.size(), ' ');
  return out;
}

// Cuts or pads with spaces to exactly `length`, so that names and templates line up by position.
std::string PaddedPart(std::string_view part, size_t length) {
  std::string out(part.substr(0, length));
  out.append(length - out.size(), ' ');
  return out;
}

}  // namespace

char UpperCaseDosChar(char c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<char>(c - 'a' + 'A');
  switch (static_cast<uint8_t>(c)) {
    case 0x84:  // ä
      return static_cast<char>(0x8E);
    case 0x94:  // ö
      return static_cast<char>(0x99);
    case 0x81:  // ü
      return static_cast<char>(0x9A);
    case 0x82:  // é
      return static_cast<char>(0x90);
    case 0x86:  // å
      return static_cast<char>(0x8F);
    case 0x91:  // æ
      return static_cast<char>(0x92);
    case 0xA4:  // ñ
      return static_cast<char>(0xA5);
    case 0x87:  // ç
      return static_cast<char>(0x80);
    // Letters without a capital in CP437, such as 0x85 (à), stay as they are.
    default:
      return c;
  }
}

std::string CanonicalDosName(std::string_view name) {
  if (name.empty() || name == "." || name == "..")
    return {};
  // The whole name is tested before it is cut, so a forbidden character beyond the eighth place
  // still refuses it.
  for (char c : name)
    if (IsForbiddenInDosName(c))
      return {};
  NameParts parts = SplitAtFirstDot(name);
  // Trailing dots go, so "A.TXT." is "A.TXT"; a dot still inside the extension, as in "A.B.C",
  // refuses the name below.
  DropTrailing(parts.Extension, " .");
  DropTrailing(parts.Name, " ");
  if (parts.Extension.find('.') != std::string::npos)
    return {};
  if (parts.Name.empty() || parts.Name.front() == ' ')
    return {};
  if (parts.Name.size() > kNameLength)
    parts.Name.resize(kNameLength);
  if (parts.Extension.size() > kExtensionLength)
    parts.Extension.resize(kExtensionLength);
  // Cutting can expose a new trailing space: "ABCDEFG HIJ" is cut to "ABCDEFG " and ends as
  // "ABCDEFG".
  DropTrailing(parts.Name, " ");
  DropTrailing(parts.Extension, " ");
  std::string out = UpperCased(parts.Name);
  if (!parts.Extension.empty())
    out += "." + UpperCased(parts.Extension);
  return out;
}

// Empty for host names that start with a dot, and for those the canonical form refuses, such as
// one with a leading space. Different host names can share a result: "longfilename1" and
// "longfilename2" both give "LONGFILE".
std::string DosNameOfHostName(std::string_view hostName) {
  if (hostName.empty() || hostName.front() == '.')
    return {};
  // Converted before any cutting, so the limits of 8 and 3 count letters and not UTF-8 bytes.
  std::string cp437 = Utf8ToCp437Lossy(hostName, '_');
  NameParts parts = SplitAtFirstDot(cp437);
  // Anything from the second dot on is dropped: "a.b.c" gives "A.B".
  size_t secondDot = parts.Extension.find('.');
  if (secondDot != std::string::npos)
    parts.Extension.resize(secondDot);
  for (std::string* part : {&parts.Name, &parts.Extension})
    for (char& c : *part)
      if (IsForbiddenInDosName(c))
        c = '_';
  if (parts.Extension.empty())
    return CanonicalDosName(parts.Name);
  return CanonicalDosName(parts.Name + "." + parts.Extension);
}

// The extension does not matter: "nul.txt" is a device too. COM and LPT need exactly one digit
// from 1 to 9, so "COM0" and "COM10" are ordinary names.
bool IsDosDeviceName(std::string_view name) {
  std::string base = UpperCased(SplitAtFirstDot(name).Name);
  DropTrailing(base, " ");
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
    return true;
  if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")))
    return base[3] >= '1' && base[3] <= '9';
  return false;
}

bool IsPlainDosFileName(std::string_view name) {
  static constexpr std::string_view kMarks = "_-!#&'()@^{}~";
  auto isPlainChar = [](char c) {
    auto b = static_cast<uint8_t>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') || b >= 0x80 ||
           kMarks.find(c) != std::string_view::npos;
  };
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kNameLength)
    return false;
  // Stricter than CanonicalDosName: "A." is refused, and overlong parts are not cut. A second dot
  // lands in the extension and fails the character test.
  if (dot != std::string_view::npos &&
      (extension.empty() || extension.size() > kExtensionLength))
    return false;
  for (char c : base)
    if (!isPlainChar(c))
      return false;
  for (char c : extension)
    if (!isPlainChar(c))
      return false;
  return !IsDosDeviceName(name);
}

bool MatchesDosWildcard(std::string_view pattern, std::string_view name) {
  NameParts patternParts = SplitAtFirstDot(pattern);
  // Without a dot only a '*' opens the extension: "POLL" and "*." match just names that have none.
  bool hasDot = pattern.find('.') != std::string_view::npos;
  std::string nameTemplate = WildcardTemplate(patternParts.Name, kNameLength);
  // "*" and "POLL*" stand for "*.*" and "POLL*.*", as every DOS program
  // that takes a mask treats them.
  bool anyExtension =
      !hasDot && patternParts.Name.find('*') != std::string::npos;
  std::string extensionTemplate =
      anyExtension ? std::string(kExtensionLength, '?')
                   : WildcardTemplate(patternParts.Extension, kExtensionLength);

  NameParts nameParts = SplitAtFirstDot(name);
  // The name becomes 11 characters, "A.TXT" being "A", seven spaces and "TXT". A '?' also accepts
  // padding, so "A?.TXT" matches "A.TXT".
  std::string padded =
      PaddedPart(UpperCased(nameParts.Name), kNameLength) +
      PaddedPart(UpperCased(nameParts.Extension), kExtensionLength);
  std::string wanted = nameTemplate + extensionTemplate;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i] != '?' && wanted[i] != padded[i])
      return false;
  return true;
}

bool HasDosWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace torvel

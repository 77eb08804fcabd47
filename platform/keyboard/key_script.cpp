/*
 * Turns a key script, a line of key names and quoted texts, into the list of key pairs it stands
 * for. ParseKeyScript walks the script once: quoted text goes to TakeQuotedText, which adds a key
 * per character, and other words go to KeyNamed, which strips the modifiers and then tries the
 * kinds of names in turn. The first error ends the parse, and no partial list is returned.
 */
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/keyboard/keyboard.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Takes the SHIFT-, CTRL- and ALT- prefixes off a key name.
uint8_t TakeModifiers(std::string& name) {
  static constexpr struct {
    std::string_view Prefix;
    uint8_t Modifier;
  } kPrefixes[] = {
      {"SHIFT-", kModShift}, {"CTRL-", kModCtrl}, {"ALT-", kModAlt}};
  uint8_t modifiers = 0;
  // Passes repeat until one finds no prefix, so the order does not matter: ALT-SHIFT-F1 loses ALT-
  // in the first pass and SHIFT- in the second.
  for (bool found = true; found;) {
    found = false;
    for (const auto& prefix : kPrefixes) {
      // The name must be longer than the prefix, so it never becomes empty; ALT-- leaves "-", the
      // Alt-minus key.
      if (name.size() > prefix.Prefix.size() &&
          name.starts_with(prefix.Prefix)) {
        modifiers |= prefix.Modifier;
        name.erase(0, prefix.Prefix.size());
        found = true;
      }
    }
  }
  return modifiers;
}

std::optional<EditingKey> EditingKeyNamed(std::string_view name) {
  static constexpr struct {
    std::string_view Name;
    EditingKey Key;
  } kNames[] = {{"HOME", EditingKey::kHome},   {"UP", EditingKey::kUp},
                {"PGUP", EditingKey::kPgUp},   {"LEFT", EditingKey::kLeft},
                {"RIGHT", EditingKey::kRight}, {"END", EditingKey::kEnd},
                {"DOWN", EditingKey::kDown},   {"PGDN", EditingKey::kPgDn},
                {"INS", EditingKey::kIns},     {"DEL", EditingKey::kDel}};
  for (const auto& entry : kNames)
    if (entry.Name == name)
      return entry.Key;
  return std::nullopt;
}

std::optional<KeyPair> KeyNamed(std::string_view word) {
  std::string name = Upper(word);
  const uint8_t modifiers = TakeModifiers(name);
  // The digit is required so that ALT-F reaches the single-letter case below.
  if (name.size() >= 2 && name[0] == 'F' &&
      std::isdigit(static_cast<unsigned char>(name[1]))) {
    int number = std::atoi(name.c_str() + 1);
    // Writing the number back rejects F01 and F1X, which atoi also reads as 1.
    if (number >= 1 && number <= 12 && name == "F" + std::to_string(number))
      return FunctionKey(number, modifiers);
    return std::nullopt;
  }
  if (auto editing = EditingKeyNamed(name))
    return EditingKeyPair(*editing, modifiers);
  if (name == "PRTSC" && modifiers == kModCtrl)
    return KeyPair{0, scan::kCtrlPrtSc, kModCtrl};
  // Shift-Tab is an extended key with character 0; otherwise Tab keeps character 9.
  if (name == "TAB")
    return modifiers == kModShift ? KeyPair{0, scan::kTab, kModShift}
                                  : KeyPair{9, scan::kTab, modifiers};
  // These names take no modifiers: CTRL-ENTER falls through and is unknown.
  if (modifiers == 0) {
    if (name == "ENTER")
      return CharKey(13);
    if (name == "ESC")
      return EscapeKey();
    if (name == "BS" || name == "BACKSPACE")
      return CharKey(8);
    if (name == "SPACE")
      return CharKey(' ');
  }
  if (name.size() == 1) {
    const auto c =
        static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(name[0])));
    // The modifiers must match exactly, so CTRL-ALT-X is refused. A bare letter is too; plain
    // characters have to be quoted.
    if (modifiers == kModAlt)
      return AltKey(c);
    if (modifiers == kModCtrl && c >= 'a' && c <= 'z')
      return CtrlKey(c);
  }
  return std::nullopt;
}

// A quoted text: the position after its closing quote, and its keys.
bool TakeQuotedText(std::string_view script, std::size_t& at,
                    std::vector<KeyPair>& keys) {
  std::string text;
  for (++at; at < script.size(); ++at) {
    char c = script[at];
    if (c == '"') {
      ++at;
      // Keys are added only after the whole text has been converted, so a failure leaves the list
      // as it was.
      auto cp437 = Utf8ToCp437(text);
      if (!cp437)
        return false;
      for (char b : *cp437)
        keys.push_back(CharKey(static_cast<uint8_t>(b)));
      return true;
    }
    // A backslash takes the next character literally, which is how a quote gets into the text.
    if (c == '\\' && at + 1 < script.size())
      c = script[++at];
    text.push_back(c);
  }
  // The script ended before the closing quote.
  return false;
}

}  // namespace

std::optional<std::vector<KeyPair>> ParseKeyScript(std::string_view script,
                                                   std::string* error) {
  std::vector<KeyPair> keys;
  std::size_t at = 0;
  auto fail = [&](std::string message) -> std::optional<std::vector<KeyPair>> {
    if (error)
      *error = std::move(message);
    return std::nullopt;
  };
  while (at < script.size()) {
    if (std::isspace(static_cast<unsigned char>(script[at]))) {
      ++at;
      continue;
    }
    if (script[at] == '"') {
      if (!TakeQuotedText(script, at, keys))
        return fail("bad quoted text in key script");
      // No space is needed after a closing quote: "ab"ENTER gives three keys.
      continue;
    }
    std::size_t end = at;
    // Only white space ends a word, so a quote inside it becomes part of the name.
    while (end < script.size() &&
           !std::isspace(static_cast<unsigned char>(script[end])))
      ++end;
    std::string_view word = script.substr(at, end - at);
    auto key = KeyNamed(word);
    if (!key)
      return fail("unknown key in key script: " + std::string(word));
    keys.push_back(*key);
    at = end;
  }
  // An empty or blank script succeeds with an empty list.
  return keys;
}

}  // namespace torvel

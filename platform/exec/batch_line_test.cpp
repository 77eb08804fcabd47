/*
 * Checks the line functions on their own, with no interpreter, files or programs. Most of the
 * checks are tables of an input line and the parts expected from it, and each table check prints
 * its line on failure.
 */
#include "platform/exec/batch_line.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandTail, SplitsOnBlanksAndTabsOnly) {
  EXPECT_EQ(SplitCommandTail("ZM  -c2\tsz  C:\\X.ZIP "),
            (Words{"ZM", "-c2", "sz", "C:\\X.ZIP"}));
  // Quotes group nothing: "e f" in quotes becomes two words that each keep one quote character.
  EXPECT_EQ(SplitCommandTail("a,b;c=d \"e f\""),
            (Words{"a,b;c=d", "\"e", "f\""}));
  EXPECT_TRUE(SplitCommandTail("   ").empty());
}

TEST(SplitBatchParameters, SeparatesAsDosDoes) {
  // Comma, semicolon, equals sign and a double blank each separate just once, so no empty
  // parameter appears between them.
  EXPECT_EQ(SplitBatchParameters("001,SYSOP;LOKAL=x  y"),
            (Words{"001", "SYSOP", "LOKAL", "x", "y"}));
}

TEST(ExpandBatchLine, ReplacesParametersVariablesAndPercent) {
  const std::map<std::string, std::string> environment = {{"PORT", "002"},
                                                          {"TORVEL", "C:"}};
  // The keys are upper case and the search is exact. "%torvel%" and "%Port%" are found only
  // because the expansion passes the name in upper case.
  auto variable = [&](const std::string& name) -> std::optional<std::string> {
    auto found = environment.find(name);
    if (found == environment.end())
      return std::nullopt;
    return found->second;
  };
  const Words parameters = {"X.BAT", "1", "zwei"};
  struct Case {
    const char* line;
    const char* expanded;
  };
  // %3 and %9 lie beyond the three parameters and expand to nothing. The last two lines hold a '%'
  // without a partner, which vanishes while the text around it stays.
  const Case cases[] = {
      {"%0 %1 %2 [%3] [%9]", "X.BAT 1 zwei [] []"},
      {"100%% fertig", "100% fertig"},
      {"%torvel%\\TORVEL %Port%", "C:\\TORVEL 002"},
      {"[%UNBEKANNT%]", "[]"},
      {"50% weg", "50 weg"},
      {"am Ende %", "am Ende "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandBatchLine(c.line, parameters, variable), c.expanded)
        << c.line;
}

TEST(ParseCommandLine, TakesQuietMarkAndRedirectionAnywhere) {
  struct Case {
    const char* line;
    bool quiet;
    const char* text;
    const char* target;  // nullptr: no redirection
    bool append;
  };
  // The expected text of the GUS line has two blanks before "/N", one from each side of the
  // removed redirection. In the last line both targets are taken out of the text, and B.TXT wins
  // as the later one.
  const Case cases[] = {
      {"@echo off", true, "echo off", nullptr, false},
      {"  @ ECHO Hallo", true, "ECHO Hallo", nullptr, false},
      {"UART.COM 2 >NUL", false, "UART.COM 2", "NUL", false},
      {"UART.COM 2 >TEST.", false, "UART.COM 2", "TEST.", false},
      {"G:\\TORVEL\\PACKER\\GUS.EXE A.ZIP FILE_ID.DIZ "
       ">G:\\TORVEL\\PROGRAMM\\TEMP.TVL /N",
       false, "G:\\TORVEL\\PACKER\\GUS.EXE A.ZIP FILE_ID.DIZ  /N",
       "G:\\TORVEL\\PROGRAMM\\TEMP.TVL", false},
      {"echo fertig>>LOG.TXT", false, "echo fertig", "LOG.TXT", true},
      {"X > A.TXT > B.TXT", false, "X", "B.TXT", false},
  };
  for (const auto& c : cases) {
    ParsedLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.Quiet, c.quiet) << c.line;
    EXPECT_EQ(parsed.Text, c.text) << c.line;
    // Must be an ASSERT: going on after a mismatch could read the target of an empty optional.
    ASSERT_EQ(parsed.Output.has_value(), c.target != nullptr) << c.line;
    if (c.target) {
      EXPECT_EQ(parsed.Output->Target, c.target) << c.line;
      EXPECT_EQ(parsed.Output->Append, c.append) << c.line;
    }
    EXPECT_FALSE(parsed.BadRedirection);
  }
  // The '>' has nothing after it, so the flag is the sign that the line cannot be redirected as
  // written.
  EXPECT_TRUE(ParseCommandLine("ECHO x >").BadRedirection);
}

TEST(LabelOfLine, ComparesEightUpperCaseCharacters) {
  EXPECT_EQ(LabelOfLine(":ok"), "OK");
  EXPECT_EQ(LabelOfLine("  :ENDE rest"), "ENDE");
  EXPECT_EQ(LabelOfLine(":Verzeichnis"), "VERZEICH");
  EXPECT_EQ(LabelOfLine("GOTO ok"), std::nullopt);
  // GOTO arguments come without a colon or with one; both forms must meet the name taken from the
  // label line.
  EXPECT_EQ(NormaliseLabel("not"), NormaliseLabel("NOT"));
  EXPECT_EQ(NormaliseLabel(":Ende"), "ENDE");
  EXPECT_EQ(NormaliseLabel("verzeichnisse"), "VERZEICH");
}

TEST(SplitCommand, FindsOwnCommandsEvenGluedToTheirArgument) {
  struct Case {
    const char* text;
    const char* verb;
    const char* rest;
    bool internal;
  };
  // The near misses matter most: "CDROM.EXE" and "ECHOES" begin like own commands but have more
  // letters, so they stay program names. An own Verb comes back in upper case, while "checker.exe"
  // keeps its spelling. "ECHO  zwei" loses one blank and shows the other.
  const Case cases[] = {
      {"CD\\TORVEL\\PROGRAMM", "CD", "\\TORVEL\\PROGRAMM", true},
      {"cd ..", "CD", "..", true},
      {"CD..", "CD", "..", true},
      {"ECHO.", "ECHO", ".", true},
      {"echo Multi-Poll: Abend", "ECHO", "Multi-Poll: Abend", true},
      {"ECHO  zwei", "ECHO", " zwei", true},
      {"echo", "ECHO", "", true},
      {"d:", "D:", "", true},
      {"LH ATCAPI.COM /D", "LH", "ATCAPI.COM /D", true},
      {"IF ERRORLEVEL 1 GOTO not", "IF", "ERRORLEVEL 1 GOTO not", true},
      {"C:\\TORVEL\\PROGRAMM\\KOLBURT OK 001", "C:\\TORVEL\\PROGRAMM\\KOLBURT",
       "OK 001", false},
      {"checker.exe  002", "checker.exe", "002", false},
      {"CDROM.EXE", "CDROM.EXE", "", false},
      {"ECHOES", "ECHOES", "", false},
      {"COPY A B", "COPY", "A B", false},
  };
  for (const auto& c : cases) {
    CommandWords words = SplitCommand(c.text);
    EXPECT_EQ(words.Verb, c.verb) << c.text;
    EXPECT_EQ(words.Rest, c.rest) << c.text;
    EXPECT_EQ(words.Internal, c.internal) << c.text;
  }
}

}  // namespace
}  // namespace torvel

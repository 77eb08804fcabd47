// For the tests of FILEPICK: an installation on C: with a second drive D:
// and a third A:, the node files the port loader needs, the local screen,
// keyboard and a virtual clock, and a stand-in for the unpacker GUS.EXE
// that the description scan runs through the command interpreter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/install_tree.h"
#include "base/screen_test_fixture.h"
#include "platform/dos/drives.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

// An "archive" for the stand-in unpacker: each member is the lines behind
// a line "== <member> ==", up to the next such line.
inline std::string UnpackerArchive(
    const std::vector<std::pair<std::string, std::vector<std::string>>>&
        members) {
  std::string bytes = "PK\x03\x04\n";
  for (const auto& [member, lines] : members) {
    bytes += "== " + member + " ==\n";
    for (const auto& line : lines)
      bytes += line + "\r\n";
  }
  return bytes;
}

class FilePickTest : public LocalScreenTest {
 protected:
  FilePickTest() {
    SetDriveRoot('A', driveA_.Path().string());
    tree_.WriteFile(Program("ADR&IRQ.TVL"), std::string(24, '\0'));
  }
  ~FilePickTest() override { SetNodeDriveLetter(""); }

  static std::string Program(std::string_view name) {
    return "C:\\TORVEL\\PROGRAMM\\" + std::string(name);
  }

  // C:\TORVEL\PACKER\GUS.EXE: a script that finds the archive of its DOS
  // path on drive C: or D:, leaves the member in its working directory,
  // and logs "<archive>|<member>|<option>|<working directory>".
  void InstallUnpacker(std::string_view extra = "") const {
    const std::string script =
        "#!/bin/sh\n"
        "echo \"$1|$2|$3|$(pwd)\" >> '" +
        UnpackerLog().string() +
        "'\n"
        "case \"$1\" in\n"
        "  [Cc]:*) root='" +
        tree_.Root('C').string() +
        "' ;;\n"
        "  [Dd]:*) root='" +
        tree_.Root('D').string() +
        "' ;;\n"
        "  *) exit 1 ;;\n"
        "esac\n"
        "host=\"$root$(printf '%s' \"$1\" | cut -c3- | tr '\\\\' /)\"\n"
        "[ -f \"$host\" ] || exit 1\n"
        "echo \"GUS: $2 aus $1\"\n"
        "awk -v m=\"== $2 ==\" '/^== / { f = ($0 == m); next } f { print }' "
        "\"$host\" > \"$2\"\n"
        "[ -s \"$2\" ] || rm -f \"$2\"\n" +
        std::string(extra);
    const char* unpacker = "C:\\TORVEL\\PACKER\\GUS.EXE";
    tree_.WriteFile(unpacker, script);
    std::filesystem::permissions(tree_.HostPath(unpacker),
                                 std::filesystem::perms::owner_all);
  }
  std::filesystem::path UnpackerLog() const {
    return tree_.Root() / "unpacker.log";
  }
  std::vector<std::string> UnpackerRuns() const {
    return SplitText(ReadHostFile(UnpackerLog()), "\n");
  }
  // The lines of a text file of the tree (CR LF), without their ends.
  std::vector<std::string> Lines(std::string_view dosPath) const {
    return SplitText(tree_.ReadFile(dosPath), "\r\n");
  }
  static std::vector<std::string> SplitText(const std::string& text,
                                            std::string_view end) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t stop = std::min(text.find(end, start), text.size());
      parts.push_back(text.substr(start, stop - start));
      start = stop + end.size();
    }
    return parts;
  }

  TempTree tree_{TempTreeOptions{true}};
  TempDirectory driveA_;
  ScopedVariable comspec_{"COMSPEC", TORVEL_BIN_DIR "/COMMAND"};
};

}  // namespace torvel::testing

// "ANSIs der Mailbox -> Editor:": the caller pictures of \TORVEL\TEXTE,
// the painter that edits them, and the date rules of LOGINs.TVL and
// LOGOFFs.TVL.
#include <memory>
#include <string>
#include <vector>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/text_routines.h"
#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_support.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr uint16_t cmEditorSettings = 15;
constexpr uint16_t cmLoginRules = 17;
constexpr uint16_t cmLogoffRules = 13;

// A plain DOS file name: letters, digits and the few signs DOS names
// commonly hold, no path, no blank.  Picture and painter names go into the
// command line of the node's batch file; anything else could add
// arguments or reach outside the painter's directory.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 12 || name.front() == '.')
    return false;
  int dots = 0;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '.') {
      ++dots;
      continue;
    }
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
          (c >= '0' && c <= '9') || c == '_' || c == '-' || u >= 0x80))
      return false;
  }
  return dots <= 1;
}

std::string ReadEditorName(const std::string& path) {
  if (!FileExists(path))
    WriteTextFileAtomic(path, {"A3E.EXE"});
  auto lines = ReadTextLines(path);
  return lines && !lines->empty() ? lines->front() : std::string();
}

// The pictures, also written to the work list ANSIS.
std::vector<std::string> ListPictures(const NodeSettings& node) {
  std::vector<std::string> names;
  if (auto found =
          FindFiles(TreeDirectoryOf(node, "TEXTE") + "\\*.ANS", kAttrArchive))
    for (const FoundFile& file : *found)
      if (!file.IsDirectory && IsPlainFileName(file.Name))
        names.push_back(file.Name);
  WriteTextFileAtomic("ANSIS.", names);
  return names;
}

ListChoice RunAnsiDialog(const std::string& editor,
                         std::vector<std::string> pictures) {
  auto dialog = std::make_unique<TDialog>(
      TRect(15, 2, 66, 20), "ANSIs der Mailbox -> Editor: " + editor);
  dialog->Palette = wpBlueWindow;
  dialog->EndsOnAnyButton = true;
  auto* bar =
      dialog->Insert(std::make_unique<TScrollBar>(TRect(16, 1, 17, 16)));
  auto* list =
      dialog->Insert(std::make_unique<TListBox>(TRect(2, 1, 16, 16), bar));
  list->NewList(std::move(pictures));
  const struct {
    const char* Title;
    int Top;
    uint16_t Command;
  } buttons[] = {{"~B~earbeiten", 2, cmOK},
                 {"~E~ditor-Einstellungen", 5, cmEditorSettings},
                 {"~Z~eitliche Ansis beim LOGIN", 7, cmLoginRules},
                 {"Ze~i~tliche Ansis beim LOGOFF", 9, cmLogoffRules},
                 {"~H~ilfe (F1)", 12, cmHelp},
                 {"~A~bbrechen", 15, cmCancel}};
  for (const auto& b : buttons)
    dialog->Insert(std::make_unique<TButton>(TRect(17, b.Top, 50, b.Top + 2),
                                             b.Title, b.Command, bfNormal));
  dialog->SelectNext(false);
  dialog->HelpCtx = 35;
  return ExecListDialog(std::move(dialog), list);
}

void EditDateRules(const NodeSettings& node, std::string_view when) {
  const std::string path = ProgramFileOf(
      node, std::string(when) == "LOGIN" ? "LOGINs.TVL" : "LOGOFFs.TVL");
  if (!IsFileNonEmpty(path))
    WriteTextFileAtomic(
        path, {"; Ansi-Bilder beim " + std::string(when) +
                   " anzeigen an bestimmten Tagen oder",
               "; zu bestimmten Zeitspannen. Beispiel: Ostern ...", ";",
               "; Aufbau: TT.MM.JJJJ=Ansi-Datei mit Pfad",
               ";         TT.MM.JJJJ-TT.MM.JJJJ=Ansi-Datei mit Pfad"});
  EditTextFileWindow(path, "ANSIs beim " + std::string(when), 35);
}

void AskEditorName(const std::string& path, const std::string& editor) {
  std::string name = editor;
  if (InputBox("ANSI-EDITOR", "Datei in \\TORVEL\\ANSPAINT:", name, 12) != cmOK)
    return;
  if (!IsPlainFileName(name)) {
    ShowErrorBox("Bitte nur einen Dateinamen ohne Pfad angeben !!");
    return;
  }
  WriteTextFileAtomic(path, {name});
}

}  // namespace

void EditAnsiScreens(const NodeSettings& node) {
  if (!Application)
    return;
  const std::string editorFile = ProgramFileOf(node, "ANSIEDIT.TVL");
  for (;;) {
    const std::string editor = ReadEditorName(editorFile);
    const std::vector<std::string> pictures = ListPictures(node);
    const ListChoice choice = RunAnsiDialog(editor, pictures);
    switch (choice.Command) {
      case cmOK: {
        if (choice.Selected < 0 ||
            static_cast<std::size_t>(choice.Selected) >= pictures.size()) {
          ShowErrorBox("Keine ANSI-Bilder in \\TORVEL\\TEXTE !!");
          break;
        }
        if (!IsPlainFileName(editor)) {
          ShowErrorBox("ANSI-EDITOR bitte neu einstellen !!");
          break;
        }
        const std::string& picture =
            pictures[static_cast<std::size_t>(choice.Selected)];
        // The console comes back into this dialog after the painter.
        WriteTextFileAtomic(ProgramFileOf(node, "TVLT." + node.Port), {"5"});
        const std::string drive = node.NodeDrive;
        RunAfterExit("", true, node.Port,
                     drive + ":\\TORVEL\\ANSPAINT\\" + editor + " " + drive +
                         ":\\TORVEL\\TEXTE\\" + picture);
      }
      case cmEditorSettings:
        AskEditorName(editorFile, editor);
        break;
      case cmLoginRules:
        EditDateRules(node, "LOGIN");
        break;
      case cmLogoffRules:
        EditDateRules(node, "LOGOFF");
        break;
      default:
        return;
    }
  }
}

}  // namespace torvel

#include "base/progress.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/local_screen.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr std::size_t kCopyBlock = 10000;
constexpr std::size_t kProgressBlock = 5000;
constexpr int kBoxWidth = 55;

void ReportInWaitBox(const std::string& text, int seconds) {
  ShowWaitBox(text);
  Beep();
  SleepMilliseconds(seconds * 1000);
}

bool TargetExists(std::string_view target) {
  return GetDosFileInfo(target).Exists;
}

bool IsUsableSource(std::string_view source) {
  const DosFileInfo info = GetDosFileInfo(source);
  return info.Exists && !info.IsDirectory;
}

// Source and target are one file (the same name, another spelling of it,
// or a second link): copying would only lose it.
bool IsSameFile(std::string_view source, std::string_view target) {
  auto from = ResolveDosPath(source);
  auto to = ResolveDosPath(target);
  if (!from || !to || !to->Exists)
    return false;
  struct stat a {};
  struct stat b {};
  if (stat(from->Host.c_str(), &a) != 0 || stat(to->Host.c_str(), &b) != 0)
    return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The free space of the drive the target is on, not of the current drive:
// a copy to another drive is measured where it lands.
bool HasRoomFor(std::string_view target, int64_t size) {
  auto path = ParseDosPath(target);
  if (!path)
    return true;  // creating the target will fail and say so
  auto free = DriveFreeSpace(path->Drive);
  return !free || *free >= size;
}

void ShowNoRoomAndWait() {
  Screen& screen = GetScreen();
  screen.TextMode(kTextModeCo80);
  screen.TextColor(7);
  screen.ClrScr();
  screen.Write(
      "\r\n"
      "Nicht genug Platz auf dem Datenträger !!\r\n"
      "Programm abgebrochen !!\r\n"
      "\r\n"_cp);
  try {
    GetKeyboard().ReadKeyPair();
  } catch (const KeyInputEnded&) {
    // No keyboard (an unattended run): nobody can press the key.
  }
}

// Reads blocks until a read gives nothing; `afterBlock` runs after each
// pass, the last, empty one too.  A failing read or write raises.
void CopyBlocks(DosFile& from, DosFile& to, std::size_t blockSize,
                const std::function<void()>& afterBlock) {
  std::vector<char> block(blockSize);
  for (;;) {
    const std::size_t n = from.Read(block.data(), block.size());
    if (n > 0)
      to.Write(std::string_view(block.data(), n));
    if (afterBlock)
      afterBlock();
    if (n == 0)
      return;
  }
}

// Copies into a temp file beside the target and renames it over the
// target once every byte is written; false when anything failed, and the
// target is then as it was.
bool CopyThrough(DosFile& from, AtomicWriter& writer, std::size_t blockSize,
                 const std::function<void()>& afterBlock) {
  try {
    CopyBlocks(from, writer.File(), blockSize, afterBlock);
  } catch (const RunTimeError&) {
    return false;
  }
  return writer.Commit() == kDosOk;
}

void DrawProgressFrame(std::string_view title, int x, int y, bool quiet) {
  if (!quiet) {
    DrawShadowBox(x - 1, y, x + 53, y + 5, 0, 7, true);
    WriteCentered(
        x - 1, x + 53, y, 0, 7,
        title.substr(0, std::min<std::size_t>(title.size(), kBoxWidth)));
  }
  WriteAt(x + 1, y + 3,
          "0%" + std::string(22, '\xC4') + "50%" + std::string(20, '\xC4') +
              "100%");
  const int background = GetScreen().TextAttr();
  GetScreen().SetTextAttr(0x70);
  FillRow(x + 2, y + 4, 50, 0xB1);
  GetScreen().SetTextAttr(static_cast<uint8_t>(background));
}

// What a copy routine shows when a step fails, and for how many seconds.
struct CopyMessages {
  std::string SourceMissing;
  int SourceMissingSeconds;
  std::string SourceUnreadable;
  int SourceUnreadableSeconds;
  std::string Uncreatable;
  int UncreatableSeconds;
};

// The steps before a copy: the source is there and can be read, it is not
// the target itself, and the target's drive has room for it.  The open
// source, or nothing once the failure has been shown.
std::optional<DosFile> OpenCopySource(std::string_view source,
                                      std::string_view target,
                                      const CopyMessages& messages) {
  if (!IsUsableSource(source)) {
    ReportInWaitBox(messages.SourceMissing, messages.SourceMissingSeconds);
    return std::nullopt;
  }
  auto from = DosFile::Open(source, OpenMode::kRead);
  if (!from) {
    ReportInWaitBox(messages.SourceUnreadable,
                    messages.SourceUnreadableSeconds);
    return std::nullopt;
  }
  if (IsSameFile(source, target)) {
    ReportInWaitBox(messages.Uncreatable, messages.UncreatableSeconds);
    return std::nullopt;
  }
  if (!HasRoomFor(target, from->Size())) {
    ShowNoRoomAndWait();
    return std::nullopt;
  }
  return std::move(*from);
}

}  // namespace

int ProgressPercent(int64_t total, int64_t done) {
  if (done == 0)
    return 0;
  if (total == 0)
    return 100;
  // Pascal's Round: halves away from zero.
  return static_cast<int>(std::llround(static_cast<long double>(done) * 100.0L /
                                       static_cast<long double>(total)));
}

void ShowProgressBar(std::string_view title, int x, int y, int64_t total,
                     int64_t done, bool draw, bool quiet) {
  if (draw)
    DrawProgressFrame(title, x, y, quiet);
  const int percent = ProgressPercent(total, done);
  if (!quiet) {
    WriteAt(
        x + 1, y + 1,
        "Prozent: " + PadLeft(LongintToText(std::min(percent, 100)), 3) + "%");
    WriteAt(x + 1, y + 2,
            "Daten  : " + LongintToText(std::min(done, total)) + " von " +
                LongintToText(total));
  }
  if (percent >= 100)
    FillRow(x + 1, y + 4, 51, 0xDB);
  else if (done != 0)
    FillRow(x + 1, y + 4, percent / 2 + 1, 0xDB);
}

CopyResult CopyFile(std::string_view source, std::string_view target,
                    bool keepExisting) {
  if (keepExisting && TargetExists(target))
    return CopyResult::kTargetKept;
  const CopyMessages messages{
      std::string(source) + " nicht gefunden zum kopieren...",  5,
      std::string(source) + " nicht gefunden zum kopieren...",  5,
      std::string(target) + " konnte nicht angelegt werden !!", 2};
  auto from = OpenCopySource(source, target, messages);
  if (!from)
    return CopyResult::kFailed;
  auto writer = AtomicWriter::Begin(target);
  if (!writer || !CopyThrough(*from, *writer, kCopyBlock, nullptr)) {
    ReportInWaitBox(messages.Uncreatable, messages.UncreatableSeconds);
    return CopyResult::kFailed;
  }
  return CopyResult::kCopied;
}

CopyResult CopyFileWithProgress(std::string_view source,
                                std::string_view target, std::string_view title,
                                bool keepExisting, bool textModeAfter) {
  if (keepExisting && TargetExists(target))
    return CopyResult::kTargetKept;
  const CopyMessages messages{
      std::string(source) + " nicht da ????",
      5,
      std::string(source) + " nicht gefunden !! (EXPORT)",
      3,
      std::string(target) + " konnte nicht erstellt werden.",
      5};
  auto from = OpenCopySource(source, target, messages);
  if (!from)
    return CopyResult::kFailed;
  auto writer = AtomicWriter::Begin(target);
  if (!writer) {
    ReportInWaitBox(messages.Uncreatable, messages.UncreatableSeconds);
    Halt(1);
  }
  const int64_t size = from->Size();
  ShowProgressBar(title, 11, 13, size, 0, true, false);
  int64_t count = 0;
  const bool copied = CopyThrough(*from, *writer, kProgressBlock, [&] {
    count += static_cast<int64_t>(kProgressBlock);
    ShowProgressBar(title, 11, 13, size, count, false, false);
  });
  if (!copied)
    ReportInWaitBox(messages.Uncreatable, messages.UncreatableSeconds);
  if (textModeAfter) {
    GetScreen().TextBackground(0);
    GetScreen().TextColor(7);
    GetScreen().TextMode(kTextModeCo80);
  }
  return copied ? CopyResult::kCopied : CopyResult::kFailed;
}

}  // namespace torvel

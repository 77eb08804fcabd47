// The distributor screen and its status lines, in the screen's cell
// buffer (drawn to the sysop's terminal when there is one).
#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/progress.h"
#include "base/text_routines.h"
#include "net/distributor.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Labels start at columns 4 and 40 and are 18 characters long, so they end at 21 and 57; values at
// 23 and 59 leave one blank cell behind the colon. A longer label needs these columns moved.
constexpr int kLeftValue = 23;
constexpr int kRightValue = 59;
constexpr int kLabel = 14;
constexpr int kValue = 15;
constexpr int kPanel = 5;

void Value(int x, int y, const std::string& text) {
  WriteAt(x, y, kValue, kPanel, text);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// Without a value from TORVEL.NR the counter becomes 0. ShowRunCounters puts it in brackets behind
// the new boards, so it has to be read before they are drawn.
void Distributor::ReadBoardDirectoryCounter() {
  auto counter = ReadCounter(settings_.ProgramFile("TORVEL.NR"));
  boardDirectoryCounter_ = counter ? *counter : 0;
}

void Distributor::ShowDistributorScreen() {
  Screen& screen = GetScreen();
  screen.TextMode(settings_.Debug ? kTextModeCo80 + kTextModeFont8x8
                                  : kTextModeCo80);
  FillScreen(0xB1, 9);
  DrawShadowBox(2, 2, 77, 4, 3, 1, true);
  WriteAt(5, 3, 15, 1,
          "TVL-MAILER V1.00  -  Netzpost-Verteiler der TORVEL-Mailbox");
  DrawShadowBox(2, 7, 77, 22, 7, kPanel, true);
  const struct {
    int x, y;
    std::string text;
  } labels[] = {
      {4, 8, "HAUPTSERVER······:"_cp},   {40, 8, "SERVER-NAME······:"_cp},
      {4, 9, "NODE-NAME········:"_cp},   {40, 9, "VERTEILER-START··:"_cp},
      {4, 17, "Aktuelle Funktion:"_cp},  {4, 18, "Neue Netzbretter·:"_cp},
      {40, 18, "Pakete···········:"_cp}, {4, 19, "Verteilte Msgs···:"_cp},
      {40, 19, "Verteilte PMs····:"_cp}, {4, 20, "Aktuelles Paket··:"_cp},
      {40, 20, "DUPES / BINÄR····:"_cp}, {4, 21, "Mail-Absender····:"_cp},
  };
  for (const auto& label : labels) {
    // One label lies in row 17, so this box is drawn once, just before that label. A second label
    // in the row would draw it again.
    if (label.y == 17)
      DrawShadowBox(12, 12, 64, 15, 0, 7, false);
    WriteAt(label.x, label.y, kLabel, kPanel, label.text);
  }
}

// numbers_ is dereferenced here, so the message numbers must have been set up before the counters
// are first drawn.
void Distributor::ShowRunCounters() {
  Value(kLeftValue, 18,
        std::to_string(counts_.NewBoards) + " [" +
            std::to_string(boardDirectoryCounter_) + "]");
  // The two blanks wipe what a longer number left: 9 drawn over 10 would otherwise read 90.
  Value(kRightValue, 18, std::to_string(counts_.PacketsLeft) + "  ");
  Value(kLeftValue, 19,
        std::to_string(statistics_.BoardMessages) + " [" +
            std::to_string(numbers_->Next()) + "]");
  Value(kRightValue, 19, std::to_string(statistics_.PrivateMessages));
  Value(kLeftValue, 20, packetName_);
  Value(kRightValue, 20,
        std::to_string(counts_.Duplicates) + " / " +
            std::to_string(counts_.Binary));
}

// Counts as well as draws: Duplicates, TvlNet and Binary are raised here, and a binary message
// gets its entry in NET_BIN.TVL. It must therefore run once for a message; a second call to
// refresh the screen would count and log it twice. ShowRunCounters counts nothing and can serve
// for a plain redraw.
void Distributor::ShowMessageStatus() {
  Value(kLeftValue, 8, mainServer_);
  Value(kRightValue, 8, settings_.PollServer());
  Value(kLeftValue, 9, settings_.OwnNode());
  int minutes = 0, seconds = 0;
  ElapsedSinceLogin(minutes, seconds);
  Value(kRightValue, 9,
        startTime_ + " (" + std::to_string(minutes) + " / " +
            std::to_string(seconds) + ")");

  std::string status;
  bool privateMail = Contains(message_.Recipient, "@");
  if (privateMail) {
    if (message_.Subject == "BRETT -")
      status = "Brettabbestellung: " + message_.Sender;
    else if (message_.Subject == "BRETT +")
      status = "Brettbestellung: " + message_.Sender;
    else
      status = "Verteile PM: " + message_.Recipient;
  } else {
    status = "NET-Mail: " + message_.Recipient;
  }
  // A routing loop replaces whatever status was chosen above, so this test has to come after
  // those.
  if (IsRoutingLoop())
    status = privateMail ? "Lösche PM-DUPE"_cp
                         : "Lösche Brett-DUPE: "_cp + message_.Recipient;
  // The count depends on the word DUPE in the text just built, so rewording that status would stop
  // it. Private mail in a loop is shown but not counted.
  if (!privateMail && Contains(status, "DUPE"))
    ++counts_.Duplicates;
  if (Contains(message_.Recipient, "TVL-NET/"))
    ++counts_.TvlNet;
  // Padded so that a shorter status wipes a longer one: 54 cells from column 23 end at 76, one
  // short of the box edge at 77.
  Value(kLeftValue, 17, PadRight(status, 54));

  if (message_.Kind == "B") {
    ++counts_.Binary;
    Value(kLeftValue, 21,
          PadRight(message_.Sender + " (BIN: " + message_.Subject + ")", 40));
    AppendLog(settings_.ProgramFile("NET_BIN.TVL"),
              {message_.Subject, std::string(22, '\xCD') + " ",
               "Brett................: " + message_.Recipient,
               "Absender.............: " + message_.Sender,
               "Routing..............: " + message_.Route,
               "Dateigröße in Bytes..: "_cp + message_.Length,
               "Alter Betreff........: " + index_.Subject.Get(),
               "Abgesand am..........: " + message_.HeaderDate +
                   " um: " + message_.HeaderTime,
               "Einsortiert am.......: " + GetDateText() +
                   " um: " + GetTimeText(true),
               std::string(75, '\xCD')});
  } else {
    Value(kLeftValue, 21, PadRight(message_.Sender, 40));
  }
  ShowRunCounters();
  if (settings_.Debug)
    WriteAt(1, 23, "TVL-NET: " + std::to_string(counts_.TvlNet));
  ShowProgressBar(" Verteile Paket: ", 12, 10, packetSize_,
                  statistics_.PacketBytes, false, false);
}

}  // namespace torvel

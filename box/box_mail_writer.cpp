// The writers of the mail module behind BOX's "Nachricht schreiben": the
// same dialogues the console's local session uses, through the caller I/O.
#include "box/box_mail_writer.h"

#include <memory>

#include "call/call_state.h"
#include "console/mailer/mail_writer.h"

namespace torvel {

namespace {

class MailModuleWriter : public BoxMessageWriter {
 public:
  void WritePrivateMail(const NodeSettings&, const TUserRecord&) override {
    torvel::WritePrivateMail("", "");
  }
  void WriteBoardMessage(const NodeSettings&, const TUserRecord&,
                         const TBoardRecord& board) override {
    // The board writer writes into the call's current board.
    TCallState& state = CallState();
    const TBoardRecord* previous = state.CurrentBoard;
    state.CurrentBoard = &board;
    try {
      torvel::WriteBoardMessage("");
    } catch (...) {
      state.CurrentBoard = previous;
      throw;
    }
    state.CurrentBoard = previous;
  }
};

}  // namespace

void UseMailModuleWriters(const NodeSettings& node) {
  SetMailWriterSetup(LoadMailWriterSetup(node));
  SetMessageWriter(std::make_unique<MailModuleWriter>());
}

}  // namespace torvel

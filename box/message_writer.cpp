/*
 * Keeps the process's message writer in a function-local static, built on first use.
 * CurrentMessageWriter looks there on each call and otherwise returns a writer that shows a
 * refusal and waits for the caller.
 */
#include "box/message_writer.h"

#include <utility>

#include "call/caller_input.h"
#include "call/caller_output.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

class NoMessageWriter : public BoxMessageWriter {
 public:
  void WritePrivateMail(const NodeSettings&, const TUserRecord&) override {
    Refuse();
  }
  void WriteBoardMessage(const NodeSettings&, const TUserRecord&,
                         const TBoardRecord&) override {
    Refuse();
  }

 private:
  static void Refuse() {
    NewLine();
    SetForeground(kYellow);
    WriteLine("Nachrichten schreiben ist in dieser Mailbox nicht möglich."_cp);
    AskContinue(false);
  }
};

std::unique_ptr<BoxMessageWriter>& InstalledWriter() {
  static std::unique_ptr<BoxMessageWriter> writer;
  return writer;
}

}  // namespace

BoxMessageWriter& CurrentMessageWriter() {
  static NoMessageWriter standing;
  if (InstalledWriter())
    return *InstalledWriter();
  return standing;
}

// Destroys the writer installed before, so a reference from CurrentMessageWriter must not be kept
// across this call.
void SetMessageWriter(std::unique_ptr<BoxMessageWriter> writer) {
  InstalledWriter() = std::move(writer);
}

}  // namespace torvel

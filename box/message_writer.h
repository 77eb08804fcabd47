// Writing a message from the caller's menu: what the engine needs of the
// writers of the mail module (a private mail to a user, a message to a
// board).  The engine holds one writer (BOX installs the mail module's at
// its start); without one, the standing writer tells the caller that
// writing is not offered on this box.
#pragma once

#include <memory>

#include "base/board_file.h"
#include "base/port_settings.h"
#include "base/user_file.h"

namespace torvel {

class BoxMessageWriter {
 public:
  virtual ~BoxMessageWriter() = default;
  // A private mail from `caller`; the writer asks for the recipient.
  virtual void WritePrivateMail(const NodeSettings& node,
                                const TUserRecord& caller) = 0;
  // A message of `caller` to `board`, whose write level the caller has.
  virtual void WriteBoardMessage(const NodeSettings& node,
                                 const TUserRecord& caller,
                                 const TBoardRecord& board) = 0;
};

// The writer the engine uses; never null.
BoxMessageWriter& CurrentMessageWriter();
// Installs a writer (null: back to the standing one).
void SetMessageWriter(std::unique_ptr<BoxMessageWriter> writer);

}  // namespace torvel

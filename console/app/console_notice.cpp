/*
 * Passes a notice to the status line, or drops it when there is none.
 */
#include "console/app/console_notice.h"

#include "ui/program.h"

namespace torvel {

void ShowNotice(std::string_view text) {
  if (StatusLine)
    StatusLine->ShowNotice(text);
}

}  // namespace torvel

/*
 * Joins the lines into one buffer and appends it to the printer device or spool file with plain
 * POSIX calls.
 */
#include "base/printer_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace torvel {

bool PrintTextLines(const std::vector<std::string>& lines, bool ejectPage) {
  const char* setting = std::getenv("TORVEL_PRINTER");
  // An empty setting counts as none.
  const bool configured = setting != nullptr && *setting != '\0';
  const std::string device = configured ? setting : "/dev/lp0";
  const int fd =
      ::open(device.c_str(),
             O_WRONLY | O_APPEND | O_NOCTTY | (configured ? O_CREAT : 0), 0600);
  if (fd < 0)
    return false;
  // The printer takes the bytes as they are: no conversion from CP437.
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  if (ejectPage)
    text += '\f';
  std::size_t done = 0;
  // A write may take only part of the buffer; the next one resumes at done.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  // Closing can still report a failed write, so its result counts too.
  return ::close(fd) == 0 && done == text.size();
}

}  // namespace torvel

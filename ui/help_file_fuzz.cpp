// Feeds arbitrary bytes to the help file reader: it must never crash, and
// every topic it gives has its cross references inside its text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace torvel;
  auto file = THelpFile::FromBytes(
      std::string(reinterpret_cast<const char*>(data), size));
  if (!file)
    return 0;
  for (std::size_t context = 0; context < file->ContextCount() && context < 64;
       ++context) {
    const THelpTopic topic = file->GetTopic(static_cast<uint16_t>(context));
    const std::size_t length = topic.Text().size();
    for (const THelpCrossRef& ref : topic.CrossRefs)
      if (ref.Offset + ref.Length > length)
        std::abort();
  }
  return 0;
}

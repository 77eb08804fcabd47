// What files of a file board tell of themselves when no FILE_ID.DIZ
// describes them: the title of a music module.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

// `ReadModuleTitle`: the first 20 bytes of the .MOD file at `dosPath`,
// upper-cased, the blanks at the end cut; "(keine Beschreibung im
// MOD-File gefunden)" when there is no such file.
std::string ReadModuleTitle(std::string_view dosPath);

}  // namespace torvel

// The console's first command (103): the records it keeps in memory,
// defaults for missing files, the first-start setup, and the work an
// earlier run or FILEPICK left in the task file TVLT.<port>.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// `RunStartupTasks`; may end the program with exit code 1.
void RunStartupTasks();

// The task file's lines carried out (the file itself stays for the caller
// to delete where the task says so).
void RunTaskFile(const std::vector<std::string>& lines);

// A file name taken from the task file: a plain DOS name (at most 8.3, no
// drive, directory or wildcard).
bool IsPlainTaskFileName(std::string_view name);

// The sysop's own user record for an empty user file: level 9, 9999
// seconds a day; the password the sysop typed.
void CreateSysopUser(std::string_view password);

}  // namespace torvel

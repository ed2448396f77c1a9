#pragma once
// Starting a companion program that outlives this one, with the real reason when it fails.
#include <string>
#include <vector>

namespace ligora::shell {

// Starts `program` (a path, not searched on PATH) with `args`, detached from this process.
// 0 when the program runs, else the errno of the failed start: the program missing (ENOENT),
// not executable (EACCES), not a program (ENOEXEC), out of resources (ENOMEM, EAGAIN), ...
int StartDetached(const std::string& program, const std::vector<std::string>& args = {});

// The start failure as the editor's status text numbers it: 0 out of resources, 2 file not
// found, 3 path not found, 5 access denied, 11 not a program, 31 anything else.
int StartFailureCode(int err, const std::string& program);

}  // namespace ligora::shell

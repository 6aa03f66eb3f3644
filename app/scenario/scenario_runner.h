// The scenario runner: plays scripted sessions headless against the real scenes, one fresh
// world and empty in-memory save per file, and reports each failed step as
// "FILE:LINE: expected ..., got ...", then "N passed, M failed" over the files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/session.h"

namespace lf {

// Exit status: 0 when every file passed, 1 otherwise.
int run_scenarios(const std::vector<std::string>& files, const SessionOptions& options, std::ostream& out);

}  // namespace lf

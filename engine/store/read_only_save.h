// Read-only save: a save we may read but not change (its file or its folder is not writable for
// us, or it lies on a read-only file system). Its values are read once, with the checks of a
// writable save, and the file and its folder are left exactly as found. Internal to engine/store.
#pragma once

#include <string>

#include "engine/store/save_checks.h"

namespace lf::store_detail {

// Why the save at `path` may not be changed, as "the file cannot be written: REASON" or "its
// folder cannot be written: REASON"; empty when it may. A missing file is not read-only.
std::string why_read_only(const std::string& path);

// read_checked() on the save at `path`, throwing as it does, without writing anything beside it.
Checked read_without_writing(const std::string& path);

}  // namespace lf::store_detail

// Save repair: a damaged save is replaced by a fresh one holding its readable values, so that at
// every instant either the damaged file or the complete fresh one is the save. The fresh save is
// built beside it ("<path>.repairing"), synced, and renamed to "<path>.repaired-N": from then on
// it is the save, and a start that finds it finishes the swap. The damaged file and its
// companions go to "<path>.damaged-N", then the fresh save takes the path. Internal to
// engine/store.
#pragma once

#include <string>

#include "engine/store/prefs.h"
#include "engine/store/save_checks.h"

namespace lf::store_detail {

// Replaces the damaged save at `path` with a fresh one holding `carried`; returns where the
// damaged file went. Throws StoreError (the damaged save left as the save) when it cannot.
std::string repair(const std::string& path, const ValueMap& carried, const RepairStep& step);

// A repair cut short once its fresh save was complete: finishes the swap and says so; empty when
// there was none. A fresh save cut short before it was complete is removed: the damaged file
// is still the save, and is repaired again.
std::string finish_cut_short_repair(const std::string& path, const RepairStep& step);

// For a save that holds nothing: the damaged files beside it, which may hold what it lost (an
// older repair cut short moved the damaged file away before it carried the values over); empty
// when there are none.
std::string empty_save_beside_damaged(const std::string& path);

}  // namespace lf::store_detail

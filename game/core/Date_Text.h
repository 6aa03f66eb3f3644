// Date_Text: how the daily reward's "FutureDate" is written and read back: the invariant
// culture's general date and time, "MM/dd/yyyy HH:mm:ss" (12/31/2019 23:59:59), to the whole
// second. Reading is lenient; an empty or unreadable text is the earliest date, 0001-01-01
// 00:00:00, which lies in the past.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/clock.h"

std::string Date_Text(const lf::DateTime& when);
lf::DateTime Parse_Date_Text(std::string_view text);

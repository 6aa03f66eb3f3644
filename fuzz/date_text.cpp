// Fuzz target: the daily reward's date text. Whatever the save holds, reading it gives a valid
// date, and a date written back reads as the same date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/core/Date_Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lf::DateTime read = Parse_Date_Text(text);
    if (!read.valid()) std::abort();
    if (Parse_Date_Text(Date_Text(read)) != read) std::abort();
    return 0;
}

// Fuzz target: a scene file as the loader reads it, parse and build, against the engine's
// types. Whatever the bytes, the loader reports errors and never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lf::fuzz::load(std::string_view(reinterpret_cast<const char*>(data), size), false);
    return 0;
}

// Replays fuzz inputs through a target without libFuzzer: every file named, and every file in
// every folder named, once. A crash fails the run, so a fixed finding stays fixed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// Stands in for the fuzzing engine: main gathers the files and replay hands each one's bytes to
// the target. A target that aborts or traps ends the process on the spot, so the exit code of 1 is
// left for unreadable files and empty runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << file.string() << ": expected a readable file\n";
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t replayed = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::error_code ec;
        // With an error code this does not throw on a missing path, which then goes to replay and
        // is reported as unreadable.
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            // Directory order is unspecified; sorting makes runs repeatable.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                // The call stands left of && so that files after a failed one are still replayed.
                ok = replay(f) && ok;
                ++replayed;
            }
        } else {
            ok = replay(path) && ok;
            ++replayed;
        }
    }
    std::cout << replayed << " inputs replayed\n";
    // An empty folder replays 0 inputs and fails, rather than passing with nothing tried.
    return ok && replayed > 0 ? 0 : 1;
}

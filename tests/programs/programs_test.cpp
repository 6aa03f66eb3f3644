// The two programs: `lastfuse` runs the headless commands without any window library and hands
// `play`, with every argument, to `lastfuse-play` beside it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace lf::test {
namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Paths here come from the test itself (the build folder, the temp folder): no quotes in them.
Outcome run(const std::string& command) {
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    for (int c; (c = std::fgetc(pipe)) != EOF;) outcome.output += static_cast<char>(c);
    const int raw = ::pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

std::string lastfuse(const std::string& arguments) {
    return std::string("'") + LASTFUSE_BINARY + "' " + arguments;
}

TEST(ProgramsTest, PlayHandsEveryArgumentToTheWindowsProgram) {
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        // Only the window's program knows --size and checks it: the message and the code come back.
        {"play --size 10x10", 2, "--size: expected WxH with both at least 64, got \"10x10\""},
        {"play --no-such-option", 2, "--no-such-option"},
        {"play --help", 0, "--screenshot"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(lastfuse(c.arguments));
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << c.arguments << "\n"
                                                                  << outcome.output;
    }
}

TEST(ProgramsTest, PlayWithoutTheWindowsProgramSaysWhichFileIsMissing) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("lastfuse_programs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto alone = folder / "lastfuse";
    std::filesystem::copy_file(LASTFUSE_BINARY, alone,
                               std::filesystem::copy_options::overwrite_existing);
    const Outcome outcome = run("'" + alone.string() + "' play");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("cannot start the window's program " +
                                  (folder / "lastfuse-play").string()),
              std::string::npos)
        << outcome.output;
}

TEST(ProgramsTest, HeadlessCommandsLoadNoWindowLibrary) {
    const Outcome outcome = run("ldd " + lastfuse(""));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // Nor libcurl and the TLS stack behind it: opened at the first web request only.
    for (const char* library :
         {"libSDL2", "libepoxy", "libGL", "libX11", "libasound", "libcurl", "libgnutls"})
        EXPECT_EQ(outcome.output.find(library), std::string::npos) << library;
}

}  // namespace
}  // namespace lf::test

/*
 * Looks for lastfuse-play beside the running executable and replaces the process with it by execv.
 * The argv form only copies the words after the program's name and passes them to the vector form.
 */
#include "programs/play_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace lf {

namespace {

std::filesystem::path play_program() {
    std::error_code error;
    // The link gives the executable's own folder whatever the working directory; if it cannot be
    // read, ./lastfuse-play is tried.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()) / "lastfuse-play";
}

}  // namespace

int run_play_program(char** argv) {
    std::vector<std::string> words;
    for (char** a = argv + 1; *a; ++a) words.emplace_back(*a);
    return run_play_program(words);
}

int run_play_program(const std::vector<std::string>& words) {
    const std::string program = play_program().string();
    // execv's array is of char*, hence the casts; program and words own the characters and must
    // outlive the call.
    std::vector<char*> arguments = {const_cast<char*>(program.c_str())};
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execv(program.c_str(), arguments.data());
    // Reached only when execv fails, since on success it does not return.
    std::cerr << "cannot start the window's program " << program << ": " << std::strerror(errno)
              << "\n";
    return 1;
}

}  // namespace lf

// Unprivileged checks: file permissions hold for an ordinary user but not for root, who ignores
// them. as_unprivileged() runs a test's checks as an ordinary user in either case: as is when
// the test is not root, else in a forked child that has become the user nobody, whose failures
// are printed by the child and fail the test through its exit status.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>

namespace lf::test {

constexpr uid_t nobody = 65534;

namespace unprivileged_detail {

inline void for_each_under(const std::filesystem::path& folder,
                           const std::function<void(const std::filesystem::path&)>& apply) {
    namespace fs = std::filesystem;
    apply(folder);
    std::error_code ec;
    // Applied to a folder before the walk enters it, so a closed folder is opened first.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec)) apply(it->path());
    }
}

}  // namespace unprivileged_detail

// Runs `checks` with file permissions in force. `folder` (a test's own temporary folder, which
// the checks work in) belongs to the checking user while they run; afterwards its permissions
// are opened again so the test can remove it. Exceptions from `checks` fail the test.
inline void as_unprivileged(const std::filesystem::path& folder,
                            const std::function<void()>& checks) {
    namespace fs = std::filesystem;
    const auto run = [&] {
        try {
            checks();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "exception of an unknown type";
        }
    };
    const auto reopen = [&] {
        unprivileged_detail::for_each_under(folder, [](const fs::path& path) {
            std::error_code ec;
            const bool is_folder = fs::is_directory(fs::symlink_status(path, ec));
            fs::permissions(path,
                            fs::perms::owner_read | fs::perms::owner_write |
                                (is_folder ? fs::perms::owner_exec : fs::perms::none),
                            fs::perm_options::add, ec);
        });
    };
    if (geteuid() != 0) {
        run();
        reopen();
        return;
    }
    unprivileged_detail::for_each_under(folder, [](const fs::path& path) {
        if (lchown(path.c_str(), nobody, nobody) != 0) ADD_FAILURE() << "cannot hand over " << path;
    });
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
            std::perror("dropping to the user nobody");
            _exit(2);
        }
        run();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(passed) << "the checks failed as the user nobody (the child's report is above); "
                           "wait status "
                        << status;
}

}  // namespace lf::test

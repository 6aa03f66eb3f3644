#include "engine/store/read_only_save.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace lf::store_detail {

namespace {

namespace fs = std::filesystem;

// The journals SQLite replays on open; a read-only connection cannot replay them in place.
constexpr std::array<std::string_view, 2> journal_suffixes{"-wal", "-journal"};

bool holds_data(const std::string& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

bool has_unmerged_journal(const std::string& path) {
    for (std::string_view suffix : journal_suffixes) {
        if (holds_data(path + std::string(suffix))) return true;
    }
    return false;
}

// Every byte outside the unreserved set is percent-encoded, so a '?', '#' or '%' in a folder
// name stays part of the path instead of adding URI parameters.
std::string file_uri(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : ec ? path : absolute.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xf];
        }
    }
    return uri;
}

// The save with its journals, copied into a fresh private folder where SQLite may replay them;
// the folder goes with the object.
class ScratchCopy {
  public:
    explicit ScratchCopy(const std::string& path) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "lastfuse_save_XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            throw StoreError("could not read save file " + path +
                             ": its journal holds progress that can only be read from a copy, "
                             "and no folder for one could be made in " +
                             fs::path(pattern).parent_path().string());
        }
        folder_ = pattern;
        file_ = (folder_ / "save.db").string();
        copy(path, path, file_);
        for (std::string_view suffix : journal_suffixes) {
            const std::string journal = path + std::string(suffix);
            if (fs::exists(journal, ec)) copy(path, journal, file_ + std::string(suffix));
        }
    }
    ~ScratchCopy() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    const std::string& file() const { return file_; }

  private:
    void copy(const std::string& path, const std::string& from, const std::string& to) {
        std::error_code ec;
        fs::copy_file(from, to, ec);
        // The copy keeps the original's mode; SQLite needs to write it to replay the journal.
        if (!ec) fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
            throw StoreError("could not read save file " + path + ": copying " + from + " to " +
                             to + " failed: " + ec.message());
        }
    }

    fs::path folder_;
    std::string file_;
};

Checked read_opened(const std::string& target, int flags, const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        throw StoreError("could not open save file " + path + ": " +
                         (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(raw, 1);
    return read_checked(raw, path);
}

}  // namespace

std::string why_read_only(const std::string& path) {
    const auto denied = [](const fs::path& target, int mode, std::string_view what) {
        if (faccessat(AT_FDCWD, target.c_str(), mode, AT_EACCESS) == 0) return std::string();
        const int error = errno;
        if (error != EACCES && error != EPERM && error != EROFS) return std::string();
        return std::string(what) + " cannot be written: " + std::generic_category().message(error);
    };
    const fs::path file(path);
    std::string why = denied(file, W_OK, "the file");
    if (why.empty()) {
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        why = denied(folder, W_OK | X_OK, "its folder");
    }
    return why;
}

Checked read_without_writing(const std::string& path) {
    // A cleanly closed save has everything in the file itself. Opened as immutable, SQLite reads
    // it without the shared-memory index it would otherwise create beside it (or fail to create
    // in a read-only folder) and without taking locks.
    if (!has_unmerged_journal(path)) {
        return read_opened(file_uri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           path);
    }
    // The last commits of a game that was killed are still in the journal, which immutable
    // reading would ignore and a read-only connection can only replay with files beside the save.
    const ScratchCopy copy(path);
    return read_opened(copy.file(), SQLITE_OPEN_READWRITE, path);
}

}  // namespace lf::store_detail

/*
 * Stores a navigation mesh as a fixed header followed by its raw bytes, and loads it back only
 * when every check passes. Reading goes from cheap checks to costly ones: magic, version, key,
 * size, checksum, then building the mesh. Writing fills the same header in the same order, so a
 * change to one side needs the same change to the other.
 */
#include "engine/navigation/baked_nav_mesh.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace lf {

namespace {

constexpr std::array<char, 8> magic{'L', 'F', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the layout changes: the reader refuses any other number, so older files are
// reported instead of misread.
constexpr std::uint32_t format_version = 1;
// Magic, version, key, mesh size and checksum, 32 bytes in all. Keep it equal to what
// write_baked_nav_mesh() puts before the mesh.
constexpr std::size_t header_size = 8 + 4 + 8 + 4 + 8;

std::uint64_t checksum(std::span<const unsigned char> bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char b : bytes) {
        // The exclusive-or comes before the multiplication. Swapping them gives another hash, and
        // files already written would fail the check.
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Writes the lowest byte first whatever the machine's own order, so a 32-bit 258 becomes the bytes
// 2, 1, 0, 0.
template <class T>
void put(std::vector<unsigned char>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<unsigned char>(value & 0xff));
        value = static_cast<T>(value >> 8);
    }
}

template <class T>
T take(const unsigned char*& at) {
    T value = 0;
    // The byte is widened to T before the shift, as the last byte of a 64-bit value moves up by 56
    // bits.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(T{at[i]} << (8 * i));
    // Advancing the caller's pointer makes successive calls walk the header, so they must follow
    // its field order. The length is not checked here; the caller has already read a full header.
    at += sizeof(T);
    return value;
}

}  // namespace

BakedRead read_baked_nav_mesh(const std::filesystem::path& file, std::uint64_t key) {
    BakedRead read;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec) return read;  // missing
    // Assumed from here on, so each early return below needs only a reason. The stale and current
    // outcomes overwrite it.
    read.state = BakedState::unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        read.reason = std::string("cannot be read (") + std::strerror(errno) + ")";
        return read;
    }
    std::vector<unsigned char> bytes(header_size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(header_size));
    if (in.gcount() != static_cast<std::streamsize>(header_size) ||
        !std::equal(magic.begin(), magic.end(), bytes.begin())) {
        read.reason = "not a baked navigation mesh";
        return read;
    }
    const unsigned char* at = bytes.data() + magic.size();
    const auto version = take<std::uint32_t>(at);
    const auto baked_key = take<std::uint64_t>(at);
    const auto size = take<std::uint32_t>(at);
    const auto sum = take<std::uint64_t>(at);
    if (version != format_version) {
        read.reason = "baked in format " + std::to_string(version) + ", this game reads " +
                      std::to_string(format_version);
        return read;
    }
    // Compared before the mesh is read, so a file for another scene state costs only its header.
    if (baked_key != key) {
        read.state = BakedState::stale;
        return read;
    }
    // The header's size must fit the real file before that much memory is allocated: a size of
    // 1000 needs a file of exactly 1032 bytes.
    const auto file_size = std::filesystem::file_size(file, ec);
    if (ec || file_size != header_size + size) {
        read.reason = "its mesh is not the " + std::to_string(size) + " bytes its header says";
        return read;
    }
    std::vector<unsigned char> data(size);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        read.reason = "its mesh is not the " + std::to_string(size) + " bytes its header says";
        return read;
    }
    if (checksum(data) != sum) {
        read.reason = "its mesh is damaged (the checksum does not match)";
        return read;
    }
    std::string error;
    read.mesh = NavMesh::from_data(data, error);
    if (!read.mesh) {
        read.reason = error;
        return read;
    }
    read.state = BakedState::current;
    return read;
}

std::string baked_problem(const std::string& file, BakedState state, const std::string& reason) {
    switch (state) {
        case BakedState::missing:
            return "no baked navigation mesh " + file;
        case BakedState::stale:
            return "the baked navigation mesh " + file +
                   " was made for other geometry or agent settings than the scene's";
        case BakedState::unreadable:
            return "the baked navigation mesh " + file + ": " + reason;
        // Neither state is a problem, so the message is empty.
        case BakedState::none:
        case BakedState::current:
            break;
    }
    return {};
}

bool write_baked_nav_mesh(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh,
                          std::string& error) {
    const std::span<const unsigned char> data = mesh.data();
    std::vector<unsigned char> bytes(magic.begin(), magic.end());
    put(bytes, format_version);
    put(bytes, key);
    put(bytes, static_cast<std::uint32_t>(data.size()));
    put(bytes, checksum(data));
    bytes.insert(bytes.end(), data.begin(), data.end());

    std::filesystem::path temporary = file;
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and the old file remains in place until the new one is complete.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now. The check that follows
        // also catches a failed open or write, since the stream keeps its error state.
        out.close();
        if (!out) {
            error = temporary.string() + ": cannot be written (" + std::strerror(errno) + ")";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": cannot be replaced (" + ec.message() + ")";
        // Reuses ec, so the message above must be built first.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace lf

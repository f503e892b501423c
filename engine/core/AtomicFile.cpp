/*
 * Replaces a file by writing a temporary one in the same folder, syncing it and renaming it over
 * the target. Both routes, one writing bytes and one taking a finished file, end in renameOver,
 * which deletes the temporary file if the rename fails. Failures come back as false, with the
 * reason built from errno.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zn {
namespace {

// Reads errno, so nothing that may change it can run between the failed call and this one.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// write may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop sends the
// other 6. Size 0 succeeds at once.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// A rename is only durable once the folder that holds the name is synced too.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool renameOver(const std::string& temp, const std::string& path, std::string* error) {
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        errno = renameErrno;
        return fail(error, "cannot rename " + temp + " to " + path);
    }
    syncFolder(std::filesystem::path(path).parent_path());
    return true;
}

}  // namespace

bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
    // The C calls stop at a NUL, so a name containing one would reach a different file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        if (error) *error = "not a usable file name";
        return false;
    }
    const std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // One temporary name per process, so two runs sharing a folder never write into each other's.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temp);
    // Synced before the rename, or a power loss could leave the target's name on data that never
    // reached the disk.
    const bool written = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // close and unlink can overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail(error, "cannot write " + temp);
    }
    return renameOver(temp, path, error);
}

bool replaceFileDurably(const std::string& temp, const std::string& path, std::string* error) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot open " + temp);
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced) return fail(error, "cannot sync " + temp);
    return renameOver(temp, path, error);
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    return writeFileAtomic(path, bytes.data(), bytes.size(), error);
}

}  // namespace zn

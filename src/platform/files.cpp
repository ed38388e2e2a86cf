#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace simit::files {

namespace fs = std::filesystem;

namespace {
void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
std::string errnoText() { return std::strerror(errno); }

std::function<void(const std::string&)>& changeListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}
void changed(const std::string& path) {
    if (changeListener()) changeListener()(path);
}
}  // namespace

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool createDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    setError(error, ec ? ec.message() : "not a folder");
    return false;
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        setError(error, errnoText());
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    std::vector<std::uint8_t> bytes;
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        if (in.gcount() != size) {
            setError(error, "read failed");
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::string> readText(const std::string& path, std::string* error) {
    auto bytes = readBytes(path, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    out += b;
    return out;
}

bool writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpl = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, "cannot create a temporary file beside " + path + ": " + errnoText());
        return false;
    }
    auto fail = [&](const std::string& what) {
        setError(error, what + ": " + errnoText());
        ::close(fd);
        ::unlink(tmpl.c_str());
        return false;
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write to " + tmpl);
        }
        done += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0) return fail("fsync of " + tmpl);
    if (::close(fd) != 0) {
        setError(error, "close of " + tmpl + ": " + errnoText());
        ::unlink(tmpl.c_str());
        return false;
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        setError(error, "rename to " + path + ": " + errnoText());
        ::unlink(tmpl.c_str());
        return false;
    }
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);  // the rename is durable once the folder is
        ::close(dfd);
    }
    changed(path);
    return true;
}

void setChangeListener(std::function<void(const std::string& path)> listener) {
    changeListener() = std::move(listener);
}

bool writeAtomic(const std::string& path, std::string_view text, std::string* error) {
    return writeAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

std::optional<std::string> moveAside(const std::string& path, std::string_view why, std::string* error) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    const std::string base = path + "." + std::string(why) + "-" + stamp;
    std::string candidate = base;
    for (int n = 1; exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
        setError(error, errnoText());
        return std::nullopt;
    }
    changed(candidate);
    return candidate;
}

}  // namespace simit::files

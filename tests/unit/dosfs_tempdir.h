// A temporary directory for file-system tests, removed with everything in it at the end,
// and a guard that restores the working directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A fresh directory under the system's temporary directory.
class temp_dir {
public:
    // Creates the directory (the test fails on a null path if that is impossible).
    temp_dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-lists-XXXXXX").string();
        if (char *made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~temp_dir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    temp_dir(const temp_dir &) = delete;
    temp_dir &operator=(const temp_dir &) = delete;

    // The directory's absolute path, without a trailing slash.
    const std::string &path() const { return path_; }
    // The absolute path of `rel` inside the directory.
    std::string at(const std::string &rel) const { return path_ + "/" + rel; }
    // Writes `bytes` into the file `rel` (directories on the way are created); its path.
    std::string write(const std::string &rel, const std::string &bytes = std::string()) const {
        std::filesystem::path p = at(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // Creates the directory `rel` and those on the way.
    void mkdir(const std::string &rel) const { std::filesystem::create_directories(at(rel)); }

private:
    std::string path_;
};

// Changes the working directory for its lifetime.
class cwd_guard {
public:
    explicit cwd_guard(const std::string &dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~cwd_guard() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    cwd_guard(const cwd_guard &) = delete;
    cwd_guard &operator=(const cwd_guard &) = delete;

private:
    std::filesystem::path old_;
};

// The DOS spelling of an absolute Linux path: a drive letter and backslashes.
inline std::string dos_path(const std::string &linux_path, char drive = 'C') {
    std::string out;
    out += drive;
    out += ':';
    for (char c : linux_path) out += (c == '/') ? '\\' : c;
    return out;
}

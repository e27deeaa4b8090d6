// The existence test of many DOS paths in a few folders, as a playlist's reader asks it. Each
// folder is found (dosfs::resolve) and opened once; an exact name is then one fstatat on the
// folder's descriptor, and a name in another letter case is looked up in the folder's listing,
// read once, with no walk down the path for either.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>

namespace dosfs {

class folder_index {
public:
    folder_index() = default;
    folder_index(const folder_index &) = delete;
    folder_index &operator=(const folder_index &) = delete;
    ~folder_index() { clear(); }

    // The answer of dosfs::exists(path): true when the DOS path names an existing plain file,
    // by its exact name or, when that is not there, by the folder's first name (in directory
    // order) that equals it without regard to ASCII letter case. What the folders held is
    // taken when each is first asked about: a file created or removed later may be missed.
    bool exists(const char *path);
    // Forgets every folder and closes their descriptors.
    void clear();

private:
    // One folder: its descriptor (-1 when it cannot be opened) and, once a name was not found
    // as written, its names by their folded form, each the first in directory order with the
    // kind of file readdir gave (DT_*).
    struct folder {
        int fd = -1;
        bool listed = false;
        std::unordered_map<std::string, std::pair<std::string, unsigned char>> names;
    };
    // The folder of the DOS directory part `dir` ("" the working folder), opened when new;
    // null when no descriptor is left to open it with.
    folder *find(const std::string &dir);

    std::unordered_map<std::string, folder> folders_;  // by the directory part as written
    std::deque<std::string> opened_;                    // the same, oldest first
    const std::string *last_dir_ = nullptr;             // the key of the folder asked last
    folder *last_ = nullptr;
};

}  // namespace dosfs

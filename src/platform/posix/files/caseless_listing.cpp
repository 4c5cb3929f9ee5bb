#include "platform/posix/files/caseless_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "support/text/path_text.h"
#include "support/values/unicode_case.h"

namespace {

// Folders whose listings are kept at most; past that the oldest half is forgotten. A scan asks
// about one folder after another, so a few hundred cover any folder asked about again soon.
constexpr size_t kKeptFolders = 256;
// A folder changed this recently (seconds) when it was read may change again within the same tick
// of the file system's clock without its times moving: its listing is not kept.
constexpr time_t kSettledSeconds = 1;

struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    // Lower-cased name to the smallest entry name of that form.
    std::unordered_map<std::u16string, std::string> by_key;
    uint64_t read_order = 0;
};

struct Listings {
    std::mutex lock;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> by_folder;
    uint64_t reads = 0;
};

Listings& listings() {
    static Listings* all = new Listings;  // never destroyed: probes may run while the process ends
    return *all;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The status change time moves with every entry added, removed or renamed and, unlike the
// modification time, cannot be set back (a copy that keeps times sets the folder's time after
// filling it).
bool same_folder(const Listing& listing, const struct stat& info) {
    return listing.device == info.st_dev && listing.inode == info.st_ino && same_time(listing.modified, info.st_mtim) &&
           same_time(listing.changed, info.st_ctim);
}

// The listing of the open folder; null when it cannot be read.
std::shared_ptr<Listing> read_listing(const char* path, const struct stat& info) {
    DIR* dir = opendir(path);
    if (!dir) return nullptr;
    auto listing = std::make_shared<Listing>();
    listing->device = info.st_dev;
    listing->inode = info.st_ino;
    listing->modified = info.st_mtim;
    listing->changed = info.st_ctim;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        auto [slot, added] = listing->by_key.try_emplace(unicode_lower_text(file_name_from_system(name)), name);
        if (!added && name < slot->second) slot->second = name;
    }
    closedir(dir);
    return listing;
}

void keep(Listings& all, const std::string& folder, std::shared_ptr<Listing> listing) {
    std::lock_guard<std::mutex> hold(all.lock);
    listing->read_order = ++all.reads;
    if (all.by_folder.size() >= kKeptFolders) {
        uint64_t oldest_kept = all.reads - kKeptFolders / 2;
        for (auto it = all.by_folder.begin(); it != all.by_folder.end();)
            it = it->second->read_order < oldest_kept ? all.by_folder.erase(it) : std::next(it);
    }
    all.by_folder[folder] = std::move(listing);
}

}  // namespace

bool caseless_entry(const std::string& folder, const std::u16string& wanted, std::string* match) {
    match->clear();
    const char* path = folder.empty() ? "." : folder.c_str();
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    Listings& all = listings();
    std::shared_ptr<const Listing> listing;
    {
        std::lock_guard<std::mutex> hold(all.lock);
        auto found = all.by_folder.find(folder);
        if (found != all.by_folder.end() && same_folder(*found->second, info)) listing = found->second;
    }
    if (!listing) {
        std::shared_ptr<Listing> read = read_listing(path, info);
        if (!read) return false;
        time_t now = std::time(nullptr);
        if (info.st_mtim.tv_sec + kSettledSeconds < now && info.st_ctim.tv_sec + kSettledSeconds < now)
            keep(all, folder, read);
        listing = std::move(read);
    }
    auto found = listing->by_key.find(unicode_lower_text(wanted));
    if (found != listing->by_key.end()) *match = found->second;
    return true;
}

// The start package: its resources answer their own names, so "start.u" comes from inside it; an
// address or a file that is not a package is refused and the start script is looked for on disk.
#include "host/startup/start_package.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "helpers/log_capture.h"
#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"

namespace fs = std::filesystem;

TEST(StartPackage, ItsStartScriptIsFoundInsideItAndAddressesAreRefused) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("start_package_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::u16string file = utf8_string_to_wide((dir / "App.QRL").string());
    {
        auto writer = new_qrl(file);
        std::string script = "println(\"from the package\");\n";
        writer->add_resource_data(0, u"start.u", reinterpret_cast<const uint8_t*>(script.data()), script.size(), 1);
        ASSERT_TRUE(writer->write());
    }
    // The refused cases below return the same name, so this result alone does not prove the
    // package was used; the bytes read through the file cache do.
    EXPECT_EQ(open_start_package(file), u"start.u");
    auto entry = file_cache_acquire(u"start.u");
    ASSERT_TRUE(entry && entry->load());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->data()), entry->size()), "println(\"from the package\");\n");
    // The package file itself has a cache entry under its full path, and that entry must not be
    // evictable while the package serves resources.
    auto pinned = process_asset_caches()->file_cache.find(file);
    ASSERT_TRUE(pinned);
    EXPECT_FALSE(pinned->evictable());

    struct Case {
        std::u16string package;
        const char* message;
    };
    const Case refused[] = {
        {u"http://127.0.0.1:9/app.qrl", "a start package must be a local file"},
        {utf8_string_to_wide((dir / "missing.qrl").string()), "cannot be read"},
    };
    for (const Case& c : refused) {
        // A fresh capture for each case, so the message of one refusal cannot satisfy the check of
        // the next.
        LogCapture log;
        EXPECT_EQ(open_start_package(c.package), u"start.u");
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        EXPECT_FALSE(qrl_is_open(c.package));
    }

    // Open packages and the file cache belong to the process: the package is closed by name and
    // the cache emptied before the directory goes, so later tests do not find this start.u.
    for (auto& p : qrl_open_packages())
        if (p->name() == file) p->close();
    process_asset_caches()->file_cache.clear();
    fs::remove_all(dir);
}

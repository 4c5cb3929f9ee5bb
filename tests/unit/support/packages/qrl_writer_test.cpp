// The package writer: what it writes reads back through the package reader, entry by entry and byte by
// byte, over a table of flag combinations; plus the writer's own rules (unchanged packages, duplicate
// names, failed writes, rewriting an opened package).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "host/startup/runtime_wiring.h"
#include "support/packages/qrl.h"

namespace {

namespace fs = std::filesystem;

// Packages are written to a real temporary folder and read back through qrl_open_memory, while the
// files the writer pulls in come from this in-memory map. The fixture installs the reader over the
// map before each test and empties the map afterwards. Within a test the order of calls matters: a
// thumbnail or keyword belongs to the resource added just before it, and nothing reaches the disk
// until write().
std::map<std::u16string, std::string>& fake_files() {
    static std::map<std::u16string, std::string> files;
    return files;
}

// Serves the writer's file reads from fake_files().
bool read_fake_file(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time) {
    // The match is exact, so a file is found only if the writer asks by the key form:
    // "Disk\\Loaded.TXT" has to arrive here as "disk/loaded.txt".
    auto found = fake_files().find(path);
    if (found == fake_files().end()) return false;
    // The time reported next differs from the 1234 given to resources added as data, so a test can
    // tell where an entry's time came from.
    bytes->assign(found->second.begin(), found->second.end());
    *time = 777;
    return true;
}

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty string, not
// an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id in the folder name keeps test processes running side by side apart. Tests in one
// process share the name, so TearDown must remove the folder or packages would be left for the
// next test.
class QrlWriter : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qrl_writer_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The hook is set through a free function and not on a writer, so it is in place before a
        // test creates one.
        set_qrl_file_reader(read_fake_file);
    }
    void TearDown() override {
        fake_files().clear();
        wire_runtime();
        fs::remove_all(dir_);
    }
    std::u16string path(const std::string& name) const { return (dir_ / name).u16string(); }

    // The package file read back without prefixing (anonymous).
    std::shared_ptr<Qrl> read_back(const std::u16string& file) {
        // The string is shared with the package, which reads straight from its buffer. A second
        // read_back() may therefore replace bytes_ while an earlier package is still open.
        bytes_ = std::make_shared<std::string>(read_file(fs::path(file)));
        return qrl_open_memory(u"", reinterpret_cast<const uint8_t*>(bytes_->data()), bytes_->size(), false,
                               bytes_);
    }

    fs::path dir_;
    std::shared_ptr<std::string> bytes_;
};

// The fixed seed gives the same bytes on each run. They have no pattern to exploit, so 64 of them
// do not get smaller under compression.
std::string random_bytes(size_t n) {
    std::mt19937 gen(42);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen());
    return out;
}

}  // namespace

TEST_F(QrlWriter, EveryFlagCombinationReadsBackByteForByte) {
    struct Case {
        const char* what;
        const char16_t* name;
        int32_t flags;
        bool from_file;        // added by name (read through the file hook, or not at all on demand)
        std::string bytes;
        int32_t flags_read;    // flags the reader sees
        bool readable;         // the resource has bytes to read
    };
    const int32_t c = Qrl::kCompressed, e = Qrl::kEncrypted, d1 = Qrl::kLoadOnDemand, d2 = Qrl::kLoadAlwaysOnDemand;
    fake_files()[u"disk/loaded.txt"] = "from the disk";
    // The flags read back can differ from those given. Compression is dropped when it saves
    // nothing, encryption is dropped when the bytes are stored, and with both on-demand modes only
    // kLoadOnDemand remains. An entry without bytes is still listed in the package but can't be
    // read, unlike an empty resource, which reads as zero bytes.
    const Case cases[] = {
        {"plain", u"plain.txt", 0, false, "hello", 0, true},
        {"compression that pays", u"big.txt", c, false, std::string(5000, 'a'), c, true},
        {"compression that does not pay", u"noise.bin", c, false, random_bytes(64), 0, true},
        {"encrypted with bytes is stored plain", u"secret.txt", e, false, "x", 0, true},
        {"empty resource", u"empty.txt", 0, false, "", 0, true},
        {"empty compressed resource", u"empty_c.txt", c, false, "", 0, true},
        {"loaded from a file now", u"Disk\\Loaded.TXT", 0, true, "from the disk", 0, true},
        {"missing file now: entry without bytes", u"disk/missing.txt", 0, true, "", 0, false},
        {"on demand and encrypted", u"lazy.png", d1 | e, true, "", d1 | e, false},
        {"both on-demand modes", u"both.png", d1 | d2, true, "", d1, false},
        {"always on demand", u"always.png", d2, true, "", d2, false},
    };
    std::u16string file = path("Round.QRL");
    auto writer = new_qrl(file);
    {
        LogCapture log;
        for (const Case& k : cases) {
            // For names added this way the bytes column is not passed to the writer; it only
            // states what the file hook should have delivered.
            if (k.from_file)
                writer->add_resource_from_file(k.flags, k.name);
            else
                writer->add_resource_data(k.flags, k.name, reinterpret_cast<const uint8_t*>(k.bytes.data()),
                                          k.bytes.size(), 1234);
        }
        EXPECT_TRUE(log.contains("resource 'disk/missing.txt' not found."));
    }
    // These calls come after the loop, so they attach to the last row, always.png. A row added at
    // the end of the table would take them over and break the check on that entry below.
    writer->set_thumbnail(u"Thumbs\\A.PNG");
    writer->add_keyword(u"first");
    writer->add_keyword(u"Second");
    writer->add_file_source(u"src\\main.u");
    ASSERT_TRUE(writer->write());
    EXPECT_FALSE(writer->modified());
    ASSERT_TRUE(fs::exists(dir_ / "Round.QRL"));  // the case written is kept

    auto reader = read_back(file);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->doc_type(), "quorel");
    // Source paths keep their backslash, while resource and thumbnail names are turned into the
    // key form.
    EXPECT_EQ(reader->sources(), (std::vector<std::u16string>{u"src\\main.u"}));
    for (const Case& k : cases) {
        Qrl::ManifestEntry entry;
        ASSERT_TRUE(reader->find_entry(k.name, &entry)) << k.what;
        EXPECT_EQ(entry.flags, k.flags_read) << k.what;
        // The leftover byte must be gone after a successful read, otherwise the empty resources
        // would not compare equal to "".
        std::vector<uint8_t> out = {'?'};
        int64_t time = 0;
        // A false result is expected for on-demand entries and for the missing file, though
        // find_entry has just found each of them.
        EXPECT_EQ(reader->getResource(k.name, &out, &time), k.readable) << k.what;
        if (k.readable) {
            EXPECT_EQ(std::string(out.begin(), out.end()), k.bytes) << k.what;
            EXPECT_EQ(time, k.from_file ? 777 : 1234) << k.what;
        }
    }
    Qrl::ManifestEntry last;
    ASSERT_TRUE(reader->find_entry(u"always.png", &last));
    EXPECT_EQ(last.thumbnail, u"thumbs/a.png");
    // Keywords keep both their order and their case: "Second" is not lowered.
    EXPECT_EQ(last.keywords, (std::vector<std::u16string>{u"first", u"Second"}));
    reader->close();
}

TEST_F(QrlWriter, DuplicateNamesKeepTheFirstAndDropLaterThumbnails) {
    std::u16string file = path("dup.qrl");
    auto writer = new_qrl(file);
    writer->add_resource_data(0, u"Images\\Logo.PNG", reinterpret_cast<const uint8_t*>("one"), 3, 5);
    writer->set_thumbnail(u"t1.png");
    // Both names have the key form images/logo.png, so this entry is dropped although it is
    // spelled differently.
    writer->add_resource_data(0, u"images/logo.png", reinterpret_cast<const uint8_t*>("two"), 3, 5);
    writer->set_thumbnail(u"t2.png");  // lost with the dropped entry
    // With its own entry dropped, the keyword must not fall back to the first logo, whose list is
    // checked to be empty below.
    writer->add_keyword(u"lost");
    EXPECT_EQ(writer->resource_names(), (std::vector<std::u16string>{u"images/logo.png"}));
    ASSERT_TRUE(writer->write());
    auto reader = read_back(file);
    ASSERT_TRUE(reader);
    Qrl::ManifestEntry entry;
    ASSERT_TRUE(reader->find_entry(u"images/logo.png", &entry));
    EXPECT_EQ(entry.thumbnail, u"t1.png");
    EXPECT_TRUE(entry.keywords.empty());
    std::vector<uint8_t> out;
    ASSERT_TRUE(reader->getResource(u"images/logo.png", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "one");
}

TEST_F(QrlWriter, UnchangedPackagesAreNotWrittenAndFailedWritesStayModified) {
    auto writer = new_qrl(path("never.qrl"));
    // Success here means that there was nothing to do, so a true result does not prove that a file
    // exists.
    EXPECT_TRUE(writer->write());  // nothing changed: nothing written
    EXPECT_FALSE(fs::exists(dir_ / "never.qrl"));
    writer->remove_resource(u"not/there.png");  // still marks the package modified
    EXPECT_TRUE(writer->modified());

    // The writer does not create parent folders, so the write into this path fails.
    auto lost = new_qrl(path("no/such/folder/x.qrl"));
    lost->add_resource_data(0, u"a", reinterpret_cast<const uint8_t*>("a"), 1, 0);
    EXPECT_FALSE(lost->write());
    // Were the flag cleared by the failure, a second write() would report success without writing
    // anything.
    EXPECT_TRUE(lost->modified());
}

TEST_F(QrlWriter, RewritingAnOpenedPackageKeepsEveryResourceUnprefixed) {
    std::u16string file = path("opened.qrl");
    auto first = new_qrl(file);
    std::string big(4000, 'z');
    first->add_resource_data(Qrl::kCompressed, u"big.txt", reinterpret_cast<const uint8_t*>(big.data()), big.size(),
                             9);
    first->add_resource_data(0, u"dir/small.txt", reinterpret_cast<const uint8_t*>("small"), 5, 9);
    ASSERT_TRUE(first->write());

    auto bytes = std::make_shared<std::string>(read_file(fs::path(file)));
    // Opened with a prefix, the package lists its resources under its own path, as in
    // ".../opened.qrl/dir/small.txt". Writing has to take that prefix off again, or each rewrite
    // would store longer names.
    auto opened = qrl_open_memory(file, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), true, bytes);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->write());  // opened without change: nothing to write
    opened->add_resource_data(0, u"Added.txt", reinterpret_cast<const uint8_t*>("new"), 3, 9);
    // The duplicate is given without the prefix and in another case, and still has to be matched
    // with the prefixed entry already there.
    opened->add_resource_data(0, u"DIR/small.txt", reinterpret_cast<const uint8_t*>("dup"), 3, 9);  // dropped
    ASSERT_TRUE(opened->write());
    // The package being read still answers its prefixed names from the old bytes.
    std::vector<uint8_t> out;
    int64_t time;
    // This has to come before close(), because the search covers open packages only.
    ASSERT_EQ(qrl_find_resource(file + u"/dir/small.txt", &out, &time), 0);
    opened->close();

    auto reader = read_back(file);
    ASSERT_TRUE(reader);
    // The old entries return under their short names, and the refused duplicate has added no
    // fourth one.
    EXPECT_EQ(reader->resource_names(), (std::vector<std::u16string>{u"added.txt", u"big.txt", u"dir/small.txt"}));
    struct Want {
        const char16_t* name;
        std::string bytes;
    };
    // big.txt was stored compressed and is not added again, so this also checks that its bytes
    // survive being carried over to the new file.
    for (const Want& w : {Want{u"added.txt", "new"}, Want{u"big.txt", big}, Want{u"dir/small.txt", "small"}}) {
        // The label takes three characters of the name, so a name in this list must have at least
        // that many.
        ASSERT_TRUE(reader->getResource(w.name, &out)) << std::string(w.name, w.name + 3);
        EXPECT_EQ(std::string(out.begin(), out.end()), w.bytes);
    }
}

// The package reader over hand-built packages: names and folders, the list of open packages and its
// holds, and damaged input (missing data, bad compression, cut files) that must fail without a crash.
#include "support/packages/qrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/package_fixture.h"

namespace {

// Opens a copy of the bytes that the package keeps alive while it is open.
std::shared_ptr<Qrl> open_bytes(const std::u16string& name, const std::string& bytes, bool prefix = false) {
    auto copy = std::make_shared<const std::string>(bytes);
    return qrl_open_memory(name, reinterpret_cast<const uint8_t*>(copy->data()), copy->size(), prefix, copy);
}

std::string as_text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(Qrl, KeyFormTurnsBackslashesAndLowersAsciiOnly) {
    EXPECT_EQ(normalize_resource_path(u"Img\\Logo.PNG"), u"img/logo.png");
    EXPECT_EQ(normalize_resource_path(u"\\\\Server\\Share\\A.png"), u"\\\\server/share/a.png");
    EXPECT_EQ(normalize_resource_path(u"\u00C4b"), u"\u00C4b");
}

TEST(Qrl, NamesAndFoldersWithAndWithoutPrefix) {
    std::string bytes = build_package({{"Img\\Logo.PNG", "logo"}, {"top.txt", "t"}});
    auto prefixed = open_bytes(u"c:/app/ui.qrl", bytes, true);
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->resource_names(),
              (std::vector<std::u16string>{u"c:/app/ui.qrl/img/logo.png", u"c:/app/ui.qrl/top.txt"}));
    EXPECT_EQ(prefixed->folders(),
              (std::vector<std::u16string>{u"c:/app/ui.qrl/img", u"c:/app/ui.qrl", u"c:/app", u"c:"}));
    EXPECT_EQ(prefixed->sources(), (std::vector<std::u16string>{u"src/a.u"}));
    EXPECT_EQ(prefixed->doc_type(), "testdoc");
    std::vector<uint8_t> out;
    int64_t time = 0;
    ASSERT_TRUE(prefixed->getResource(u"C:\\App\\UI.qrl\\IMG\\logo.png", &out, &time));
    EXPECT_EQ(as_text(out), "logo");
    EXPECT_EQ(time, 1000);
    prefixed->close();

    auto plain = open_bytes(u"", bytes);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->resource_names(), (std::vector<std::u16string>{u"img/logo.png", u"top.txt"}));
    EXPECT_EQ(plain->folders(), (std::vector<std::u16string>{u"img"}));
    EXPECT_TRUE(qrl_open_packages().empty() || qrl_open_packages().back() != plain);  // anonymous: not listed
}

TEST(Qrl, FirstEntryOfANameWinsAndNewestPackageShadowsOlder) {
    std::string older = build_package({{"a.txt", "first"}, {"A.TXT", "second"}, {"only_old.txt", "old"}});
    std::string newer = build_package({{"a.txt", "newer"}});
    auto p1 = open_bytes(u"test/older.qrl", older);
    auto p2 = open_bytes(u"test/newer.qrl", newer);
    ASSERT_TRUE(p1 && p2);
    std::vector<uint8_t> out;
    ASSERT_TRUE(p1->getResource(u"a.txt", &out));
    EXPECT_EQ(as_text(out), "first");
    int64_t time = 0;
    ASSERT_EQ(qrl_find_resource(u"A.txt", &out, &time), 0);
    EXPECT_EQ(as_text(out), "newer");
    ASSERT_EQ(qrl_find_resource(u"only_old.txt", &out, &time), 0);
    EXPECT_EQ(as_text(out), "old");
    EXPECT_EQ(qrl_find_resource(u"nowhere.txt", &out, &time), -1);

    // The same name again gives the open package and ignores the new bytes.
    auto again = open_bytes(u"test/older.qrl", newer);
    EXPECT_EQ(again, p1);
    p1->close();  // one of two holds
    ASSERT_EQ(qrl_find_resource(u"only_old.txt", &out, &time), 0);
    again->close();
    EXPECT_EQ(qrl_find_resource(u"only_old.txt", &out, &time), -1);
    p2->close();
    EXPECT_EQ(qrl_find_resource(u"a.txt", &out, &time), -1);
}

TEST(Qrl, BytesStayAliveWhileOpenAndGoWithTheLastHold) {
    auto owner = std::make_shared<std::string>(build_package({{"x.bin", "payload"}}));
    std::weak_ptr<std::string> watch = owner;
    auto p = qrl_open_memory(u"test/alive.qrl", reinterpret_cast<const uint8_t*>(owner->data()), owner->size(), false,
                             owner);
    ASSERT_TRUE(p);
    owner.reset();  // the file cache dropping its entry, for example
    ASSERT_FALSE(watch.expired());
    std::vector<uint8_t> out;
    int64_t time;
    ASSERT_EQ(qrl_find_resource(u"x.bin", &out, &time), 0);
    EXPECT_EQ(as_text(out), "payload");
    auto second = qrl_open_memory(u"test/alive.qrl", nullptr, 0, false);
    ASSERT_EQ(second, p);
    p->close();
    EXPECT_FALSE(watch.expired());
    second->close();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(p->getResource(u"x.bin", &out));  // a closed package reads nothing
}

TEST(Qrl, DamagedResourcesFailWithTheirMessages) {
    std::string no_data = build_package({{"a.txt", "aaa"}}, false);
    // An entry flagged compressed whose bytes are not bzip2 data.
    RawEntry not_bzip{"b.txt", "not bzip2"};
    not_bzip.compressed = true;
    not_bzip.store_raw = true;
    std::string bad_bzip = build_package({not_bzip});
    struct Case {
        const char* what;
        std::string bytes;
        const char16_t* name;
        const char* message;
    };
    const Case cases[] = {
        {"no data element", no_data, u"a.txt", "Qrl::getResource, "},
        {"not bzip2", bad_bzip, u"b.txt", "Unable to uncompress Qrl"},
    };
    for (const Case& c : cases) {
        auto p = open_bytes(u"", c.bytes);
        ASSERT_TRUE(p) << c.what;
        LogCapture log;
        std::vector<uint8_t> out = {'k'};
        EXPECT_FALSE(p->getResource(c.name, &out)) << c.what;
        EXPECT_TRUE(log.contains(c.message)) << c.what;
    }
}

TEST(Qrl, EmptyResourcesReadAsEmpty) {
    auto p = open_bytes(u"", build_package({{"empty.txt", ""}, {"empty.bz", "", true, false}}));
    ASSERT_TRUE(p);
    std::vector<uint8_t> out = {'x'};
    ASSERT_TRUE(p->getResource(u"empty.txt", &out));
    EXPECT_TRUE(out.empty());
}

TEST(Qrl, CutPackagesOpenOnlyAtElementBoundariesAndNeverCrash) {
    std::string whole = build_package({{"a.txt", "alpha"}, {"b.txt", std::string(300, 'b'), true, true}});
    auto p = open_bytes(u"", whole);
    ASSERT_TRUE(p);
    std::vector<uint8_t> out;
    ASSERT_TRUE(p->getResource(u"b.txt", &out));
    EXPECT_EQ(as_text(out), std::string(300, 'b'));

    // Cut in the middle of the top-level header of the data element: refused.
    size_t data_at = whole.find("\x15\x5C\x03\xFA");
    ASSERT_NE(data_at, std::string::npos);
    EXPECT_FALSE(open_bytes(u"", whole.substr(0, data_at + 2)));
    // Cut exactly before the data element: opens, reading fails.
    auto boundary = open_bytes(u"", whole.substr(0, data_at));
    ASSERT_TRUE(boundary);
    EXPECT_FALSE(boundary->getResource(u"a.txt", &out));
    // Cut inside the data: opens (the skip meets the end), the cut resource fails.
    auto cut = open_bytes(u"", whole.substr(0, whole.size() - 10));
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->getResource(u"a.txt", &out));
    EXPECT_FALSE(cut->getResource(u"b.txt", &out));

    // Every prefix and every single-byte change: no crash, and whatever opens answers reads.
    LogCapture quiet;
    for (size_t n = 0; n <= whole.size(); ++n) {
        std::string part = whole.substr(0, n);
        if (auto q = open_bytes(u"", part)) {
            q->getResource(u"a.txt", &out);
            q->getResource(u"b.txt", &out);
        }
    }
    for (size_t i = 0; i < whole.size(); ++i) {
        for (int flip : {0x01, 0x80, 0xFF}) {
            std::string changed = whole;
            changed[i] = static_cast<char>(changed[i] ^ flip);
            if (auto q = open_bytes(u"", changed)) {
                q->getResource(u"a.txt", &out);
                q->getResource(u"b.txt", &out);
            }
        }
    }
}

// An independent EBML reader (libebml) walks what the package writer writes, element by element, and
// sees exactly the elements our reader sees: the writer's output is EBML, not just our own dialect.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ebml/EbmlContexts.h>
#include <ebml/EbmlElement.h>
#include <ebml/EbmlHead.h>
#include <ebml/EbmlId.h>
#include <ebml/MemIOCallback.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/packages/qrl.h"

namespace {

namespace fs = std::filesystem;

struct Seen {
    uint32_t id;
    uint64_t size;
    int depth;
    bool operator==(const Seen& o) const { return id == o.id && size == o.size && depth == o.depth; }
};

bool is_master(uint32_t id) {
    return id == qrl_ids::kHeader || id == qrl_ids::kSources || id == qrl_ids::kManifest || id == qrl_ids::kEntry ||
           id == qrl_ids::kKeywords || id == qrl_ids::kData || id == qrl_ids::kResource;
}

constexpr uint64_t kNoLimit = 0xFFFFFFFFFFFFull;

// libebml's walk: every element found in [here, end), masters entered.
void walk_libebml(libebml::MemIOCallback& io, uint64_t end, int depth, std::vector<Seen>* out) {
    while (io.getFilePointer() < end) {
        int upper = 0;
        // Unknown ids come back as dummy elements; the header's context knows DocType and version.
        libebml::EbmlElement* e = libebml::EbmlElement::FindNextElement(
            io, EBML_CLASS_CONTEXT(libebml::EbmlHead), upper, kNoLimit, true, 0);
        ASSERT_NE(e, nullptr);
        uint64_t data = e->GetElementPosition() + e->HeadSize();
        uint32_t id = static_cast<const libebml::EbmlId&>(*e).GetValue();
        uint64_t size = e->GetSize();
        delete e;
        ASSERT_LE(data + size, end);
        out->push_back({id, size, depth});
        if (is_master(id)) {
            io.setFilePointer(static_cast<int64_t>(data));
            walk_libebml(io, data + size, depth + 1, out);
        }
        io.setFilePointer(static_cast<int64_t>(data + size));
    }
}

// Our reader's walk of the same bytes.
void walk_ours(EbmlStream& s, int depth, std::vector<Seen>* out) {
    uint32_t id;
    uint64_t size;
    for (;;) {
        if (depth > 0 && s.master_ended()) return;
        if (ebml_read_element(s, &id, &size) != 0) return;
        out->push_back({id, size, depth});
        if (is_master(id)) {
            s.enter_master(id, size);
            if (size == 0) {
                s.master_ended();
                continue;
            }
            walk_ours(s, depth + 1, out);
        } else {
            s.skip(size);
        }
    }
}

}  // namespace

TEST(QrlLibebml, AnIndependentReaderWalksTheWritersOutput) {
    fs::path file = fs::temp_directory_path() / ("libebml_walk_" + std::to_string(getpid()) + ".qrl");
    auto writer = new_qrl(file.u16string());
    std::string big(3000, 'q');
    writer->add_file_source(u"src/main.u");
    writer->add_resource_data(Qrl::kCompressed, u"big.txt", reinterpret_cast<const uint8_t*>(big.data()), big.size(), 5);
    writer->set_thumbnail(u"thumbs/big.png");
    writer->add_keyword(u"k1");
    writer->add_resource_data(0, u"empty.txt", nullptr, 0, 6);
    writer->add_resource_from_file(Qrl::kLoadOnDemand | Qrl::kEncrypted, u"later.png");
    std::string medium(200, 'm');  // sizes past 126 take two bytes
    writer->add_resource_data(0, u"medium.txt", reinterpret_cast<const uint8_t*>(medium.data()), medium.size(), -1);
    ASSERT_TRUE(writer->write());
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);

    libebml::MemIOCallback io(bytes.size());
    io.write(bytes.data(), bytes.size());
    io.setFilePointer(0);
    std::vector<Seen> theirs;
    walk_libebml(io, bytes.size(), 0, &theirs);

    EbmlStream ours_reader;
    ASSERT_TRUE(ours_reader.set_input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    std::vector<Seen> ours;
    walk_ours(ours_reader, 0, &ours);

    EXPECT_EQ(theirs, ours);
    std::vector<uint32_t> top;
    for (const Seen& s : theirs)
        if (s.depth == 0) top.push_back(s.id);
    EXPECT_EQ(top, (std::vector<uint32_t>{qrl_ids::kHeader, qrl_ids::kSources, qrl_ids::kManifest, qrl_ids::kData}));
    int resources = 0;
    for (const Seen& s : theirs) resources += s.id == qrl_ids::kResource;
    EXPECT_EQ(resources, 3);  // big, empty and medium; the on-demand entry has no data
}

// Resource packages built element by element with the EBML coder alone, independent of the package
// writer, for tests of the reader and of the lookups over open packages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/core/gc.h"
#include "support/packages/qrl.h"
#include "support/text/compression.h"

struct RawEntry {
    std::string name;
    std::string bytes;
    bool with_bytes = true;
    bool compressed = false;
    int64_t time = 1000;
    bool store_raw = false;  // with compressed: the flag is set but the bytes are stored as they are
};

inline std::string bzipped(const std::string& text) {
    char* buffer = static_cast<char*>(tracked_malloc(text.size() + 1, __FILE__, __LINE__));
    std::memcpy(buffer, text.data(), text.size());
    uint32_t length = static_cast<uint32_t>(text.size());
    EXPECT_EQ(bzip_compress_buffer(&buffer, &length, 9), 0);
    std::string out(buffer, length);
    tracked_free(buffer, __FILE__);
    return out;
}

// A package written element by element with the coder only (independent of the package writer).
inline std::string build_package(const std::vector<RawEntry>& entries, bool with_data = true) {
    std::string out;
    EbmlStream w;
    w.set_output(&out);
    w.start_master(qrl_ids::kHeader);
    w.write_id(qrl_ids::kDocType);
    w.write_string("testdoc");
    w.end_master();
    w.start_master(qrl_ids::kSources);
    w.write_id(qrl_ids::kSource);
    w.write_string("src/a.u");
    w.end_master();
    std::vector<std::string> stored;
    int64_t offset = 0;
    w.start_master(qrl_ids::kManifest);
    for (const RawEntry& e : entries) {
        w.start_master(qrl_ids::kEntry);
        w.write_id(qrl_ids::kName);
        w.write_string(e.name);
        w.write_id(qrl_ids::kTimeStamp);
        w.write_int(e.time);
        w.write_id(qrl_ids::kUncompressedSize);
        w.write_int(static_cast<int64_t>(e.bytes.size()));
        if (e.compressed) {
            w.write_id(qrl_ids::kCompressed);
            w.write_uint(1);
        }
        if (e.with_bytes) {
            std::string form = e.compressed && !e.store_raw ? bzipped(e.bytes) : e.bytes;
            w.write_id(qrl_ids::kOffset);
            w.write_int(offset);
            std::string element;
            EbmlStream r;
            r.set_output(&element);
            r.start_master(qrl_ids::kResource);
            r.write_id(qrl_ids::kBytes);
            r.write_binary(form.data(), form.size());
            r.end_master();
            offset += static_cast<int64_t>(element.size());
            stored.push_back(form);
        }
        w.end_master();
    }
    w.end_master();
    if (with_data) {
        w.start_master(qrl_ids::kData);
        for (const std::string& form : stored) {
            w.start_master(qrl_ids::kResource);
            w.write_id(qrl_ids::kBytes);
            w.write_binary(form.data(), form.size());
            w.end_master();
        }
        w.end_master();
    }
    return out;
}


// The declarations of the network classes: the http record compiled code lays out is the host's
// record, its second names reach the right members, the record of the TCP client whose natives are
// not built yet is laid out as declared, and only the http natives are bound.
#include <gtest/gtest.h>

#include <set>

#include "helpers/declared_types_fixture.h"
#include "objects/net/http_object.h"

namespace {

using NetworkDeclarations = DeclaredTypes;

// The record the natives of network will use, as declared.
struct NetworkRecord {
    object base;
    int32_t state;
    string* host;
    int32_t port;
    uint32_t timeout;
    bool async;
    uint64_t socket;
};
// Field 0 of a record is its base; the class's own member i is field i + 1.
TEST_F(NetworkDeclarations, DeclaredRecordsMatchTheHostRecords) {
    EXPECT_EQ(types.size_of(TYPE_HTTP), int64_t(sizeof(http)));
    EXPECT_EQ(types.field_offset(TYPE_HTTP, 7), int64_t(offsetof(http, state)));
    EXPECT_EQ(types.field_offset(TYPE_HTTP, 11), int64_t(offsetof(http, receive_timeout)));
    EXPECT_EQ(types.field_offset(TYPE_HTTP, 12), int64_t(offsetof(http, async)));
    EXPECT_EQ(types.size_of(TYPE_NETWORK), int64_t(sizeof(NetworkRecord)));
    EXPECT_EQ(types.field_offset(TYPE_NETWORK, 6), int64_t(offsetof(NetworkRecord, socket)))
        << "the socket follows async at the next eight-byte boundary";
}

TEST_F(NetworkDeclarations, SecondNamesAndConstantsOfHttp) {
    ASSERT_NE(alias(TYPE_HTTP, "post_fields"), nullptr);
    EXPECT_EQ(alias(TYPE_HTTP, "post_fields")->index_path, std::vector<int32_t>{7});
    EXPECT_EQ(types.type_record(TYPE_HTTP)->members[7]->name, "post_data");
    ASSERT_NE(alias(TYPE_HTTP, "async_loading"), nullptr);
    EXPECT_EQ(alias(TYPE_HTTP, "async_loading")->index_path, std::vector<int32_t>{11});
    EXPECT_EQ(types.type_record(TYPE_HTTP)->members[11]->name, "async");
}

TEST_F(NetworkDeclarations, OnlyTheHttpNativesAreBound) {
    std::set<std::string> declared = declared_names(), bound = bound_names();
    for (const char* name : {"get__b__PZ4httpPZ6string", "post_file__b__PZ4httpPZ6stringPZ6stringPZ6string",
                             "clear_additional_post_data__v__PZ4http", "C1__v__PZ4http", "D1__v__PZ4http"})
        EXPECT_TRUE(bound.count(name)) << name;
    for (const char* name : {"connect__v__PZ7network", "send_string__PZ6string__PZ7networkPZ6string"}) {
        EXPECT_TRUE(declared.count(name)) << name;
        EXPECT_FALSE(bound.count(name)) << name;
    }
}

}  // namespace

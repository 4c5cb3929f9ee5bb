// The declarations of the network classes: the http record compiled code lays out is the host's
// record, its second names reach the right members, the TCP client's record is laid out as declared,
// and the natives of both classes are bound.
#include <gtest/gtest.h>

#include <set>

#include "helpers/declared_types_fixture.h"
#include "objects/net/http_object.h"
#include "objects/net/network_object.h"

namespace {

using NetworkDeclarations = DeclaredTypes;

// Field 0 of a record is its base; the class's own member i is field i + 1.
TEST_F(NetworkDeclarations, DeclaredRecordsMatchTheHostRecords) {
    EXPECT_EQ(types.size_of(TYPE_HTTP), int64_t(sizeof(http)));
    EXPECT_EQ(types.field_offset(TYPE_HTTP, 7), int64_t(offsetof(http, state)));
    EXPECT_EQ(types.field_offset(TYPE_HTTP, 11), int64_t(offsetof(http, receive_timeout)));
    EXPECT_EQ(types.field_offset(TYPE_HTTP, 12), int64_t(offsetof(http, async)));
    EXPECT_EQ(types.size_of(TYPE_NETWORK), int64_t(sizeof(network)));
    const int64_t network_offsets[] = {offsetof(network, state), offsetof(network, host), offsetof(network, port),
                                       offsetof(network, timeout), offsetof(network, async),
                                       offsetof(network, socket)};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(types.field_offset(TYPE_NETWORK, i + 1), network_offsets[i]) << types.type_record(TYPE_NETWORK)->members[i]->name;
}

TEST_F(NetworkDeclarations, SecondNamesAndConstantsOfHttp) {
    ASSERT_NE(alias(TYPE_HTTP, "post_fields"), nullptr);
    EXPECT_EQ(alias(TYPE_HTTP, "post_fields")->index_path, std::vector<int32_t>{7});
    EXPECT_EQ(types.type_record(TYPE_HTTP)->members[7]->name, "post_data");
    ASSERT_NE(alias(TYPE_HTTP, "async_loading"), nullptr);
    EXPECT_EQ(alias(TYPE_HTTP, "async_loading")->index_path, std::vector<int32_t>{11});
    EXPECT_EQ(types.type_record(TYPE_HTTP)->members[11]->name, "async");
}

TEST_F(NetworkDeclarations, TheHttpAndNetworkNativesAreBound) {
    std::set<std::string> bound = bound_names();
    for (const char* name : {"get__b__PZ4httpPZ6string", "post_file__b__PZ4httpPZ6stringPZ6stringPZ6string",
                             "clear_additional_post_data__v__PZ4http", "C1__v__PZ4http", "D1__v__PZ4http",
                             "connect__v__PZ7network", "disconnect__v__PZ7network",
                             "send_string__PZ6string__PZ7networkPZ6string", "C1__v__PZ7network", "D1__v__PZ7network"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

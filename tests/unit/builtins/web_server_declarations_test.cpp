// The declarations of web_request and web_server: the records compiled code lays out match the
// host's records member by member, and every native is bound under its export name.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"
#include "host/startup/startup_exports.h"
#include "objects/net/web_server_object.h"

namespace {

// Compares the declared web_request and web_server records with the host structs and looks up the
// exports of their natives. The fixture registers the builtins and then computes the layouts, in
// that order, so the test bodies can read sizes and offsets at once. One table serves both
// classes, each row naming its class, member index and host offset.
class WebServerDeclarations : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        types.build_all_class_layouts(false);
    }
    Types types;
};

// The sizes cover the complete records; the table samples members, so each row carries its own
// index.
TEST_F(WebServerDeclarations, DeclaredRecordsMatchTheHostRecords) {
    EXPECT_EQ(types.size_of(TYPE_WEB_REQUEST), int64_t(sizeof(web_request)));
    EXPECT_EQ(types.size_of(TYPE_WEB_SERVER), int64_t(sizeof(web_server)));
    struct Field {
        int32_t type;
        int32_t index;
        const char* name;
        size_t offset;
    } fields[] = {
        {TYPE_WEB_REQUEST, 0, "request_method", offsetof(web_request, request_method)},
        {TYPE_WEB_REQUEST, 5, "remote_ip", offsetof(web_request, remote_ip)},
        {TYPE_WEB_REQUEST, 6, "remote_port", offsetof(web_request, remote_port)},
        {TYPE_WEB_REQUEST, 7, "status_code", offsetof(web_request, status_code)},
        {TYPE_WEB_REQUEST, 8, "is_ssl", offsetof(web_request, is_ssl)},
        {TYPE_WEB_REQUEST, 9, "headers", offsetof(web_request, headers)},
        {TYPE_WEB_REQUEST, 10, "CONN", offsetof(web_request, CONN)},
        {TYPE_WEB_SERVER, 0, "port", offsetof(web_server, port)},
        {TYPE_WEB_SERVER, 1, "CTX", offsetof(web_server, CTX)},
    };
    // For example, remote_port has member index 6, so it is read as field 7 and as members[6].
    for (const Field& f : fields) {
        // Field 0 of a class's record is its header; the members follow it.
        EXPECT_EQ(types.field_offset(f.type, f.index + 1), int64_t(f.offset)) << f.name;
        // Checking the name ties the index to the intended member; an offset alone could match
        // after two equally sized members changed places.
        EXPECT_EQ(types.type_record(f.type)->members[f.index]->name, f.name);
    }
}

// Both classes need their constructor and destructor exports besides the methods. The parameter
// codes are part of each name, so reply is found only with its string parameter.
TEST_F(WebServerDeclarations, EveryNativeIsBound) {
    std::set<std::string> bound;
    for (const std::string& name : builtin_export_names(types)) bound.insert(name);
    for (const char* name : {"C1__v__PZ10web_server", "D1__v__PZ10web_server", "start__v__PZ10web_server",
                             "stop__v__PZ10web_server", "C1__v__PZ11web_request", "D1__v__PZ11web_request",
                             "reply__v__PZ11web_requestPZ6string"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

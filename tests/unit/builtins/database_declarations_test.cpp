// The declarations of database, database_sqlite and xml_node: the records compiled code lays out match
// the host's records and every declared native is bound under the
// export the library has.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"
#include "objects/data/database_object.h"
#include "objects/data/xml_node_object.h"

namespace {

class DatabaseDeclarations : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        types.build_all_class_layouts(false);
    }
    Types types;
};

TEST_F(DatabaseDeclarations, DeclaredRecordsMatchTheHostRecords) {
    EXPECT_EQ(types.size_of(TYPE_DATABASE), int64_t(sizeof(DATABASE)));
    EXPECT_EQ(types.size_of(TYPE_DATABASE_SQLITE), int64_t(sizeof(database_sqlite)));
    EXPECT_EQ(types.size_of(TYPE_XML_NODE), int64_t(sizeof(xml_node)));
    struct Field {
        int32_t id;
        int32_t member;  // position among the class's own members
        size_t offset;
    };
    const Field fields[] = {
        {TYPE_DATABASE, 0, offsetof(DATABASE, timeout)},
        {TYPE_DATABASE, 1, offsetof(DATABASE, timeout_ms)},
        {TYPE_DATABASE_SQLITE, 0, offsetof(database_sqlite, filename)},
        {TYPE_DATABASE_SQLITE, 1, offsetof(database_sqlite, connection)},
        {TYPE_DATABASE_SQLITE, 2, offsetof(database_sqlite, error_code)},
        {TYPE_DATABASE_SQLITE, 3, offsetof(database_sqlite, error_message)},
        {TYPE_DATABASE_SQLITE, 4, offsetof(database_sqlite, error_locked)},
        {TYPE_XML_NODE, 0, offsetof(xml_node, attributes)},
        {TYPE_XML_NODE, 1, offsetof(xml_node, has_attributes)},
        {TYPE_XML_NODE, 2, offsetof(xml_node, xml)},
        {TYPE_XML_NODE, 3, offsetof(xml_node, text)},
        {TYPE_XML_NODE, 4, offsetof(xml_node, node_type)},
    };
    for (const Field& f : fields)
        // Element 0 of a record is its base's record.
        EXPECT_EQ(types.field_offset(f.id, f.member + 1), int64_t(f.offset)) << types.type_record(f.id)->name << " " << f.member;
    EXPECT_EQ(types.type_record(TYPE_DATABASE)->name, "DATABASE") << "hidden: its stored name is upper case";
    EXPECT_EQ(types.type_record(TYPE_DATABASE_SQLITE)->members[1]->name, "SQLITE_DB");
}

TEST_F(DatabaseDeclarations, EveryNativeIsBoundUnderItsExport) {
    std::set<std::string> bound;
    for (const std::string& name : builtin_export_names(types)) bound.insert(name);
    for (const char* name : {"C1__v__PZ8DATABASE", "D1__v__PZ8DATABASE", "C1__v__PZ15database_sqlite",
                             "D1__v__PZ15database_sqlite", "open__v__PZ15database_sqlite", "close__v__PZ15database_sqlite",
                             "file_replaced__b__PZ15database_sqlite",
                             "exec__v__PZ15database_sqlitePZ6string",
                             "select__PA_PA_PZ3var__PZ15database_sqlitePZ6string",
                             "tables__PA_PZ6string__PZ15database_sqlite", "C1__v__PZ8xml_node", "D1__v__PZ8xml_node",
                             "load__b__PZ8xml_nodePZ6string", "load_string__b__PZ8xml_nodePZ6string",
                             "get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string",
                             "get_attribute__PZ6string__PZ8xml_nodePZ6string", "has_attribute__b__PZ8xml_nodePZ6string"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace

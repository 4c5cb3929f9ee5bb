// Type names, constructors and copies of the key-frame, vertex and skeleton records.
#include "support/geometry/records.h"

#include <cstring>

namespace {

// Whole-record copy; memmove so that copying a record onto itself is harmless.
template <typename Record>
void copy_record(Record* a, const Record* b) {
    // The bytes are copied as they are, so a Record has to stay trivially copyable, and pointer
    // members end up naming the same targets in both records.
    std::memmove(static_cast<void*>(a), b, sizeof(Record));
}

}  // namespace

extern "C" {

string* typeof__PZ6string__PZ10vec3_track(const vec3_track*) { return string_from_utf8("vec3_track"); }
string* typeof__PZ6string__PZ10quat_track(const quat_track*) { return string_from_utf8("quat_track"); }
string* typeof__PZ6string__PZ6vertex(const vertex*) { return string_from_utf8("vertex"); }
string* typeof__PZ6string__PZ4bone(const bone*) { return string_from_utf8("bone"); }
string* typeof__PZ6string__PZ11bone_weight(const bone_weight*) { return string_from_utf8("bone_weight"); }

void C1__v__PZ10vec3_track(vec3_track* a) { a->frame = 0; }

void C1__v__PZ10quat_track(quat_track* a) {
    a->frame = 0;
    // A zeroed quaternion would not be a rotation, and quat_normalize leaves one of zero length
    // unchanged, so w has to be set to 1 here.
    a->value = quat{0, 0, 0, 1};
}

// Position, uv, normal, tangent and binormal keep whatever the storage held.
void C1__v__PZ6vertex(vertex* a) { a->color = 0; }

void aS__v__PZ10vec3_trackPZ10vec3_track(vec3_track* a, const vec3_track* b) { copy_record(a, b); }
void aS__v__PZ10quat_trackPZ10quat_track(quat_track* a, const quat_track* b) { copy_record(a, b); }
void aS__v__PZ6vertexPZ6vertex(vertex* a, const vertex* b) { copy_record(a, b); }
void aS__v__PZ11bone_weightPZ11bone_weight(bone_weight* a, const bone_weight* b) { copy_record(a, b); }
// After this the two bones share name strings, tracks, curves and tree links, so a change made
// through one bone's pointers shows through the other. The copy is not linked into the tree: its
// parent's and siblings' pointers still name the original.
void aS__v__PZ4bonePZ4bone(bone* a, const bone* b) { copy_record(a, b); }

}  // extern "C"

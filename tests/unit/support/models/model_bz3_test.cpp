// BZ3 model files: write then read keeps every vertex and every component's material; the reader's
// rules for triangles, material indices, versions, chunk codings and skeletons; short and corrupt
// files fail cleanly.
#include "support/models/model_bz3.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "helpers/temp_folder.h"
#include "renderers/renderer.h"
#include "support/core/text_codecs.h"
#include "support/models/bz3_motion.h"
#include "support/models/bz3_stream.h"
#include "support/models/model.h"
#include "support/models/model_files.h"
#include "support/models/model_textures.h"
#include "support/motions/motion_files.h"

namespace {

// Textures made while a test runs: a device texture named by the path it was asked for.
struct NamedTexture : ModelTexture {
    // Keeps the requested path as the texture's name, so a test can follow it from a material back
    // to the request. The one-pixel size has no bearing on the checks.
    explicit NamedTexture(const std::u16string& path) : device(TEXTURE_RGBA, 0, 1, 1) { device.name = path; }
    Texture device;
};

// Paths asked of the factory, in order of request. It is shared by all tests in this fixture, so
// SetUp empties it, and a test that loads several models clears it before each.
std::vector<std::u16string> g_asked;

// The slot receives a plain pointer into the object that the returned shared pointer owns. The
// pointer is good only while that owner lives, which is why the model has to keep the returned
// texture in its list.
std::shared_ptr<ModelTexture> make_named_texture(const std::u16string& path, texture* slot) {
    g_asked.push_back(path);
    auto made = std::make_shared<NamedTexture>(path);
    slot->TEXTURE = &made->device;
    return made;
}

// Puts the recording factory in place for one test and gives back the previous one afterwards.
// googletest calls TearDown even after a failed ASSERT, so the replacement does not leak into
// later tests.
class Bz3Test : public testing::Test {
protected:
    void SetUp() override {
        g_asked.clear();
        wired = set_model_texture_factory(make_named_texture);
    }
    void TearDown() override { set_model_texture_factory(wired); }
    ModelTextureFactory wired = nullptr;
};

vertex at(float x, float y, float z, float u, float v) {
    // The braces zero the whole vertex, so fields not set here, such as the normal, start at zero.
    vertex out{};
    out.position = vec3{x, y, z};
    out.uv = vec2{u, v};
    out.color = 0xFFFFFFFF;
    return out;
}

// A file around three plain chunks, with the version and each chunk's flags given.
std::vector<uint8_t> plain_file(const std::vector<uint8_t> chunks[3], uint32_t version = kBz3Version11,
                                uint32_t flags = 0) {
    Bz3Writer w;
    w.bytes = {'b', 'z', '3', ' '};
    w.u32(version);
    // Magic and version fill the first 8 bytes, and the rest of the header is padded with zeros up
    // to its fixed size.
    w.bytes.resize(kBz3HeaderSize, 0);
    for (int i = 0; i < 3; ++i) {
        // The length counts the chunk's own header, so an empty chunk is still written, with the
        // header size as its length. The tests pass the chunks in the order geometry, materials,
        // skeleton.
        w.u64(kBz3ChunkHeaderSize + chunks[i].size());
        w.u32(0);
        w.u32(flags);
        w.bytes.insert(w.bytes.end(), chunks[i].begin(), chunks[i].end());
    }
    return w.bytes;
}

// Geometry of one mesh with the given material index over three vertices and the given triangles;
// every corner normal is (0, 0, 1).
std::vector<uint8_t> one_mesh(int32_t material, const std::vector<std::array<uint16_t, 3>>& triangles,
                              uint16_t weight_bone = 0xFFFF) {
    Bz3Writer w;
    w.u32(1);
    w.text(u"Mesh");
    w.u32(0);
    // The cast keeps the bit pattern, so a material index of -1 is stored as 0xFFFFFFFF.
    w.u32(static_cast<uint32_t>(material));
    w.u32(3);
    for (int v = 0; v < 3; ++v) {
        w.u32(0);
        w.vec3_value(vec3{static_cast<float>(v), static_cast<float>(v * 2), 0});
        w.vec2_value(vec2{0.5f, 0.25f});
        // 0xFFFF as bone stands for no weights. Otherwise each vertex gets two, first 0.25 on the
        // given bone and then 0.75 on bone 0; the order matters to the skeleton test.
        w.u16(weight_bone == 0xFFFF ? 0 : 2);
        if (weight_bone != 0xFFFF) {
            w.u16(weight_bone);
            w.real(0.25f);
            w.u16(0);
            w.real(0.75f);
        }
    }
    w.u32(static_cast<uint32_t>(triangles.size()));
    for (const auto& t : triangles) {
        w.u32(0);
        for (uint16_t corner : t) {
            w.u16(corner);
            // Normals belong to triangle corners in the file, not to vertices, so the reader has
            // to combine them for the vertices it builds.
            w.vec3_value(vec3{0, 0, 1});
        }
    }
    return w.bytes;
}

// One material with the diffuse colour and texture names (two or three by version).
std::vector<uint8_t> one_material(uint32_t diffuse, const std::vector<std::u16string>& textures) {
    Bz3Writer w;
    w.u32(1);
    w.text(u"Paint");
    // The first colour is read back as ambient and the second as diffuse. Distinct byte values in
    // the first would show a swapped order of channels.
    w.color(0x10203040);
    w.color(diffuse);
    w.color(0x000000FF);
    w.color(0x000000FF);
    w.real(8);
    w.real(0.5f);
    // No count is written in front of the names, so the reader knows from the file version alone
    // how many to expect. The list passed in must match that version.
    for (const auto& name : textures) w.text(name);
    return w.bytes;
}

// Writes each bone with an empty parent name, a rest position and rotation, one position key and
// one rotation key. The quaternion is stored x, y, z, w, so 0, 0, 0, 1 is no rotation.
std::vector<uint8_t> skeleton_layout0(const std::vector<std::u16string>& bones) {
    Bz3Writer w;
    w.u16(0);
    w.u32(static_cast<uint32_t>(bones.size()));
    for (const auto& name : bones) {
        w.text(name);
        w.text(u"");
        w.u32(0);
        w.vec3_value(vec3{1, 2, 3});
        for (float q : {0.0f, 0.0f, 0.0f, 1.0f}) w.real(q);
        w.u32(1);
        // Key times are stored as real numbers but read as whole frames, so 12.7 becomes 12. The
        // rotation key at 30 is the latest, and it gives the skeleton its frame count.
        w.real(12.7f);
        w.vec3_value(vec3{4, 5, 6});
        w.u32(1);
        w.real(30);
        for (float q : {0.0f, 1.0f, 0.0f, 0.0f}) w.real(q);
    }
    return w.bytes;
}

TEST_F(Bz3Test, WriteThenReadKeepsEveryVertexAndEveryComponentsMaterial) {
    Model model;
    auto red = model_new_material();
    red->diffuse = 0xFF0000FF;
    auto blue = model_new_material();
    blue->diffuse = 0x0000FFFF;
    blue->shininess = 12;
    // The model holds a plain pointer to this texture through the material, so the texture has to
    // stay alive until the model has been encoded.
    Texture hull(TEXTURE_RGBA, 0, 1, 1);
    hull.name = u"/elsewhere/art/Hull.PNG";
    blue->texture0.TEXTURE = &hull;
    model.materials = {red, blue};
    // Components: red, blue, red, and one whose material is in no table entry (changed after load).
    const material* looks[4] = {red.get(), blue.get(), red.get(), nullptr};
    for (int k = 0; k < 4; ++k) {
        std::vector<vertex> vertices;
        for (int v = 0; v < 4; ++v)
            vertices.push_back(at(static_cast<float>(k), static_cast<float>(v), -static_cast<float>(v), 0.25f * v, 1));
        std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
        mesh_component* c = model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
        // The component gets a copy of the material, not a link to the table, so the writer has to
        // find the matching entry by itself. The fourth component matches none.
        if (looks[k]) material_copy(&c->material, looks[k]);
        else c->material.diffuse = 0x12345678;
        for (int v = 0; v < 4; ++v) c->vertices[v].normal = vec3{0, 1, 0};
    }

    std::vector<uint8_t> file = bz3_encode(model);
    // The model is read from the bytes. The name serves to find the folder in which its textures
    // are looked for.
    std::unique_ptr<Model> back = bz3_load(u"assets/Ship.b3d", file.data(), file.size());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->component_count(), 4u);
    const uint32_t diffuse[4] = {0xFF0000FF, 0x0000FFFF, 0xFF0000FF, 0x12345678};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const mesh_component* c = back->component(k);
        EXPECT_EQ(c->material.diffuse, diffuse[k]);
        ASSERT_EQ(c->vertex_count, 4);
        ASSERT_EQ(c->index_count, 6);
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(c->vertices[v].position.x, k);
            EXPECT_EQ(c->vertices[v].position.y, v);
            EXPECT_EQ(c->vertices[v].position.z, -v);
            EXPECT_EQ(c->vertices[v].uv.x, 0.25f * v);
            EXPECT_EQ(c->vertices[v].color, 0xFFFFFFFFu);
        }
        EXPECT_EQ(std::vector<uint16_t>(c->indices, c->indices + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        // Corner normals add up: vertices 0 and 2 are in both triangles.
        EXPECT_EQ(c->vertices[0].normal.y, 2);
        EXPECT_EQ(c->vertices[1].normal.y, 1);
    }
    EXPECT_EQ(back->component(1)->material.shininess, 12);
    EXPECT_TRUE(back->component(1)->material.lighting && back->component(1)->material.backface_culling);
    // Two table entries plus one added for the fourth component: the two red components share an
    // entry, and the changed material is kept instead of lost.
    ASSERT_EQ(back->materials.size(), 3u);
    // The texture is looked for beside the model, under the name's own letter case.
    EXPECT_EQ(g_asked, (std::vector<std::u16string>{u"assets/Hull.PNG"}));
    ASSERT_EQ(back->textures.size(), 1u);
    EXPECT_EQ(back->component(1)->material.texture0.TEXTURE->name, u"assets/Hull.PNG");
    // Components sit at x = 0 to 3 and their vertices at y = 0 to 3, so both extents are 3.
    // Component 2 is flat in x, which puts its centre at 2, and its z values from -3 to 0 give a
    // size of 3.
    EXPECT_EQ(back->extent.x, 3);
    EXPECT_EQ(back->extent.y, 3);
    EXPECT_EQ(back->component(2)->centre.x, 2);
    EXPECT_EQ(back->component(2)->native.z, 3);
}

// Each case changes one thing in an otherwise plain file with a single mesh and a single material,
// so a failure points to one rule.
TEST_F(Bz3Test, ReaderRulesForTrianglesMaterialsVersionsAndCodings) {
    struct Case {
        const char* name;
        int32_t material;
        std::vector<std::array<uint16_t, 3>> triangles;
        uint32_t version;
        uint32_t flags;
        // The index list left after bad triangles are dropped. With three vertices, 0 0 1 repeats
        // a corner and 0 1 3 points past the end, so only 2 1 0 stays. Such triangles do not fail
        // the load.
        std::vector<uint16_t> kept;
        uint32_t diffuse;
    };
    // Flags of 5 are read as plain although the lowest bit is set, while a value of 1 marks a
    // compressed chunk. The low bit alone therefore does not decide.
    const std::vector<Case> cases = {
        {"plain", 0, {{0, 1, 2}}, kBz3Version11, 0, {0, 1, 2}, 0xAABBCCFF},
        {"repeated and outside corners dropped", 0, {{0, 0, 1}, {0, 1, 3}, {2, 1, 0}}, kBz3Version11, 0, {2, 1, 0},
         0xAABBCCFF},
        {"material -1 gets the defaults", -1, {{0, 1, 2}}, kBz3Version11, 0, {0, 1, 2}, 0xCCCCCCFF},
        {"material beyond the table gets the defaults", 1, {{0, 1, 2}}, kBz3Version11, 0, {0, 1, 2}, 0xCCCCCCFF},
        {"flags 5 read as plain", 0, {{0, 1, 2}}, kBz3Version11, 5, {0, 1, 2}, 0xAABBCCFF},
        {"version 1.0 has two texture names", 0, {{0, 1, 2}}, kBz3Version10, 0, {0, 1, 2}, 0xAABBCCFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> textures = {u"", u"Light.png"};
        if (c.version == kBz3Version11) textures.push_back(u"bump.png");
        const std::vector<uint8_t> chunks[3] = {one_mesh(c.material, c.triangles), one_material(0xAABBCCFF, textures),
                                                {}};
        std::vector<uint8_t> file = plain_file(chunks, c.version, c.flags);
        // Without this the requests of earlier cases would be counted again below.
        g_asked.clear();
        std::unique_ptr<Model> model = bz3_load(u"m.bz3", file.data(), file.size());
        ASSERT_NE(model, nullptr);
        const mesh_component* m = model->component(0);
        EXPECT_EQ(std::vector<uint16_t>(m->indices, m->indices + m->index_count), c.kept);
        EXPECT_EQ(m->material.diffuse, c.diffuse);
        // The empty first name is not requested, so three names lead to two requests and two names
        // to one.
        const size_t expected_textures = c.version == kBz3Version11 ? 2 : 1;
        EXPECT_EQ(g_asked.size(), expected_textures);
        // A model name without a folder puts "./" in front of the texture name.
        EXPECT_EQ(g_asked[0], u"./Light.png");
        // The material table is filled even when the mesh does not refer to it, so this holds in
        // the cases with default materials too.
        EXPECT_EQ(model->materials[0]->ambient, 0x10203040u);
    }
}

TEST_F(Bz3Test, SkeletonNamesWeightsAndMotionKinds) {
    // An empty material chunk is accepted, because a mesh with material -1 needs no entry.
    const std::vector<uint8_t> chunks[3] = {one_mesh(-1, {{0, 1, 2}}, 1), {}, skeleton_layout0({u"Root", u"Arm"})};
    std::vector<uint8_t> file = plain_file(chunks);
    std::unique_ptr<Model> model = bz3_load(u"rig.b3d", file.data(), file.size());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->bone_names, (std::vector<std::u16string>{u"Root", u"Arm"}));
    const mesh_component* c = model->component(0);
    ASSERT_NE(c->bone_weights, nullptr);
    // Kept weights are pushed to the front: the list holds them in reverse file order.
    EXPECT_EQ(c->bone_weights[0]->index, 0);
    EXPECT_EQ(c->bone_weights[0]->weight, 0.75f);
    EXPECT_EQ(c->bone_weights[0]->next->index, 1);
    EXPECT_EQ(c->bone_weights[0]->next->next, nullptr);

    Bz3Skeleton skeleton;
    // The same bytes serve a second reader that takes out only the skeleton, and it keeps the key
    // data that the model checks above do not look at.
    ASSERT_TRUE(bz3_load_skeleton(file.data(), file.size(), &skeleton));
    // The layout number in the chunk is mapped to a motion kind: layout 0 gives 2, and layout 2
    // further down gives 4.
    EXPECT_EQ(skeleton.motion_kind, 2);
    ASSERT_EQ(skeleton.bones.size(), 2u);
    EXPECT_EQ(skeleton.bones[1].position.z, 3);
    EXPECT_EQ(skeleton.bones[0].position_keys[0].frame, 12);
    EXPECT_EQ(skeleton.frame_count, 30);

    // A bone index at or past the skeleton's bone count is dropped: without a skeleton, no weights.
    const std::vector<uint8_t> bare[3] = {one_mesh(-1, {{0, 1, 2}}, 1), {}, {}};
    file = plain_file(bare);
    model = bz3_load(u"rig.b3d", file.data(), file.size());
    ASSERT_NE(model, nullptr);
    // With no bones both indices, 1 and 0, are out of range. The whole array is then left null
    // instead of holding empty lists, so users of a component must check it first.
    EXPECT_EQ(model->component(0)->bone_weights, nullptr);

    Bz3Writer layout2;
    layout2.u16(2);
    const std::vector<uint8_t> other[3] = {{}, {}, layout2.bytes};
    file = plain_file(other);
    // The skeleton object is used a second time, and the empty bone list below shows that bones
    // from the earlier call do not stay behind. Empty geometry and material chunks do not stop
    // this reader.
    ASSERT_TRUE(bz3_load_skeleton(file.data(), file.size(), &skeleton));
    EXPECT_EQ(skeleton.motion_kind, 4);
    EXPECT_TRUE(skeleton.bones.empty());
}

TEST_F(Bz3Test, MotionsComeFromTheSkeletonAlone) {
    const std::vector<uint8_t> chunks[3] = {one_mesh(-1, {{0, 1, 2}}, 1), {}, skeleton_layout0({u"Root", u"Arm"})};
    std::vector<uint8_t> file = plain_file(chunks);
    MotionReadResult read = bz3_load_motion(file.data(), file.size());
    ASSERT_NE(read.motion, nullptr);
    // This reference and the bone pointer below lead into the result in read, so they are used
    // only before read is assigned again further down.
    const Motion& motion = *read.motion;
    EXPECT_EQ(motion.kind, Motion::kKindSkeletonLayout0);
    // The length is the time of the latest key, here the rotation key at 30 and not the position
    // key at 12.
    EXPECT_EQ(motion.length, 30.0f);
    ASSERT_EQ(motion.bones.size(), 2u);
    const bone* arm = motion.bones[1];
    EXPECT_EQ(bone_name_of(arm), u"Arm");
    EXPECT_TRUE(parent_name_of(arm).empty());
    EXPECT_EQ(arm->position.z, 3.0f);
    EXPECT_EQ(arm->rotation.w, 1.0f);
    ASSERT_EQ(arm->position_track_count, 1);
    EXPECT_EQ(arm->position_track[0].frame, 12);  // 12.7 truncated
    EXPECT_EQ(arm->position_track[0].value.y, 5.0f);
    ASSERT_EQ(arm->rotation_track_count, 1);
    EXPECT_EQ(arm->rotation_track[0].frame, 30);
    EXPECT_EQ(arm->scale_track_count, 0);  // layout 0 has no scale keys or base matrix
    // All zero and not an identity matrix, so code that uses the base matrix must not take it as
    // ready for use with this layout.
    EXPECT_EQ(arm->base_matrix.m[0], 0.0f);

    // The runtime hands ".b3d" and ".bz3" files to this reader, whatever their letter case.
    std::unique_ptr<Motion> loaded = motion_load(u"Walk.B3D", file.data(), file.size());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, u"Walk.B3D");
    EXPECT_EQ(loaded->bones.size(), 2u);

    Bz3Writer layout2;
    layout2.u16(2);
    const std::vector<uint8_t> boneless[3] = {{}, {}, layout2.bytes};
    file = plain_file(boneless);
    read = bz3_load_motion(file.data(), file.size());
    ASSERT_NE(read.motion, nullptr);
    // A skeleton chunk with layout 2 still gives a motion, only one of its own kind with no bones.
    // Null is kept for files that cannot be read.
    EXPECT_EQ(read.motion->kind, Motion::kKindNoBones);
    EXPECT_TRUE(read.motion->bones.empty());

    // The three chunk headers alone take 48 bytes, so 40 bytes always cut into the container.
    file.resize(40);
    read = bz3_load_motion(file.data(), file.size());
    EXPECT_EQ(read.motion, nullptr);
}

TEST_F(Bz3Test, TruncatedAndCorruptFilesFailCleanly) {
    const std::vector<uint8_t> chunks[3] = {one_mesh(0, {{0, 1, 2}, {2, 1, 0}}, 0), one_material(0xFF, {u"a", u"b", u"c"}),
                                            skeleton_layout0({u"root"})};
    const std::vector<uint8_t> whole = plain_file(chunks);
    // The full file has to load first; otherwise the null results below could come from a mistake
    // in the test data.
    ASSERT_NE(bz3_load(u"x.bz3", whole.data(), whole.size()), nullptr);
    // Every prefix of the file: the container no longer fits.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_EQ(bz3_load(u"x.bz3", prefix.data(), prefix.size()), nullptr) << n;
        Bz3Skeleton skeleton;
        // The skeleton reader has to refuse the same prefixes, even those that end inside the
        // skeleton data, after the geometry and materials are complete.
        ASSERT_FALSE(bz3_load_skeleton(prefix.data(), prefix.size(), &skeleton)) << n;
    }
    // Every prefix of each chunk's data inside a well-formed container: the field reader runs out.
    for (int which = 0; which < 3; ++which) {
        // Starts at 1 because an empty chunk is not an error by itself, as the files with empty
        // material and skeleton chunks show.
        for (size_t n = 1; n < chunks[which].size(); ++n) {
            std::vector<uint8_t> cut[3] = {chunks[0], chunks[1], chunks[2]};
            cut[which].resize(n);
            // The container is rebuilt around the shortened data, so its lengths are right again
            // and the error can be found only while reading fields.
            std::vector<uint8_t> file = plain_file(cut);
            ASSERT_EQ(bz3_load(u"x.bz3", file.data(), file.size()), nullptr) << which << " " << n;
        }
    }
    // Every byte flipped: anything may come of it but a crash or a read outside the bytes.
    for (size_t i = 0; i < whole.size(); ++i) {
        std::vector<uint8_t> bad = whole;
        bad[i] ^= 0xFF;
        // The result is ignored on purpose of the check: a flipped byte in a coordinate may still
        // leave a readable file, while one in a length may not. Each round starts from a fresh
        // copy, so flips do not add up.
        bz3_load(u"x.bz3", bad.data(), bad.size());
    }
    // A compressed chunk that does not decode, and counts promising more than the chunk holds.
    std::vector<uint8_t> garbage = plain_file(chunks, kBz3Version11, 1);
    EXPECT_EQ(bz3_load(u"x.bz3", garbage.data(), garbage.size()), nullptr);
    Bz3Writer huge;
    // A mesh count of over four billion with no bytes behind it. The load has to end with null
    // instead of reading or reserving memory for that many.
    huge.u32(0xFFFFFFFF);
    const std::vector<uint8_t> promises[3] = {huge.bytes, {}, {}};
    std::vector<uint8_t> file = plain_file(promises);
    EXPECT_EQ(bz3_load(u"x.bz3", file.data(), file.size()), nullptr);
    // A wrong magic, and the other accepted magic.
    std::vector<uint8_t> magic = whole;
    // Copies exactly four bytes, so the zero that ends the literal does not overwrite the version
    // that follows the magic.
    std::memcpy(magic.data(), "BZiK", 4);
    EXPECT_NE(bz3_load(u"x.bz3", magic.data(), magic.size()), nullptr);
    magic[0] = 'x';
    EXPECT_EQ(bz3_load(u"x.bz3", magic.data(), magic.size()), nullptr);
}

TEST_F(Bz3Test, SaveWritesTheFileAndReportsFailures) {
    ScratchFolder folder;
    Model model;
    // The three sides differ in length, so an exchange of axes would show in the extent checked
    // after reading back.
    model.build_box(1, 2, 3, 1, 1, 1);
    const std::string path = folder.file("Box.BZ3");
    // Saving reports 0 for success and -1 for failure. The upper-case extension has to select the
    // same format, both here and when loading below.
    ASSERT_EQ(mesh_save_as(utf8_string_to_wide(path), model), 0);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Encoding the same model twice must give the same bytes, so the encoder may not write
    // anything that changes between calls.
    EXPECT_EQ(bytes, bz3_encode(model));
    std::unique_ptr<Model> back = load_model_by_extension(utf8_string_to_wide(path), bytes.data(), bytes.size());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->component_count(), 6u);
    EXPECT_FLOAT_EQ(back->extent.z, 3);
    // Saving does not create missing folders; the file cannot be opened and the call returns the
    // error.
    EXPECT_EQ(bz3_save(utf8_string_to_wide(folder.file("missing/folder/x.bz3")), model), -1);
}

}  // namespace

// The Assimp import: OBJ, Collada and 3DS files made here, read from disk and from memory, agree with
// the assimp tool's mesh and vertex counts; materials' diffuse colours and names; unsupported and
// unreadable files.
#include "support/models/model_assimp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/temp_folder.h"
#include "support/core/symbol_names.h"
#include "support/core/text_codecs.h"
#include "support/models/model.h"

namespace {

// Faces are lists of position/texture index pairs counted from 1. No normals are given, so the
// ones the test finds must come from the import. Six quads cut into two triangles each give the 12
// triangles the fixture table expects.
const char kCubeObj[] =
    "# a unit cube of six quads\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "f 1/1 4/4 3/3 2/2\nf 5/1 6/2 7/3 8/4\nf 1/1 2/2 6/3 5/4\n"
    "f 2/1 3/2 7/3 6/4\nf 3/1 4/2 8/3 7/4\nf 4/1 1/2 5/3 8/4\n";

// The square has positions only, with neither a NORMAL nor a TEXCOORD input, so normals are made
// on import and texture coordinates fall back to zero. The symbol "mat" on the triangles leads
// through instance_material to "paint" and from there to "paint-fx". An alpha of 0.2 would be 51
// if it were kept, which sets it apart from the 255 the colour test expects.
const char kSquareDae[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Y_UP</up_axis></asset>
  <library_effects>
    <effect id="paint-fx"><profile_COMMON><technique sid="common"><phong>
      <diffuse><color>1 0.5 0 0.2</color></diffuse>
    </phong></technique></profile_COMMON></effect>
  </library_effects>
  <library_materials><material id="paint" name="Paint"><instance_effect url="#paint-fx"/></material></library_materials>
  <library_geometries>
    <geometry id="square" name="square"><mesh>
      <source id="square-pos">
        <float_array id="square-pos-array" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>
        <technique_common><accessor source="#square-pos-array" count="4" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common>
      </source>
      <vertices id="square-vtx"><input semantic="POSITION" source="#square-pos"/></vertices>
      <triangles material="mat" count="2"><input semantic="VERTEX" source="#square-vtx" offset="0"/>
        <p>0 1 2 0 2 3</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes><visual_scene id="scene"><node id="n">
    <instance_geometry url="#square"><bind_material><technique_common>
      <instance_material symbol="mat" target="#paint"/>
    </technique_common></bind_material></instance_geometry>
  </node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";

// A 3DS chunk: little-endian id and length (header included) around the body.
std::string chunk(uint16_t id, const std::string& body) {
    std::string out;
    // The 6 is the header itself: two id bytes and four length bytes. A body of 4 bytes therefore
    // gives a length of 10, and an empty one gives 6.
    const uint32_t length = static_cast<uint32_t>(body.size() + 6);
    out += static_cast<char>(id & 0xFF);
    out += static_cast<char>(id >> 8);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
    return out + body;
}

// The braces matter: they build a string of two characters, while parentheses would mean a repeat
// count and a fill character. The value 4 becomes the bytes 04 00.
std::string le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Copies the float's bits as the host stores them, so the result is little-endian on a
// little-endian host, where 1.0f gives 00 00 80 3F.
std::string le_float(float f) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &f, 4);
    return out;
}

// A 3DS file with one object: a pyramid of four triangles over four vertices.
std::string pyramid_3ds() {
    const float points[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::string vertices = le16(4);
    for (const auto& p : points)
        for (float c : p) vertices += le_float(c);
    const uint16_t faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    std::string face_list = le16(4);
    // A face takes four 16-bit words, three corners and a closing word left at 0, so the list is 2
    // + 4 * 8 = 34 bytes long.
    for (const auto& f : faces) face_list += le16(f[0]) + le16(f[1]) + le16(f[2]) + le16(0);
    // Chunks are built from the inside out, because a parent's length covers its children and they
    // must be complete first.
    std::string mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, face_list));
    // The explicit length of 8 keeps the zero after the seven letters. That zero ends the name,
    // and the mesh chunk starts right behind it.
    std::string object = chunk(0x4000, std::string("Pyramid", 8) + mesh);
    // Without the explicit length the string would stop at the first zero and hold one byte
    // instead of four.
    std::string version = chunk(0x0002, std::string("\x03\x00\x00\x00", 4));
    return chunk(0x4D4D, version + chunk(0x3D3D, object));
}

// Meshes and vertices as the assimp tool counts them; false when the tool is missing or says nothing.
bool assimp_tool_counts(const std::string& path, int* meshes, int* vertices) {
    // Quotes keep a path with spaces in one piece, and the tool's error output is thrown away so
    // that only its report is read.
    std::string command = "assimp info '" + path + "' -s 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[512];
    *meshes = *vertices = -1;
    while (fgets(line, sizeof line, pipe)) {
        // sscanf stores a number only when the text before it matches, so other lines leave both
        // counts alone. A report without these lines leaves -1 in place, and the function returns
        // false.
        std::sscanf(line, "Meshes: %d", meshes);
        std::sscanf(line, "Vertices: %d", vertices);
    }
    pclose(pipe);
    return *meshes >= 0 && *vertices >= 0;
}

int total_vertices(const Model& model) {
    int total = 0;
    for (size_t i = 0; i < model.component_count(); ++i) total += model.component(i)->vertex_count;
    return total;
}

// One import case. The extension in the file name tells the importer the format, and the triangle
// count is the one expected after quads are cut up.
struct Fixture {
    const char* file;
    std::string bytes;
    int triangles;
};

// The tool supplies the expected mesh and vertex counts, because joining or splitting vertices is
// up to the library. Only the triangle counts are fixed here.
TEST(ModelAssimp, FixturesAgreeWithTheAssimpTool) {
    if (std::system("command -v assimp >/dev/null 2>&1") != 0) GTEST_SKIP() << "the assimp tool (assimp-utils) is missing";
    ScratchFolder folder;
    const std::vector<Fixture> fixtures = {
        {"Cube.obj", kCubeObj, 12}, {"square.DAE", kSquareDae, 2}, {"pyramid.3ds", pyramid_3ds(), 4}};
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.file);
        const std::string path = folder.file(f.file);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool opens it.
        std::ofstream(path, std::ios::binary) << f.bytes;
        int meshes = 0, vertices = 0;
        ASSERT_TRUE(assimp_tool_counts(path, &meshes, &vertices));
        const auto* bytes = reinterpret_cast<const uint8_t*>(f.bytes.data());
        // From the disk file, and from memory under a name that is no file (as for a package).
        for (const std::string& name : {path, folder.file("package.qrl/models/") + f.file}) {
            SCOPED_TRACE(name);
            // Both passes hand over the same bytes and differ only in the name.
            std::unique_ptr<Model> model = model_import(utf8_string_to_wide(name), bytes, f.bytes.size());
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(static_cast<int>(model->component_count()), meshes);
            EXPECT_EQ(total_vertices(*model), vertices);
            int triangles = 0;
            for (size_t i = 0; i < model->component_count(); ++i) {
                const mesh_component* c = model->component(i);
                triangles += c->index_count / 3;
                // An index at or past the vertex count would point outside this component's own
                // vertices, since indices are counted per component.
                for (int32_t k = 0; k < c->index_count; ++k) ASSERT_LT(c->indices[k], c->vertex_count);
                for (int32_t v = 0; v < c->vertex_count; ++v) {
                    const vec3& n = c->vertices[v].normal;
                    // The squared length is compared with 1, which needs no square root. A normal
                    // left at zero would fail here.
                    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-3);
                    EXPECT_EQ(c->vertices[v].color, 0xFFFFFFFFu);  // no colour set
                }
            }
            EXPECT_EQ(triangles, f.triangles);
            EXPECT_EQ(model->extent.x, 0);  // the import computes no extent
        }
    }
}

TEST(ModelAssimp, MaterialColourAndName) {
    ScratchFolder folder;
    const std::string path = folder.file("square.dae");
    std::ofstream(path, std::ios::binary) << kSquareDae;
    // Null bytes with size 0 make the import read the file from the path itself.
    std::unique_ptr<Model> model = model_import(utf8_string_to_wide(path), nullptr, 0);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->component_count(), 1u);
    // Red 255, green 127 (truncated), blue 0, and alpha 255 whatever the file says.
    EXPECT_EQ(model->component(0)->material.diffuse, 0xFF7F00FFu);
    EXPECT_TRUE(model->component(0)->material.normalize_normals);
    // The name comes from the material's name attribute, "Paint", and not from its id, "paint".
    EXPECT_EQ(symbol_name(model->component(0)->material.base.NAMEREF), "Paint");
    EXPECT_EQ(model->component(0)->vertices[0].uv.x, 0);  // no texture coordinates: (0, 0)
}

TEST(ModelAssimp, UnsupportedAndUnreadableFiles) {
    ScratchFolder folder;
    const std::string junk = "this is no model";
    const auto* bytes = reinterpret_cast<const uint8_t*>(junk.data());
    // Bytes are supplied here and in the next call, so the null result is due to the name's
    // extension and not to a missing file.
    EXPECT_EQ(model_import(u"thing.notamodelformat", bytes, junk.size()), nullptr);
    EXPECT_EQ(model_import(u"noextension", bytes, junk.size()), nullptr);
    // The extension is a supported one here, but there are neither bytes nor a file to read.
    EXPECT_EQ(model_import(utf8_string_to_wide(folder.file("missing.obj")), nullptr, 0), nullptr);
    // A supported extension with content that does not parse also gives null.
    EXPECT_EQ(model_import(utf8_string_to_wide(folder.file("in.qrl/bad.dae")), bytes, junk.size()), nullptr);
    // From memory no file outside the model's folder is opened: a material library the OBJ names by
    // an absolute path is not read.
    const std::string path = folder.file("lib.mtl");
    std::ofstream(path) << "newmtl Shiny\nKd 0 1 0\n";
    const std::string obj = "mtllib " + path + "\nusemtl Shiny\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::unique_ptr<Model> model = model_import(utf8_string_to_wide(folder.file("in.qrl/m.obj")),
                                                reinterpret_cast<const uint8_t*>(obj.data()), obj.size());
    // A library that is not read does not fail the import: the triangle still arrives, only
    // without the green of "Shiny".
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->component_count(), 1u);
    EXPECT_NE(model->component(0)->material.diffuse, 0x00FF00FFu);
    // The same file on disk finds its library.
    const std::string disk = folder.file("m.obj");
    std::ofstream(disk) << obj;
    model = model_import(utf8_string_to_wide(disk), nullptr, 0);
    ASSERT_NE(model, nullptr);
    // Kd 0 1 0 becomes green 255 with alpha 255, so the difference from the memory case lies in
    // how the library file is reached, not in the OBJ text.
    EXPECT_EQ(model->component(0)->material.diffuse, 0x00FF00FFu);
}

}  // namespace

// Models' textures as the wired runtime loads them: an OBJ's material library naming a picture with
// map_Kd and a BZ3 file's texture name both give the drawn component a device texture of that
// picture, from disk and from inside a package; a package's model cannot reach a material library
// or a picture outside its folder.
#include "objects/gpu/model_texture_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "helpers/package_fixture.h"
#include "helpers/recording_renderer.h"
#include "helpers/scanned_fixture.h"
#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "renderers/texture_manager.h"
#include "support/core/text_codecs.h"
#include "support/models/model.h"
#include "support/models/model_bz3.h"
#include "support/models/model_side_files.h"

namespace {

// The picture is 3 texels wide and 2 high; expect_picture recognises it by that size.
const std::string kPicture = std::string(QUOREL_TEST_DATA_DIR) + "/data/images/rgba_3x2.png";

// One textured quad whose material library is given by bare name, so it has to be looked for in
// the folder of the OBJ itself.
const char kSquareObj[] =
    "mtllib skin.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl Skin\nf 1/1 2/2 3/3 4/4\n";
// The colour doubles as proof that the library was read: Kd 0 1 0 becomes red 00, green FF, blue
// 00 and alpha FF, the diffuse value 0x00FF00FF.
const char kSkinMtl[] = "newmtl Skin\nKd 0 1 0\nmap_Kd picture.png\n";

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tests go through the process-wide model and file caches, with a texture manager and a
// recording renderer of their own put in place for each test. Loaded textures can then be
// inspected without a device.
class ModelTextures : public ScannedFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(process_asset_caches());
        previous_manager = process_texture_manager();
        set_process_texture_manager(&manager);
        set_active_renderer(&renderer);
    }
    void TearDown() override {
        // The caches are emptied while this test's manager and renderer are still installed, so no
        // cached model or file carries over into the next test.
        process_asset_caches()->model_cache.clear();
        process_asset_caches()->file_cache.clear();
        set_active_renderer(nullptr);
        set_process_texture_manager(previous_manager);
    }

    // The first component's material once the model cache loaded the file; null when it did not.
    const material* loaded_material(const std::string& path) {
        // The entry is kept in a member because the returned pointer leads into its model. Another
        // call replaces the entry, so a material from an earlier call must not be used after it.
        entry = model_cache_acquire(utf8_string_to_wide(path));
        // A missing entry, a failed load, an absent model and a model without components all give
        // null, which the tests assert on before reading the material.
        if (!entry || !entry->load() || !entry->model() || entry->model()->component_count() == 0) return nullptr;
        return &entry->model()->component(0)->material;
    }

    // The slot shows the picture: the device texture of its size, named by the path it came from.
    static void expect_picture(const texture& slot, const std::string& path) {
        // The assertion leaves this helper before the null texture is read, but the calling test
        // carries on.
        ASSERT_NE(slot.TEXTURE, nullptr) << "the material's texture did not load";
        EXPECT_EQ(slot.TEXTURE->width, 3);
        EXPECT_EQ(slot.TEXTURE->height, 2);
        EXPECT_EQ(slot.TEXTURE->name, utf8_string_to_wide(path));
    }

    ScratchFolder folder;
    // Declared before the manager, which keeps its address: members are destroyed in reverse
    // order, so the renderer outlives the manager.
    RecordingRenderer renderer;
    TextureManager manager{&renderer};
    TextureManager* previous_manager = nullptr;
    std::shared_ptr<ModelCacheEntry> entry;
};

TEST_F(ModelTextures, AnObjOnDiskDrawsThePictureItsMaterialNames) {
    std::ofstream(folder.file("square.obj")) << kSquareObj;
    std::ofstream(folder.file("skin.mtl")) << kSkinMtl;
    std::ofstream(folder.file("picture.png"), std::ios::binary) << file_bytes(kPicture);
    const material* m = loaded_material(folder.file("square.obj"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->diffuse, 0x00FF00FFu);
    expect_picture(m->texture0, folder.file("picture.png"));
    // One picture used by one material must reach the device exactly once.
    EXPECT_EQ(renderer.uploads.size(), 1u);
}

TEST_F(ModelTextures, AnObjInAPackageFindsItsMaterialLibraryAndPictureThere) {
    // The package holds the same three files as the disk test. Its path then serves as a folder,
    // so art.qrl/models/square.obj names the entry models/square.obj inside it.
    const std::string package = build_package({{"models/square.obj", kSquareObj},
                                               {"models/skin.mtl", kSkinMtl},
                                               {"models/picture.png", file_bytes(kPicture)}});
    std::ofstream(folder.file("art.qrl"), std::ios::binary) << package;
    const material* m = loaded_material(folder.file("art.qrl/models/square.obj"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->diffuse, 0x00FF00FFu) << "the material library inside the package was read";
    expect_picture(m->texture0, folder.file("art.qrl/models/picture.png"));
}

TEST_F(ModelTextures, APackagedObjReadsNoMaterialLibraryOrPictureOutsideItsFolder) {
    // These files lie beside the package, just where "../skin.mtl" leads from its top level. If
    // that path were followed, the material would turn green and the check on diffuse would fail.
    std::ofstream(folder.file("skin.mtl")) << kSkinMtl;
    std::ofstream(folder.file("picture.png"), std::ios::binary) << file_bytes(kPicture);
    std::string climbing_obj = kSquareObj;
    // The 8 is the length of "skin.mtl", and the 11 below that of "picture.png"; a changed file
    // name needs its number changed too.
    climbing_obj.replace(climbing_obj.find("skin.mtl"), 8, "../skin.mtl");
    std::string climbing_mtl = kSkinMtl;
    climbing_mtl.replace(climbing_mtl.find("picture.png"), 11, "../picture.png");
    std::ofstream(folder.file("art.qrl"), std::ios::binary)
            << build_package({{"square.obj", climbing_obj}, {"inside/square.obj", kSquareObj},
                              {"inside/skin.mtl", climbing_mtl}});
    const material* m = loaded_material(folder.file("art.qrl/square.obj"));
    // A refused material library does not fail the load: the model is still there, with neither
    // the library's colour nor its texture.
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->diffuse, 0x00FF00FFu);
    EXPECT_EQ(m->texture0.TEXTURE, nullptr);
    m = loaded_material(folder.file("art.qrl/inside/square.obj"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->diffuse, 0x00FF00FFu) << "the library inside the folder is read";
    EXPECT_EQ(m->texture0.TEXTURE, nullptr) << "its picture outside the folder is not";
}

TEST_F(ModelTextures, ABz3FileDrawsThePictureItNamesBesideIt) {
    Model box;
    box.build_box(1, 1, 1, 1, 1, 1);
    // This 1 by 1 texture only lends its name to the saved file. The 3 by 2 size checked after
    // loading can therefore come only from the picture on disk.
    Texture named(TEXTURE_RGBA, 0, 1, 1);
    named.name = u"somewhere/else/picture.png";  // the file keeps the name without its folder
    for (size_t i = 0; i < box.component_count(); ++i) box.component(i)->material.texture0.TEXTURE = &named;
    ASSERT_EQ(bz3_save(utf8_string_to_wide(folder.file("box.bz3")), box), 0);
    std::ofstream(folder.file("picture.png"), std::ios::binary) << file_bytes(kPicture);
    const material* m = loaded_material(folder.file("box.bz3"));
    ASSERT_NE(m, nullptr);
    // The loaded texture bears the path beside box.bz3, not the "somewhere/else" folder of the
    // name it was saved from.
    expect_picture(m->texture0, folder.file("picture.png"));
}

// An accepted name is joined to the model's folder with backslashes turned into slashes; a refused
// one gives an empty path. A step that is exactly ".." is refused even where it would not climb
// out, as in "sub/..", while "..skin.mtl" is an ordinary file name. Absolute paths, drive letters,
// URLs and the empty name are refused as well.
TEST(ModelSideFiles, NamesThatCouldLeaveTheModelsFolderAreRefused) {
    const struct {
        const char16_t* name;
        const char16_t* path;
    } cases[] = {
        {u"skin.mtl", u"pack.qrl/models/skin.mtl"},
        {u"sub/skin.mtl", u"pack.qrl/models/sub/skin.mtl"},
        {u"sub\\skin.mtl", u"pack.qrl/models/sub/skin.mtl"},
        {u"..skin.mtl", u"pack.qrl/models/..skin.mtl"},
        {u"../skin.mtl", u""},
        {u"sub/../../skin.mtl", u""},
        {u"..\\skin.mtl", u""},
        {u"sub/..", u""},
        {u"/etc/passwd", u""},
        {u"C:\\skin.mtl", u""},
        {u"http://host/skin.mtl", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model_side_file_path(u"pack.qrl/models", c.name), c.path) << wide_to_utf8_string(c.name);
}

}  // namespace

// The texture manager: page sizes, region rectangles and coordinates, the choice among free
// rectangles, splitting and merging, page lifetime, uploads with borders, fills through callbacks,
// device resets and page files.
#include "renderers/texture_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers/recording_renderer.h"
#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"

namespace {

struct Rect {
    int32_t x, y, width, height;
    bool operator==(const Rect&) const = default;
};

Rect rect_of(const TextureRegion& r) { return {r.x, r.y, r.width, r.height}; }

std::vector<Rect> free_rects(const TextureManager& m) {
    std::vector<Rect> out;
    for (const auto& f : m.free_rects()) out.push_back(rect_of(*f));
    return out;
}

// The area of a page that regions and free rectangles cover, and whether any two overlap.
struct Coverage {
    int64_t area = 0;
    bool overlap = false;
};

Coverage coverage(const TextureManager& m, const TexturePage* page) {
    std::vector<Rect> rects;
    for (const auto& r : m.regions())
        if (r->page == page) rects.push_back(rect_of(*r));
    for (const auto& f : m.free_rects())
        if (f->page == page) rects.push_back(rect_of(*f));
    Coverage c;
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& a = rects[i];
        c.area += int64_t{a.width} * a.height;
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, page->width);
        EXPECT_LE(a.y + a.height, page->height);
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& b = rects[j];
            if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                c.overlap = true;
        }
    }
    return c;
}

class TextureManagerTest : public testing::Test {
protected:
    RecordingRenderer renderer;
    TextureManager manager{&renderer};
};

TEST(TextureManagerHelpers, NextPowerOfTwo) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0},       {1, 1},       {2, 2},         {3, 4},
                                                   {511, 512},   {512, 512},   {513, 1024},    {600, 1024},
                                                   {1 << 20, 1 << 20}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
    for (auto [n, expected] : cases) EXPECT_EQ(next_power_of_two(n), expected) << n;
}

// One allocation on an empty manager: page size, region rectangle and corner coordinates.
TEST_F(TextureManagerTest, FirstRegionOnAnEmptyManager) {
    struct Case {
        const char* what;
        uint32_t kind, flags;
        int32_t width, height;
        int32_t page_width, page_height;
        Rect region;
        float left, top, right, bottom;
    };
    const Case cases[] = {
            {"bordered RGBA", TEXTURE_RGBA, kRegionBordered, 100, 30, 512, 512, {0, 0, 116, 46},
             8 / 512.f, 8 / 512.f, 108 / 512.f, 38 / 512.f},
            {"plain", TEXTURE_RGBA, 0, 100, 30, 512, 512, {0, 0, 100, 30}, 0, 0, 100 / 512.f, 30 / 512.f},
            {"wide", TEXTURE_RGB, 0, 600, 10, 1024, 512, {0, 0, 600, 10}, 0, 0, 600 / 1024.f, 10 / 512.f},
            {"tall bordered", TEXTURE_ALPHA, kRegionBordered, 10, 1000, 512, 1024, {0, 0, 26, 1016},
             8 / 512.f, 8 / 1024.f, 18 / 512.f, 1008 / 1024.f},
            {"exactly a page", TEXTURE_RGBA, 0, 512, 512, 512, 512, {0, 0, 512, 512}, 0, 0, 1, 1},
            {"dedicated", TEXTURE_RGBA, kRegionDedicated, 300, 200, 300, 200, {0, 0, 300, 200}, 0, 0, 1, 1},
            {"dedicated bordered", TEXTURE_RGBA, kRegionDedicated | kRegionBordered, 300, 200, 316, 216,
             {0, 0, 316, 216}, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureManager m(&renderer);
        TextureRegion* r = m.allocate_region(c.kind, c.flags, c.width, c.height, nullptr, nullptr);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(m.pages().size(), 1u);
        const TexturePage& page = *m.pages()[0];
        EXPECT_EQ(page.width, c.page_width);
        EXPECT_EQ(page.height, c.page_height);
        EXPECT_EQ(page.kind, c.kind);
        EXPECT_EQ(page.texture, nullptr);  // made on the first upload
        EXPECT_EQ(r->page, &page);
        EXPECT_EQ(rect_of(*r), c.region);
        EXPECT_TRUE(r->needs_fill);
        const float expected[8] = {c.left, c.top, c.right, c.top, c.left, c.bottom, c.right, c.bottom};
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(r->uv[i], expected[i]) << i;
        const Coverage cover = coverage(m, &page);
        EXPECT_FALSE(cover.overlap);
        EXPECT_EQ(cover.area, int64_t{page.width} * page.height);
    }
    EXPECT_EQ(renderer.created, 0);
}

TEST_F(TextureManagerTest, FlipFlagsExchangeCorners) {
    const float l = 0, t = 0, r = 64 / 512.f, b = 32 / 512.f;
    struct Case {
        uint32_t flags;
        float uv[8];
    };
    const Case cases[] = {
            {0, {l, t, r, t, l, b, r, b}},
            {kRegionFlipV, {l, b, r, b, l, t, r, t}},
            {kRegionFlipH, {r, t, l, t, r, b, l, b}},
            {kRegionFlipV | kRegionFlipH, {r, b, l, b, r, t, l, t}},
    };
    for (const Case& c : cases) {
        TextureManager m(&renderer);
        TextureRegion* region = m.allocate_region(TEXTURE_RGBA, c.flags, 64, 32, nullptr, nullptr);
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(region->uv[i], c.uv[i]) << "flags " << c.flags << " corner " << i;
    }
}

// Splitting a free rectangle: which part the region takes and how the rest is cut.
TEST_F(TextureManagerTest, SplittingFollowsTheShapeOfTheRest) {
    struct Case {
        const char* what;
        int32_t width, height;
        std::vector<Rect> free;  // in list order, after the allocation
    };
    const Case cases[] = {
            // h - H (412) is not below w - W (412): the new rectangle is the strip right of the region.
            {"square rest", 100, 100, {{0, 100, 512, 412}, {100, 0, 412, 100}}},
            // h - H (12) below w - W (312): the new rectangle is the strip below the region.
            {"short rest below", 200, 500, {{200, 0, 312, 512}, {0, 500, 200, 12}}},
            {"full width", 512, 100, {{0, 100, 512, 412}}},
            {"full height", 100, 512, {{100, 0, 412, 512}}},
            {"whole page", 512, 512, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureManager m(&renderer);
        TextureRegion* r = m.allocate_region(TEXTURE_RGBA, 0, c.width, c.height, nullptr, nullptr);
        EXPECT_EQ(rect_of(*r), (Rect{0, 0, c.width, c.height}));
        EXPECT_EQ(free_rects(m), c.free);
    }
}

TEST_F(TextureManagerTest, TheTightestFitWinsAndAnExactFitIsTakenAtOnce) {
    manager.allocate_region(TEXTURE_RGBA, 0, 100, 100, nullptr, nullptr);
    ASSERT_EQ(free_rects(manager), (std::vector<Rect>{{0, 100, 512, 412}, {100, 0, 412, 100}}));
    // The second free rectangle scores lower although the first one comes first.
    TextureRegion* small = manager.allocate_region(TEXTURE_RGBA, 0, 50, 50, nullptr, nullptr);
    EXPECT_EQ(rect_of(*small), (Rect{100, 0, 50, 50}));
    // An exact fit of the strip left over to the right.
    ASSERT_EQ(free_rects(manager)[1], (Rect{150, 0, 362, 100}));
    ASSERT_EQ(free_rects(manager)[2], (Rect{100, 50, 50, 50}));
    TextureRegion* exact = manager.allocate_region(TEXTURE_RGBA, 0, 50, 50, nullptr, nullptr);
    EXPECT_EQ(rect_of(*exact), (Rect{100, 50, 50, 50}));
    EXPECT_EQ(manager.free_rects().size(), 2u);
    EXPECT_EQ(manager.pages().size(), 1u);
    const Coverage cover = coverage(manager, manager.pages()[0].get());
    EXPECT_FALSE(cover.overlap);
    EXPECT_EQ(cover.area, 512 * 512);
}

TEST_F(TextureManagerTest, PagesAreSharedOnlyByTheSameKindAndMipmapsFlag) {
    struct Case {
        const char* what;
        uint32_t kind2, flags2;
        size_t pages;
    };
    const Case cases[] = {
            {"same kind", TEXTURE_RGBA, 0, 1},
            {"alpha beside RGBA", TEXTURE_ALPHA, 0, 2},
            {"mipmapped beside plain", TEXTURE_RGBA, kRegionMipmaps, 2},
            {"bordered beside plain", TEXTURE_RGBA, kRegionBordered, 1},
            {"flipped beside plain", TEXTURE_RGBA, kRegionFlipV | kRegionFlipH, 1},
            {"dedicated beside plain", TEXTURE_RGBA, kRegionDedicated, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureManager m(&renderer);
        TextureRegion* a = m.allocate_region(TEXTURE_RGBA, 0, 40, 40, nullptr, nullptr);
        TextureRegion* b = m.allocate_region(c.kind2, c.flags2, 40, 40, nullptr, nullptr);
        EXPECT_EQ(m.pages().size(), c.pages);
        EXPECT_EQ(a->page == b->page, c.pages == 1);
        if (b->page != a->page) {
            EXPECT_EQ(b->page->kind, c.kind2);
        }
    }
}

TEST_F(TextureManagerTest, FreedSpaceMergesBackAndTheLastRegionTakesThePageAlong) {
    // Four quarters of one page, filled so that the page has a texture.
    std::vector<TextureRegion*> quarters;
    for (int i = 0; i < 4; ++i) quarters.push_back(manager.allocate_region(TEXTURE_RGBA, 0, 256, 256, nullptr, nullptr));
    ASSERT_EQ(manager.pages().size(), 1u);
    ASSERT_TRUE(manager.free_rects().empty());
    const TexturePage* page = manager.pages()[0].get();
    std::vector<uint8_t> pixels(256 * 256 * 4, 1);
    ASSERT_EQ(manager.fill_region(quarters[0], pixels.data()), 0);
    ASSERT_NE(page->texture, nullptr);

    // Freeing three of four keeps the page; their space becomes one rectangle or two.
    for (int i : {1, 3, 2}) manager.free_region(quarters[i]);
    EXPECT_EQ(manager.pages().size(), 1u);
    EXPECT_EQ(renderer.released, 0);
    EXPECT_LE(manager.free_rects().size(), 2u);
    const Coverage cover = coverage(manager, page);
    EXPECT_FALSE(cover.overlap);
    EXPECT_EQ(cover.area, 512 * 512);
    // The merged space takes a region larger than any quarter without a new page.
    TextureRegion* big = manager.allocate_region(TEXTURE_RGBA, 0, 256, 512, nullptr, nullptr);
    EXPECT_EQ(big->page, page);
    EXPECT_EQ(manager.pages().size(), 1u);

    // Freeing a region twice, or one the manager never made, changes nothing.
    TextureRegion stranger;
    manager.free_region(&stranger);
    manager.free_region(nullptr);

    manager.free_region(big);
    manager.free_region(quarters[0]);
    EXPECT_TRUE(manager.pages().empty());
    EXPECT_TRUE(manager.free_rects().empty());
    EXPECT_TRUE(manager.regions().empty());
    EXPECT_EQ(renderer.released, 1);
}

TEST_F(TextureManagerTest, MergingJoinsNeighboursInEveryDirection) {
    // A row of three regions across the top of a page and a row below: freeing the middle and then its
    // neighbours must leave the freed space in as few rectangles as the layout allows.
    struct Case {
        const char* what;
        std::vector<int> free_order;
    };
    const Case cases[] = {{"left to right", {0, 1, 2}}, {"right to left", {2, 1, 0}}, {"middle first", {1, 0, 2}},
                          {"ends first", {0, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureManager m(&renderer);
        std::vector<TextureRegion*> row;
        for (int i = 0; i < 3; ++i) row.push_back(m.allocate_region(TEXTURE_ALPHA, 0, 128, 512, nullptr, nullptr));
        TextureRegion* keep = m.allocate_region(TEXTURE_ALPHA, 0, 128, 512, nullptr, nullptr);
        ASSERT_EQ(keep->page, row[0]->page);
        ASSERT_TRUE(m.free_rects().empty());
        for (int i : c.free_order) m.free_region(row[i]);
        ASSERT_EQ(free_rects(m), (std::vector<Rect>{{0, 0, 384, 512}}));
    }
}

TEST_F(TextureManagerTest, FillUploadsTheRegionAndBuildsBorders) {
    // 2 x 2 inner images; the bordered region is 18 x 18 and the image sits at (8, 8).
    const uint8_t rgba[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    TextureRegion* bordered = manager.allocate_region(TEXTURE_RGBA, kRegionBordered, 2, 2, nullptr, nullptr);
    ASSERT_EQ(manager.fill_region(bordered, rgba), 0);
    ASSERT_EQ(renderer.created, 1);
    ASSERT_EQ(renderer.uploads.size(), 1u);
    const auto& up = renderer.uploads[0];
    EXPECT_EQ(up.texture, bordered->page->texture);
    EXPECT_EQ((Rect{up.x, up.y, up.width, up.height}), rect_of(*bordered));
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &up.bytes[(y * 18 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(8, 8), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(pixel(9, 9), (std::vector<int>{13, 14, 15, 16}));
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{1, 2, 3, 4}));        // corner repeats the corner pixel
    EXPECT_EQ(pixel(17, 0), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(pixel(17, 17), (std::vector<int>{13, 14, 15, 16}));
    EXPECT_EQ(pixel(3, 9), (std::vector<int>{9, 10, 11, 12}));     // left edge repeated

    // Alpha gets a zero border; RGB repeats its three bytes.
    const uint8_t alpha[4] = {200, 201, 202, 203};
    TextureRegion* a = manager.allocate_region(TEXTURE_ALPHA, kRegionBordered, 2, 2, nullptr, nullptr);
    ASSERT_EQ(manager.fill_region(a, alpha), 0);
    const auto& au = renderer.uploads.back();
    EXPECT_EQ(au.bytes[8 * 18 + 8], 200);
    EXPECT_EQ(au.bytes[9 * 18 + 9], 203);
    EXPECT_EQ(au.bytes[0], 0);
    EXPECT_EQ(au.bytes[8 * 18 + 7], 0);
    const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TextureRegion* c = manager.allocate_region(TEXTURE_RGB, kRegionBordered, 2, 2, nullptr, nullptr);
    ASSERT_EQ(manager.fill_region(c, rgb), 0);
    EXPECT_EQ(renderer.uploads.back().bytes[0], 1);
    EXPECT_EQ(renderer.uploads.back().bytes[17 * 3 + 2], 6);

    // A plain region uploads the pixels as given at its place.
    TextureRegion* plain = manager.allocate_region(TEXTURE_RGBA, 0, 2, 2, nullptr, nullptr);
    ASSERT_EQ(manager.fill_region(plain, rgba), 0);
    const auto& pu = renderer.uploads.back();
    EXPECT_EQ((Rect{pu.x, pu.y, pu.width, pu.height}), rect_of(*plain));
    EXPECT_EQ(pu.bytes, std::vector<uint8_t>(rgba, rgba + 16));
    EXPECT_EQ(pu.texture, bordered->page->texture);  // same page as the first
    EXPECT_EQ(renderer.created, 3);                  // one page per kind
}

TEST_F(TextureManagerTest, FillFailures) {
    const uint8_t pixels[64] = {};
    TextureRegion* r = manager.allocate_region(TEXTURE_RGBA, 0, 2, 2, nullptr, nullptr);
    EXPECT_EQ(manager.fill_region(r, nullptr), -1);
    EXPECT_NE(r->page->texture, nullptr);  // the page texture is made even so
    TextureRegion* odd = manager.allocate_region(7, kRegionBordered, 2, 2, nullptr, nullptr);
    EXPECT_EQ(manager.fill_region(odd, pixels), -1);
    EXPECT_EQ(manager.fill_region(nullptr, pixels), -1);

    RecordingRenderer refusing;
    refusing.can_create = false;
    TextureManager m(&refusing);
    TextureRegion* r2 = m.allocate_region(TEXTURE_RGBA, 0, 2, 2, nullptr, nullptr);
    EXPECT_EQ(m.fill_region(r2, pixels), -1);
    EXPECT_TRUE(refusing.uploads.empty());
    EXPECT_EQ(m.allocate_region(TEXTURE_RGBA, 0, 0, 5, nullptr, nullptr), nullptr);
    EXPECT_EQ(m.allocate_dedicated_region(TEXTURE_RGBA, 0, 5, -1, nullptr, nullptr), nullptr);
}

struct FillSource {
    const uint8_t* pixels = nullptr;
    int calls = 0;
};

const void* fill_from(void* data) {
    auto* source = static_cast<FillSource*>(data);
    ++source->calls;
    return source->pixels;
}

TEST_F(TextureManagerTest, PrepareFillsThroughTheCallbackOnceAndAgainAfterAReset) {
    FillSource source;
    TextureRegion* r = manager.allocate_region(TEXTURE_ALPHA, 0, 2, 2, fill_from, &source);
    EXPECT_EQ(manager.prepare_region(r), -1);  // the callback has nothing yet
    EXPECT_TRUE(r->needs_fill);
    EXPECT_NE(r->page->texture, nullptr);
    const uint8_t alpha[4] = {9, 9, 9, 9};
    source.pixels = alpha;
    EXPECT_EQ(manager.prepare_region(r), 0);
    EXPECT_FALSE(r->needs_fill);
    EXPECT_EQ(manager.prepare_region(r), 0);
    EXPECT_EQ(source.calls, 2);
    EXPECT_EQ(renderer.uploads.size(), 1u);

    // Around a device reset only render-target pages are released and realized; every region is
    // refilled by the next prepare.
    TextureRegion* target = manager.allocate_region(TEXTURE_RGBA, kTextureRenderTarget, 4, 4, nullptr, nullptr);
    ASSERT_NE(target->page, r->page);
    const uint8_t rgba[64] = {};
    ASSERT_EQ(manager.fill_region(target, rgba), 0);
    manager.release_page_textures();
    EXPECT_EQ(renderer.released, 1);
    manager.realize_page_textures();
    EXPECT_EQ(renderer.realized, 1);
    EXPECT_TRUE(r->needs_fill);
    EXPECT_EQ(manager.prepare_region(r), 0);
    EXPECT_EQ(source.calls, 3);

    // Dropping the page textures (the renderer going) forgets them; the next fill makes new ones.
    manager.drop_page_textures();
    for (const auto& page : manager.pages()) EXPECT_EQ(page->texture, nullptr);
    EXPECT_EQ(renderer.released, 3);
    EXPECT_EQ(manager.prepare_region(r), 0);
    EXPECT_NE(r->page->texture, nullptr);
}

TEST_F(TextureManagerTest, SavedPagesAreNamedByIndexSizeAndKind) {
    ScratchFolder folder;
    const uint8_t pixels[16] = {};
    manager.allocate_region(TEXTURE_ALPHA, 0, 2, 2, nullptr, nullptr);  // page 0: never uploaded
    manager.fill_region(manager.allocate_region(TEXTURE_RGBA, 0, 2, 2, nullptr, nullptr), pixels);
    manager.fill_region(manager.allocate_region(TEXTURE_RGB, kRegionDedicated, 2, 2, nullptr, nullptr), pixels);
    EXPECT_EQ(manager.save_pages(utf8_string_to_wide(folder.path())), 2);
    EXPECT_FALSE(std::filesystem::exists(folder.file("0_512x512_1.png")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("1_512x512_4.png")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("2_2x2_2.png")));
}

TEST_F(TextureManagerTest, TheProcessShortcutsActOnTheRegisteredManager) {
    TextureManager* before = process_texture_manager();
    set_process_texture_manager(&manager);
    FillSource source;
    const uint8_t alpha[4] = {};
    source.pixels = alpha;
    TextureRegion* r = manager.allocate_region(TEXTURE_ALPHA, 0, 2, 2, fill_from, &source);
    EXPECT_EQ(region_prepare(r), 0);
    EXPECT_EQ(source.calls, 1);
    region_free(r);
    EXPECT_TRUE(manager.pages().empty());
    set_process_texture_manager(nullptr);
    EXPECT_EQ(region_prepare(r), -1);
    set_process_texture_manager(before);
}

}  // namespace

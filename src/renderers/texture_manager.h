// TextureManager: packs small images as rectangles (regions) into shared device textures (pages), so
// that drawing binds few textures per frame.
//
// A page is a power of two of at least 512 in each direction, or, for a dedicated region, exactly
// the region's size. Its device texture is made on the first upload. A region records its page and
// the texture coordinates of its four corners; it is filled at once with pixels or later through its
// fill callback (prepare_region).
//
// Invariants:
// - Every region and free rectangle lies inside its page, and no two of them on one page overlap.
// - A free rectangle never spans two pages; a page lives while at least one allocated region is on
//   it and is deleted (with its device texture) when its last region is freed.
// - Regions that share a page have the same kind and agree in the mipmaps flag (bit 0).
// - The manager owns every page, region and free rectangle; regions handed out stay valid until
//   free_region or the manager's destruction.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Renderer;
class Texture;

// Region flags.
constexpr uint32_t kRegionMipmaps = 0x1;      // page texture with mipmaps; shares only such pages
constexpr uint32_t kRegionBordered = 0x4;     // 8 pixels of repeated edge on every side
constexpr uint32_t kRegionFlipV = 0x8;        // exchange top and bottom texture coordinates
constexpr uint32_t kRegionFlipH = 0x10;       // exchange left and right texture coordinates
constexpr uint32_t kRegionDedicated = 0x20;   // a page of its own, exactly the region's size

// The border added on each side of a bordered region.
constexpr int32_t kRegionBorder = 8;

// Answers the tightly packed pixels of the region's image (kind and size as allocated), or null when
// it has none; the pixels stay the callback owner's.
using RegionFillCallback = const void* (*)(void* data);

struct TexturePage {
    int32_t width = 0, height = 0;
    uint32_t kind = 0;
    uint32_t flags = 0;
    Texture* texture = nullptr;  // owned; none until the first upload
};

struct TextureRegion {
    int32_t width = 0, height = 0, x = 0, y = 0;  // in the page, border included
    int32_t kind = 0;
    uint32_t flags = 0;
    TexturePage* page = nullptr;
    // u then v of (left, top), (right, top), (left, bottom), (right, bottom); top has the smaller v
    // before the flips.
    float uv[8] = {};
    RegionFillCallback fill = nullptr;
    void* fill_data = nullptr;
    bool needs_fill = true;
};

// The smallest power of two not below n; 0 for 0 (and for n above 2^31).
uint32_t next_power_of_two(uint32_t n);

class TextureManager {
public:
    // renderer: the device the pages live on; null means the process's active renderer at each use.
    explicit TextureManager(Renderer* renderer = nullptr);
    // Releases every page texture that exists and deletes pages, regions and free rectangles.
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // A region for an image of width × height (16 more each way when bordered), packed into the free
    // space of a page of the same kind and mipmaps flag (the tightest fit), or into a new page.
    // Dedicated flag: allocate_dedicated_region. Null for a size that is not positive.
    TextureRegion* allocate_region(uint32_t kind, uint32_t flags, int32_t width, int32_t height,
                                   RegionFillCallback fill, void* fill_data);
    // A region on a new page of exactly its size (16 more each way when bordered), whatever the flags.
    // Null for a size that is not positive.
    TextureRegion* allocate_dedicated_region(uint32_t kind, uint32_t flags, int32_t width, int32_t height,
                                             RegionFillCallback fill, void* fill_data);
    // Uploads a tightly packed image of the region's kind and image size (without the border) into
    // the region, making the page texture first when needed. Bordered regions get their edge pixels
    // repeated into the border (alpha: a zero border). 0; -1 for no pixels, no page texture, or a
    // bordered region of an unknown kind.
    int32_t fill_region(TextureRegion* region, const void* pixels);
    // Makes the region drawable: the page texture exists and a pending fill through the callback is
    // done. 0 (or the upload's result); -1 when the callback answered none; needs fill stays raised
    // until an upload succeeds.
    int32_t prepare_region(TextureRegion* region);
    // Gives the region back: its space merges with the free space of its page, or, when it was the
    // page's last region, the page and its texture go. A region the manager does not hold (null, or
    // already freed) is ignored.
    void free_region(TextureRegion* region);
    // Mark every region as needing a fill, then release (or realize) every render-target page
    // texture: around a device reset.
    void release_page_textures();
    void realize_page_textures();
    // Releases and destroys every page's device texture and marks every region as needing a fill:
    // before the renderer goes. Pages and regions stay; the next upload makes textures again.
    void drop_page_textures();
    // Writes every page that has a texture to folder/"<index>_<width>x<height>_<kind>.png"; answers
    // the number of pages written.
    int32_t save_pages(const std::u16string& folder);

    // Read-only views for drawing code and checks.
    const std::vector<std::unique_ptr<TextureRegion>>& regions() const { return regions_; }
    const std::vector<std::unique_ptr<TextureRegion>>& free_rects() const { return free_; }
    const std::vector<std::unique_ptr<TexturePage>>& pages() const { return pages_; }

private:
    Renderer* renderer() const;
    // Makes the page's device texture when it has none; true when it has one afterwards.
    bool ensure_page_texture(TexturePage* page);
    // Releases and destroys the page's texture, if any.
    void drop_page_texture(TexturePage* page);
    void delete_page(TexturePage* page);
    // One merge of two free rectangles of one page; true when one happened.
    bool merge_step();

    Renderer* renderer_;
    std::vector<std::unique_ptr<TextureRegion>> regions_;  // allocated, in allocation order
    std::vector<std::unique_ptr<TextureRegion>> free_;     // free rectangles, never handed out
    std::vector<std::unique_ptr<TexturePage>> pages_;
    std::vector<uint8_t> scratch_;  // bordered images are built here; grows, never shrinks
};

// The runtime context's manager, registered at start-up (host/startup/runtime_wiring.cpp); null
// before that and after.
TextureManager* process_texture_manager();
void set_process_texture_manager(TextureManager* manager);

// TextureManager::prepare_region and free_region on the process's manager; -1 / nothing without one.
int32_t region_prepare(TextureRegion* region);
void region_free(TextureRegion* region);
// save_pages on the process's manager (the SYSTEM object's texture-cache saver); nothing without one.
void save_process_texture_pages(const std::u16string& folder);

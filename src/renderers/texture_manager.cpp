// Packing, splitting and merging of page space; uploads, bordered images and page files.
#include "renderers/texture_manager.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>

#include "renderers/renderer.h"
#include "support/core/text_codecs.h"
#include "support/images/image_data.h"
#include "support/images/image_files.h"
#include "support/images/imaging_kit.h"

namespace {

constexpr int32_t kMinPageSize = 512;

std::atomic<TextureManager*> g_manager{nullptr};

// Computes the region's corner coordinates from its rectangle and page (see TextureRegion::uv).
void compute_coordinates(TextureRegion& r) {
    float left = 0, top = 0, right = 1, bottom = 1;
    if (!(r.flags & kRegionDedicated)) {
        const float pw = static_cast<float>(r.page->width), ph = static_cast<float>(r.page->height);
        // The inset points the coordinates at the inner image and leaves the border outside them
        // for filtering to sample. A bordered image 100 wide at x 0 on a 512 page is stored 116
        // wide and runs from 8/512 to 108/512.
        const int32_t inset = (r.flags & kRegionBordered) ? kRegionBorder : 0;
        left = static_cast<float>(r.x + inset) / pw;
        top = static_cast<float>(r.y + inset) / ph;
        right = static_cast<float>(r.x + r.width - inset) / pw;
        bottom = static_cast<float>(r.y + r.height - inset) / ph;
    }
    if (r.flags & kRegionFlipV) std::swap(top, bottom);
    float uv[8] = {left, top, right, top, left, bottom, right, bottom};
    if (r.flags & kRegionFlipH) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
        std::swap(uv[4], uv[6]);
        std::swap(uv[5], uv[7]);
    }
    std::copy(uv, uv + 8, r.uv);
}

// Takes the element out of the list and answers it (null when not there).
std::unique_ptr<TextureRegion> take(std::vector<std::unique_ptr<TextureRegion>>& list, const TextureRegion* r) {
    auto it = std::find_if(list.begin(), list.end(), [r](const auto& p) { return p.get() == r; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<TextureRegion> taken = std::move(*it);
    list.erase(it);
    return taken;
}

}  // namespace

uint32_t next_power_of_two(uint32_t n) {
    // Above 2^31 no power of two fits in 32 bits: p would shift out to 0 and the loop would never
    // end.
    if (n == 0 || n > 0x80000000u) return 0;
    uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

TextureManager::TextureManager(Renderer* renderer) : renderer_(renderer) {}

TextureManager::~TextureManager() {
    // A page does not free its texture by itself, so the textures go here while the page records
    // still exist.
    for (auto& page : pages_) drop_page_texture(page.get());
}

Renderer* TextureManager::renderer() const { return renderer_ ? renderer_ : active_renderer(); }

// Picks a free rectangle, or opens a page that starts as one whole free rectangle, then cuts the
// region from its top-left corner. Nothing is uploaded: a new page has no texture until
// fill_region or prepare_region runs.
TextureRegion* TextureManager::allocate_region(uint32_t kind, uint32_t flags, int32_t width, int32_t height,
                                               RegionFillCallback fill, void* fill_data) {
    if (flags & kRegionDedicated) return allocate_dedicated_region(kind, flags, width, height, fill, fill_data);
    if (width <= 0 || height <= 0) return nullptr;
    if (flags & kRegionBordered) {
        width += 2 * kRegionBorder;
        height += 2 * kRegionBorder;
    }

    // The tightest free rectangle of the same kind and mipmaps flag; an exact fit ends the search.
    TextureRegion* chosen = nullptr;
    int64_t best = 0;
    for (auto& f : free_) {
        // The XOR leaves a bit set where the flags differ; only the mipmaps bit counts, so regions
        // with different flips or borders can share a page.
        if (static_cast<uint32_t>(f->kind) != kind || ((f->flags ^ flags) & kRegionMipmaps)) continue;
        if (f->width < width || f->height < height) continue;
        const int64_t dw = f->width - width, dh = f->height - height;
        if (dw == 0 && dh == 0) {
            chosen = f.get();
            break;
        }
        // Lower is tighter. The added ones keep a zero on one side from hiding waste on the other.
        // For a 100 by 100 request, a 100 by 300 rectangle scores 1 * 201 + 200 = 401 and beats
        // 150 by 110 with 51 * 11 + 60 = 621. On a tie the earlier rectangle stays.
        const int64_t score = (dw + 1) * (dh + 1) + dw + dh;
        if (!chosen || score < best) {
            chosen = f.get();
            best = score;
        }
    }
    if (!chosen) {
        // A side above 2^30 rounds up to 2^31, which turns negative as int32_t and is refused
        // before anything is created.
        const int32_t pw = static_cast<int32_t>(std::max<uint32_t>(kMinPageSize, next_power_of_two(width)));
        const int32_t ph = static_cast<int32_t>(std::max<uint32_t>(kMinPageSize, next_power_of_two(height)));
        if (pw <= 0 || ph <= 0) return nullptr;  // beyond 2^31
        auto page = std::make_unique<TexturePage>();
        page->width = pw;
        page->height = ph;
        page->kind = kind;
        page->flags = flags;
        auto rect = std::make_unique<TextureRegion>();
        rect->width = pw;
        rect->height = ph;
        rect->kind = static_cast<int32_t>(kind);
        rect->flags = flags;
        rect->page = page.get();
        chosen = rect.get();
        free_.push_back(std::move(rect));
        pages_.push_back(std::move(page));
    }

    // Split the chosen rectangle F: the region takes its top-left corner.
    TextureRegion& f = *chosen;
    std::unique_ptr<TextureRegion> region;
    // On an exact fit the free record itself becomes the region. Otherwise the record stays in the
    // free list and is shrunk to what is left.
    if (f.width == width && f.height == height) {
        region = take(free_, chosen);
    } else {
        region = std::make_unique<TextureRegion>();
        region->x = f.x;
        region->y = f.y;
        region->width = width;
        region->height = height;
        region->page = f.page;
        if (f.width == width) {
            f.y += height;
            f.height -= height;
        } else if (f.height == height) {
            f.x += width;
            f.width -= width;
        } else {
            auto rest = std::make_unique<TextureRegion>();
            rest->kind = static_cast<int32_t>(kind);
            rest->flags = flags;
            rest->page = f.page;
            // Two cuts are possible; the one taken gives f the full-length strip on the side with
            // more room. Cutting 100 by 50 from 512 by 512 leaves 462 below and 412 beside, so
            // rest becomes 412 by 50 at (100, 0) and f 512 by 462 at (0, 50). rest is set first
            // because it reads f before f shrinks.
            if (f.height - height < f.width - width) {
                rest->x = f.x;
                rest->y = f.y + height;
                rest->width = width;
                rest->height = f.height - height;
                f.x += width;
                f.width -= width;
            } else {
                rest->x = f.x + width;
                rest->y = f.y;
                rest->width = f.width - width;
                rest->height = height;
                f.y += height;
                f.height -= height;
            }
            free_.push_back(std::move(rest));
        }
        // f refers to the rectangle, not to its slot in free_, so the reference survives the
        // push_back above.
        f.kind = static_cast<int32_t>(kind);
        f.flags = flags;
    }
    assert(region && region->width == width && region->height == height);
    region->kind = static_cast<int32_t>(kind);
    region->flags = flags;
    // An exact fit may reuse a region that was filled in an earlier life, so the callback and
    // needs_fill are set anew.
    region->fill = fill;
    region->fill_data = fill_data;
    region->needs_fill = true;
    compute_coordinates(*region);
    regions_.push_back(std::move(region));
    return regions_.back().get();
}

// No free rectangle is recorded for this page, so nothing else is packed onto it, and freeing the
// region deletes the page. Sizes are not rounded to powers of two.
TextureRegion* TextureManager::allocate_dedicated_region(uint32_t kind, uint32_t flags, int32_t width, int32_t height,
                                                         RegionFillCallback fill, void* fill_data) {
    if (width <= 0 || height <= 0) return nullptr;
    if (flags & kRegionBordered) {
        width += 2 * kRegionBorder;
        height += 2 * kRegionBorder;
    }
    auto page = std::make_unique<TexturePage>();
    page->width = width;
    page->height = height;
    page->kind = kind;
    page->flags = flags;
    auto region = std::make_unique<TextureRegion>();
    region->width = width;
    region->height = height;
    region->kind = static_cast<int32_t>(kind);
    region->flags = flags;
    region->page = page.get();
    region->fill = fill;
    region->fill_data = fill_data;
    region->needs_fill = true;
    compute_coordinates(*region);
    pages_.push_back(std::move(page));
    regions_.push_back(std::move(region));
    return regions_.back().get();
}

bool TextureManager::ensure_page_texture(TexturePage* page) {
    if (!page->texture)
        if (Renderer* r = renderer()) page->texture = r->create_texture(page->kind, page->flags, page->width, page->height);
    return page->texture != nullptr;
}

int32_t TextureManager::fill_region(TextureRegion* region, const void* pixels) {
    if (!region || !region->page) return -1;
    // The texture is made before the pixels are checked, so a call without pixels still tries to
    // give the page one.
    const bool has_texture = ensure_page_texture(region->page);
    Renderer* r = renderer();
    if (!pixels || !has_texture || !r) return -1;
    Texture* texture = region->page->texture;
    if (!(region->flags & kRegionBordered))
        return r->update_texture(texture, region->x, region->y, region->width, region->height, pixels);

    // The pixels are the inner image; the border is built around it. A dedicated region with the
    // bordered flag is as large as a bordered one, so it gets the same border.
    const uint32_t kind = static_cast<uint32_t>(region->kind);
    const int32_t bpp = texture_bytes_per_pixel(kind);
    if (bpp == 0) return -1;
    const int32_t w = region->width, h = region->height;
    const int32_t inner_w = w - 2 * kRegionBorder, inner_h = h - 2 * kRegionBorder;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(bpp);
    if (scratch_.size() < bytes) scratch_.resize(bytes);
    const auto* src = static_cast<const uint8_t*>(pixels);
    bool built = false;
    if (kind == TEXTURE_ALPHA)
        built = addBorder_1Channel(src, inner_w, inner_w, inner_h, scratch_.data(), w, w, h, kRegionBorder,
                                   kRegionBorder, 0);
    else if (kind == TEXTURE_RGBA)
        built = extendBorder_4Channel(src, inner_w * 4, inner_w, inner_h, scratch_.data(), w * 4, w, h, kRegionBorder,
                                      kRegionBorder);
    else
        built = extendBorder_3Channel(src, inner_w * 3, inner_w, inner_h, scratch_.data(), w * 3, w, h, kRegionBorder,
                                      kRegionBorder);
    // Stops here because scratch_ may still hold an earlier image.
    if (!built) return -1;
    return r->update_texture(texture, region->x, region->y, w, h, scratch_.data());
}

int32_t TextureManager::prepare_region(TextureRegion* region) {
    if (!region || !region->page) return -1;
    ensure_page_texture(region->page);
    // A region without a callback, or one already filled, is done. Within the manager only this
    // method lowers needs_fill; a direct fill_region leaves it raised.
    if (!region->fill || !region->needs_fill) return 0;
    const void* pixels = region->fill(region->fill_data);
    if (!pixels) return -1;
    // A fill that did not reach the device (no page texture yet) is tried again next time.
    const int32_t result = fill_region(region, pixels);
    if (result == 0) region->needs_fill = false;
    return result;
}

void TextureManager::free_region(TextureRegion* region) {
    // Taken out before the scan below, which would otherwise find the region itself and keep the
    // page alive.
    std::unique_ptr<TextureRegion> taken = take(regions_, region);
    if (!taken) return;
    TexturePage* page = taken->page;
    const bool page_in_use =
            std::any_of(regions_.begin(), regions_.end(), [page](const auto& r) { return r->page == page; });
    if (page_in_use) {
        taken->fill = nullptr;
        taken->fill_data = nullptr;
        free_.push_back(std::move(taken));
        // One merge can line the result up with another rectangle, so it repeats until none is
        // left: 100 by 50 at (0, 0) and 412 by 50 at (100, 0) make 512 by 50, which then joins 512
        // by 200 at (0, 50).
        while (merge_step()) {
        }
        return;
    }
    delete_page(page);
}

// Two rectangles merge only when they share a complete edge, so the union is again a rectangle. b
// grows to cover both and a is removed.
bool TextureManager::merge_step() {
    for (size_t i = 0; i < free_.size(); ++i) {
        TextureRegion& a = *free_[i];
        for (size_t j = i + 1; j < free_.size(); ++j) {
            TextureRegion& b = *free_[j];
            if (a.page != b.page) continue;
            bool merged = false;
            if (a.x == b.x && a.width == b.width) {
                if (b.y + b.height == a.y) {  // B above A
                    b.height += a.height;
                    merged = true;
                } else if (a.y + a.height == b.y) {  // A above B
                    b.y -= a.height;
                    b.height += a.height;
                    merged = true;
                }
            }
            if (!merged && a.y == b.y && a.height == b.height) {
                if (b.x + b.width == a.x) {  // B left of A
                    b.width += a.width;
                    merged = true;
                } else if (a.x + a.width == b.x) {  // A left of B
                    b.x -= a.width;
                    b.width += a.width;
                    merged = true;
                }
            }
            if (merged) {
                // Destroys a and shifts the later indices, so the scan ends here and the caller
                // starts a new one.
                free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
    }
    return false;
}

void TextureManager::drop_page_texture(TexturePage* page) {
    if (!page->texture) return;
    // The renderer lets go of its side while the Texture object still exists; then the object is
    // deleted and the pointer cleared, so that ensure_page_texture makes a new one.
    if (Renderer* r = renderer()) r->release_texture(page->texture);
    delete page->texture;
    page->texture = nullptr;
}

void TextureManager::delete_page(TexturePage* page) {
    drop_page_texture(page);
    // Free rectangles hold a plain pointer to their page; one left behind would be offered to
    // later requests with a dangling page.
    free_.erase(std::remove_if(free_.begin(), free_.end(), [page](const auto& f) { return f->page == page; }),
                free_.end());
    // The page must be in the list, since erasing the end position is undefined, and no allocated
    // region may still point at it.
    pages_.erase(std::find_if(pages_.begin(), pages_.end(), [page](const auto& p) { return p.get() == page; }));
}

void TextureManager::release_page_textures() {
    // Raised even without a renderer. prepare_region then repeats the upload for regions that have
    // a callback; it does not refill the others.
    for (auto& region : regions_) region->needs_fill = true;
    Renderer* r = renderer();
    if (!r) return;
    for (auto& page : pages_)
        if (page->texture && (page->flags & kTextureRenderTarget)) r->release_texture(page->texture);
}

void TextureManager::realize_page_textures() {
    // Raised a second time, so fills made between release and realize are repeated.
    for (auto& region : regions_) region->needs_fill = true;
    Renderer* r = renderer();
    if (!r) return;
    for (auto& page : pages_)
        if (page->texture && (page->flags & kTextureRenderTarget)) r->realize_texture(page->texture);
}

void TextureManager::drop_page_textures() {
    for (auto& region : regions_) region->needs_fill = true;
    for (auto& page : pages_) drop_page_texture(page.get());
}

int32_t TextureManager::save_pages(const std::u16string& folder) {
    Renderer* r = renderer();
    if (!r) return 0;
    int32_t written = 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const TexturePage& page = *pages_[i];
        if (!page.texture) continue;
        // Room for four bytes per pixel, whatever the kind: a device may read back wider pixels.
        std::vector<uint8_t> buffer(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4);
        // A page that cannot be read back is skipped; its number stays unused in the file names,
        // as with pages that have no texture.
        if (r->read_texture(page.texture, 0, 0, page.width, page.height, buffer.data()) != 0) continue;
        ImageData image;
        if (!image.init(page.texture->kind, page.width, page.height, buffer.data())) continue;
        char name[64];
        std::snprintf(name, sizeof name, "/%d_%dx%d_%d.png", static_cast<int>(i), page.width, page.height,
                      static_cast<int>(page.texture->kind));
        if (save_image_file(folder + utf8_string_to_wide(name), image, 1.0f) == 0) ++written;
    }
    return written;
}

TextureManager* process_texture_manager() { return g_manager.load(); }

// Takes no ownership: whoever registers a manager has to store null before destroying it, or the
// functions below would reach a destroyed object.
void set_process_texture_manager(TextureManager* manager) { g_manager.store(manager); }

int32_t region_prepare(TextureRegion* region) {
    TextureManager* m = process_texture_manager();
    return m ? m->prepare_region(region) : -1;
}

void region_free(TextureRegion* region) {
    if (TextureManager* m = process_texture_manager()) m->free_region(region);
}

void save_process_texture_pages(const std::u16string& folder) {
    if (TextureManager* m = process_texture_manager()) m->save_pages(folder);
}

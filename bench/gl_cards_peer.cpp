// The hand-written OpenGL grid of gl_cards_peer.h: OpenGL 1.1 vertex arrays (what the runtime's
// renderer uses too), one texture of glyphs, no per-frame allocation once the arrays have grown.
#include "gl_cards_peer.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <vector>

#include "gl/gl_test_context.h"

namespace bench {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasHeight = 128;
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

// The u and v values are fractions of the atlas, the rest whole pixels. A glyph with w of 0, such
// as a space, draws nothing but still advances the pen. An entry that was never filled has advance
// 0 as well, so its character takes no room.
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int left = 0, top = 0, w = 0, h = 0, advance = 0;
};

// The glyphs are indexed by character code itself, so the entries below kFirstChar stay unused.
struct Atlas {
    unsigned texture = 0;
    int ascent = 0;
    Glyph glyphs[kLastChar + 1];
};

// This clock adds up all threads of the process, so work that an OpenGL driver does on threads of
// its own in this process is counted too.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The printable ASCII characters rendered once into one alpha texture.
bool make_atlas(const CardGrid& grid, Atlas* atlas, std::string* failure) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType returns 0 for success. When the first call fails the second is skipped and
    // `library` is still null, hence the test before it is released.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, grid.font_file.c_str(), 0, &face)) {
        *failure = "cannot open the font " + grid.font_file;
        if (library) FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(grid.font_pixels));
    // FreeType gives these metrics in 64ths of a pixel: 832 >> 6 is 13 pixels.
    atlas->ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    std::vector<unsigned char> pixels(kAtlasWidth * kAtlasHeight, 0);
    // The pen starts at 1 and moves one pixel further than each glyph's size, which leaves an
    // empty border so that linear filtering does not blend in a neighbour.
    int pen_x = 1, pen_y = 1, row_height = 0;
    for (int c = kFirstChar; c <= kLastChar; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER)) continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        // Glyphs fill the atlas in rows. At pen_x 505 a glyph 10 wide would need 516 of the 512
        // columns, so it starts a new row below the tallest glyph of the current one.
        if (pen_x + w + 1 > kAtlasWidth) {
            pen_x = 1;
            pen_y += row_height + 1;
            row_height = 0;
        }
        // Once the atlas is full, the remaining characters keep their zero entries and add_text
        // shows nothing for them.
        if (pen_y + h + 1 > kAtlasHeight) break;
        // Copied line by line because FreeType's pitch, the distance between bitmap lines, can
        // differ from the glyph's width.
        for (int y = 0; y < h; ++y)
            std::copy_n(bitmap.buffer + y * bitmap.pitch, w, &pixels[(pen_y + y) * kAtlasWidth + pen_x]);
        Glyph& g = atlas->glyphs[c];
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.w = w;
        g.h = h;
        g.advance = static_cast<int>(face->glyph->advance.x >> 6);
        g.u0 = static_cast<float>(pen_x) / kAtlasWidth;
        g.v0 = static_cast<float>(pen_y) / kAtlasHeight;
        g.u1 = static_cast<float>(pen_x + w) / kAtlasWidth;
        g.v1 = static_cast<float>(pen_y + h) / kAtlasHeight;
        pen_x += w + 1;
        row_height = std::max(row_height, h);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    glGenTextures(1, &atlas->texture);
    glBindTexture(GL_TEXTURE_2D, atlas->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With only an alpha channel in the texture, GL_MODULATE takes the colour from glColor and
    // scales its alpha by the glyph's coverage, so one atlas serves text of any colour.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlasWidth, kAtlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, pixels.data());
    return true;
}

// One row of the grid: a header (full width) or up to `columns` entries.
struct Row {
    bool header = false;
    int first = 0;                // first entry number (1-based) shown by the row
    int count = 0;
};

// Splits the entries into runs of header_every, each led by a header, and cuts each run into rows.
// With 10 entries, a header every 6 and 4 columns, the rows are header 1, entries 1-4, 5-6, header
// 7, entries 7-10. Without headers all entries form one run, and with no entries the loop never
// divides by the zero run.
std::vector<Row> lay_out_rows(const CardGrid& grid, int columns) {
    std::vector<Row> rows;
    const int run = grid.header_every > 0 ? grid.header_every : grid.entries;
    for (int i = 0; i < grid.entries;) {
        if (grid.header_every > 0 && i % grid.header_every == 0) rows.push_back({true, i + 1, 1});
        const int run_end = std::min(grid.entries, (i / run + 1) * run);
        for (; i < run_end; i += columns) rows.push_back({false, i + 1, std::min(columns, run_end - i)});
        // The inner loop can step past the end of the run (to 8 for a run ending at 6), so i is
        // set back for the next header to fall on its entry.
        i = run_end;
    }
    return rows;
}

// A texture standing for the picture every card shares: a gradient.
unsigned make_picture(int pixels) {
    std::vector<unsigned char> rgba(static_cast<size_t>(pixels) * pixels * 4);
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * pixels + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / pixels);
            p[1] = static_cast<unsigned char>(y * 255 / pixels);
            p[2] = 0x80;
            p[3] = 0xff;
        }
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels, pixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return texture;
}

// Colours are packed as red, green, blue, alpha from the highest byte down: 0xe0e0e0ff is an
// opaque light grey.
void set_colour(unsigned rgba) {
    glColor4ub(static_cast<GLubyte>(rgba >> 24), static_cast<GLubyte>(rgba >> 16), static_cast<GLubyte>(rgba >> 8),
               static_cast<GLubyte>(rgba));
}

// Takes x, y pairs, six vertices or 12 floats a quad. Texturing is switched off first because it
// is still on from the last draw_textured call.
void draw_plain(const std::vector<float>& quads, unsigned colour) {
    if (quads.empty()) return;
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    set_colour(colour);
    glVertexPointer(2, GL_FLOAT, 0, quads.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() / 2));
}

// Takes four floats a vertex: x, y, u, v. OpenGL reads the vector's own memory during
// glDrawArrays, so the vector must not change between setting the pointers and drawing.
void draw_textured(const std::vector<float>& quads, unsigned texture, unsigned colour) {
    if (quads.empty()) return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    set_colour(colour);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), quads.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), quads.data() + 2);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() / 4));
}

void add_quad(std::vector<float>& v, float x0, float y0, float x1, float y1) {
    const float q[] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
    v.insert(v.end(), q, q + 12);
}

// Four separate lines of two points each, 16 floats, so that the outlines of all cards fit in one
// GL_LINES call.
void add_outline(std::vector<float>& v, float x0, float y0, float x1, float y1) {
    const float q[] = {x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1, x0, y0};
    v.insert(v.end(), q, q + 16);
}

void add_textured_quad(std::vector<float>& v, float x0, float y0, float x1, float y1) {
    const float q[] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1};
    v.insert(v.end(), q, q + 24);
}

// `baseline` is in window pixels with y growing downwards, so the glyph's height above it is
// subtracted: baseline 20 and top 9 put its upper edge at 11. Bytes outside printable ASCII are
// skipped without moving the pen.
void add_text(std::vector<float>& v, const Atlas& atlas, const char* text, float x, float baseline) {
    for (const char* c = text; *c; ++c) {
        const int code = static_cast<unsigned char>(*c);
        if (code < kFirstChar || code > kLastChar) continue;
        const Glyph& g = atlas.glyphs[code];
        if (g.w > 0) {
            const float x0 = x + static_cast<float>(g.left), y0 = baseline - static_cast<float>(g.top);
            const float x1 = x0 + static_cast<float>(g.w), y1 = y0 + static_cast<float>(g.h);
            const float q[] = {x0, y0, g.u0, g.v0, x1, y0, g.u1, g.v0, x1, y1, g.u1, g.v1,
                               x0, y0, g.u0, g.v0, x1, y1, g.u1, g.v1, x0, y1, g.u0, g.v1};
            v.insert(v.end(), q, q + 24);
        }
        x += static_cast<float>(g.advance);
    }
}

}  // namespace

CardGridRun run_plain_gl_cards(const CardGrid& grid) {
    CardGridRun run;
    // The context must exist before the first OpenGL call, which is in make_atlas, and it lives
    // until the function returns, after the textures are deleted.
    std::unique_ptr<TestGlContext> context = TestGlContext::create(grid.width, grid.height, &run.failure);
    if (!context) return run;
    Atlas atlas;
    if (!make_atlas(grid, &atlas, &run.failure)) return run;
    const int inner = grid.width - grid.left - grid.right;
    // One spacing is added because the last card has no gap after it: 1000 pixels, cards of 190
    // and gaps of 10 give 1010 / 200 = 5 columns. At least one column remains in a narrow window.
    const int columns = grid.columns > 0 ? grid.columns
                                         : std::max(1, (inner + grid.spacing) / (grid.card_width + grid.spacing));
    // With a fixed number of columns the cards stretch to fill the width: (1000 - 4 * 10) / 5 =
    // 192. Pixels left over by the division stay free at the right.
    const int card_width = grid.columns > 0 ? (inner - (columns - 1) * grid.spacing) / columns : grid.card_width;
    const int card_height = grid.card_height > 0 ? grid.card_height : card_width;
    const std::vector<Row> rows = lay_out_rows(grid, columns);
    // Header rows take the same height as card rows, so a row's position follows from its index
    // alone.
    const int pitch = card_height + grid.spacing;
    const int content = grid.top + static_cast<int>(rows.size()) * pitch;
    const unsigned picture = grid.picture_pixels > 0 ? make_picture(grid.picture_pixels) : 0;
    glViewport(0, 0, grid.width, grid.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Puts the origin at the top left with y downwards, one unit to a pixel.
    glOrtho(0, grid.width, grid.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glClearColor(0, 0, 0, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    std::vector<float> tiles, outlines, pictures, labels, glyphs;
    glLineWidth(1);
    char caption[64];
    int top = 0, step = grid.drag_step;
    // Both clocks start after the atlas, picture and layout are made, so only the frames are
    // measured.
    const double cpu_start = process_cpu_ms();
    const auto wall_start = std::chrono::steady_clock::now();
    for (;;) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        // Checked between frames, so the last frame may run past the limit; the real time is
        // recorded.
        if (elapsed >= grid.seconds) {
            run.seconds = elapsed;
            break;
        }
        // Turns round before leaving the content: with content 3000, height 800 and step 24, top
        // 2184 would reach 3008, so it goes back to 2160.
        if (top + grid.height + step > content || top + step < 0) step = -step;
        top += step;
        tiles.clear();
        outlines.clear();
        pictures.clear();
        labels.clear();
        glyphs.clear();
        int cards = 0;
        // Only rows in view are built. With top 500, grid.top 20 and pitch 120 the first is row 4,
        // at y 0; max covers the stretch where the top margin is still in view.
        const int first_row = std::max(0, (top - grid.top) / pitch);
        for (int r = first_row; r < static_cast<int>(rows.size()) && grid.top + r * pitch - top < grid.height; ++r) {
            const float y = static_cast<float>(grid.top + r * pitch - top);
            const Row& row = rows[r];
            for (int c = 0; c < row.count; ++c, ++cards) {
                const float x = static_cast<float>(grid.left + c * (card_width + grid.spacing));
                const float w = row.header ? static_cast<float>(inner) : static_cast<float>(card_width);
                const float h = static_cast<float>(card_height);
                const float tile_bottom = y + h + static_cast<float>(row.header ? 0 : grid.tile_extra_height);
                if (grid.tile_colour) add_quad(tiles, x, y, x + w, tile_bottom);
                if (grid.outline_colour) add_outline(outlines, x, y, x + w, tile_bottom);
                if (row.header) {
                    std::snprintf(caption, sizeof caption, grid.header_format.c_str(), row.first);
                    // A header takes its text position from the first entry of grid.texts, so a
                    // grid with headers needs at least one.
                    add_text(glyphs, atlas, caption, x + static_cast<float>(grid.texts[0].x),
                             y + static_cast<float>(grid.texts[0].y + atlas.ascent));
                    // Skips the picture, label and card texts, but the loop still counts the
                    // header as a card.
                    continue;
                }
                if (picture) add_textured_quad(pictures, x, y, x + w, tile_bottom);
                if (grid.label_height > 0) add_quad(labels, x, y + h - static_cast<float>(grid.label_height), x + w, y + h);
                for (const CardText& line : grid.texts) {
                    std::snprintf(caption, sizeof caption, line.format.c_str(), row.first + c);
                    // A negative y counts from the card's bottom: -40 on a card 200 high is 160.
                    const int line_top = line.y >= 0 ? line.y : card_height + line.y;
                    add_text(glyphs, atlas, caption, x + static_cast<float>(line.x),
                             y + static_cast<float>(line_top + atlas.ascent));
                }
            }
        }
        run.most_cards = std::max(run.most_cards, cards);
        glClear(GL_COLOR_BUFFER_BIT);
        // The layers are drawn back to front, since blending without a depth test puts later ones
        // on top: tiles, outlines, pictures, label bands, text. Each layer is one draw call
        // however many cards are in view.
        draw_plain(tiles, grid.tile_colour);
        if (!outlines.empty()) {
            glEnable(GL_LINE_SMOOTH);
            set_colour(grid.outline_colour);
            glVertexPointer(2, GL_FLOAT, 0, outlines.data());
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(outlines.size() / 2));
            glDisable(GL_LINE_SMOOTH);
        }
        draw_textured(pictures, picture, 0xffffffff);
        draw_plain(labels, grid.label_colour);
        draw_textured(glyphs, atlas.texture, 0xe0e0e0ff);
        context->swap_buffers();
        ++run.frames;
    }
    // Read before the textures are deleted, so clean-up stays out of the figure.
    run.cpu_ms = process_cpu_ms() - cpu_start;
    glDeleteTextures(1, &atlas.texture);
    if (picture) glDeleteTextures(1, &picture);
    run.ok = run.frames > 0;
    return run;
}

}  // namespace bench

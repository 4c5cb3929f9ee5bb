// Times one frame of a changed text: a page of 40 lines and a text of 1,000 lines of markup in three
// styles laid out, aligned and turned into its model of glyph quads (the text object's setter and
// draw step), under the null renderer with glyphs packed into texture pages. Beside it, the work a
// program would otherwise do by hand with FreeType: the same characters (markup removed) measured
// with FT_Load_Char, advances cached per character, broken greedily at spaces and turned into a
// vertex array of quads; and cairo's layout of the same lines in their three styles (scaled fonts
// turning each run into positioned glyphs and measuring it), alone and drawing them on an image
// surface. The goal is a frame of ours within 1.5 times cairo's layout alone. Then a frame of the page left unchanged: its draw step and the layer's draw
// pass over it, and how many glyphs the layout looked up in those frames (none when the unchanged
// text is not laid out again). Prints the median milliseconds per frame (and of the layout alone)
// beside the peer's and the goals, and the font manager's glyph cache hits and misses over the timed
// frames (the layout remembers the glyphs it found per style, so after the first frame it hardly
// asks the font manager). Run by hand, optionally with a frame count.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "cairo_text_peer.h"
#include "host/fonts/font_glyphs.h"
#include "host/layer/quorel_layer.h"
#include "objects/text/text_layout.h"
#include "objects/text/text_static_2d_object.h"
#include "renderers/null_renderer.h"
#include "renderers/texture_manager.h"
#include "support/models/model_builder.h"
#include "support/core/builtin_class_ids.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"
#include "support/core/symbol_names.h"
#include "support/values/string_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kSize = 14;
constexpr float kWidth = 640;
constexpr int kPageLines = 40;
constexpr int kLongLines = 1000;
constexpr double kPageGoalMs = 1.0;
constexpr double kCairoGoalRatio = 1.5;
constexpr unsigned kColoured = 0xC02020FF;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct PageRenderer : NullRenderer {
    PageRenderer() : NullRenderer(nullptr, 1024, 1024) {}
};

object* make_object(Layer* layer, int32_t type, const char* name, size_t size) {
    auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(static_cast<int32_t>(size)));
    obj->NAMEREF = name ? symbol_id(name) : -1;
    obj->LAYER = layer;
    obj->type = type;
    return obj;
}

style* make_style(Layer* layer, const char* name, object* parent) {
    auto* s = reinterpret_cast<style*>(make_object(layer, TYPE_STYLE, name, sizeof(style)));
    s->font_color = 0x000000FF;
    s->kerning = s->aspect_ratio = s->line_spacing = 1;
    s->bold = 400;
    layer->tree_add(parent, &s->base);
    return s;
}

// Lines of words, some of them bold or coloured by tags.
std::string markup_text(int lines) {
    static const char* words[] = {"layout", "glyph", "cache", "text", "frame", "model", "quad", "line"};
    std::string text;
    for (int line = 0; line < lines; ++line) {
        for (int w = 0; w < 8; ++w) {
            const char* word = words[(line + w * 3) % 8];
            if (w == 2) text += std::string("<b>") + word + "</b>";
            else if (w == 5) text += std::string("<c>") + word + "</c>";
            else text += word;
            text += w == 7 ? "\n" : " ";
        }
    }
    text.pop_back();
    return text;
}

std::string without_tags(const std::string& markup) {
    std::string plain;
    bool in_tag = false;
    for (char c : markup) {
        if (c == '<') in_tag = true;
        if (!in_tag) plain += c;
        if (c == '>') in_tag = false;
    }
    return plain;
}

// The hand-made peer: FreeType advances cached per character, greedy breaks at spaces, one quad
// (four vertices of x, y, s, t) per visible character.
struct PeerLayout {
    FT_Face face = nullptr;
    std::unordered_map<char, float> advances;
    std::vector<float> vertices;

    float advance_of(char c) {
        auto found = advances.find(c);
        if (found != advances.end()) return found->second;
        float advance = 0;
        if (FT_Load_Char(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)), FT_LOAD_NO_HINTING) == 0)
            advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        advances.emplace(c, advance);
        return advance;
    }

    size_t run(const std::string& text) {
        vertices.clear();
        float y = 0;
        size_t line_start = 0;
        while (line_start < text.size()) {
            float pen = 0;
            size_t end = line_start, last_space = std::string::npos;
            while (end < text.size() && text[end] != '\n') {
                float advance = advance_of(text[end]);
                if (pen + advance > kWidth && last_space != std::string::npos) {
                    end = last_space;
                    break;
                }
                if (text[end] == ' ') last_space = end;
                pen += advance;
                ++end;
            }
            pen = 0;
            for (size_t i = line_start; i < end; ++i) {
                const float advance = advance_of(text[i]);
                if (text[i] != ' ') {
                    const float quad[16] = {pen, y + kSize, 0, 1, pen + advance, y + kSize, 1, 1,
                                            pen + advance, y, 1, 0, pen, y, 0, 0};
                    vertices.insert(vertices.end(), quad, quad + 16);
                }
                pen += advance;
            }
            y += kSize;
            line_start = end + 1;
        }
        return vertices.size() / 16;
    }
};

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The figures of one text size: our frame of a changed text (and its two parts) beside the peer.
struct ChangedFigures {
    double frame = 0, setter = 0, draw = 0, peer = 0;
    double cairo_layout = 0, cairo_drawn = 0;  // 0: cairo not built in
    size_t glyphs = 0, quads = 0, components = 0, cairo_glyphs = 0;
    int32_t laid_out_lines = 0;
};

ChangedFigures changed_text(text_static_2d* text, PeerLayout& peer, bench::CairoTextPeer& cairo, int lines,
                            int frames) {
    const std::string markup = markup_text(lines);
    string* texts[2] = {string_from_std_string(markup), string_from_std_string(markup + " ")};
    // One frame of a changed text: the setter's layout and alignment, then the draw step's layout,
    // alignment and model; both parts timed.
    std::vector<double> ours, setter, draw;
    auto frame = [&](int i) {
        auto start = Clock::now();
        text->text = texts[i % 2];
        on_set_text__v__PZ14text_static_2d(text);
        auto middle = Clock::now();
        text_static_2d_draw_step(&text->base.base.base);
        setter.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        draw.push_back(ms_since(middle));
        ours.push_back(ms_since(start));
    };
    frame(1);  // glyphs rendered and packed once
    ours.clear();
    setter.clear();
    draw.clear();
    for (int i = 0; i < frames; ++i) frame(i);

    ChangedFigures figures;
    figures.frame = median(ours);
    figures.setter = median(setter);
    figures.draw = median(draw);
    figures.laid_out_lines = text->line_count;
    figures.components = text->MODEL ? text->MODEL->component_count() : 0;
    for (const TextLine& line : *text->LINES)
        for (const TextSpan& span : line.spans) figures.glyphs += span.glyphs.size();

    const std::string plain = without_tags(markup);
    figures.quads = peer.run(plain);
    std::vector<double> theirs;
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        figures.quads = peer.run(plain);
        theirs.push_back(ms_since(start));
    }
    figures.peer = median(theirs);

    if (cairo.ready()) {
        const std::vector<bench::StyledLine> runs = bench::styled_lines(markup, kColoured);
        for (bool drawn : {false, true}) {
            figures.cairo_glyphs = cairo.run(runs, drawn);
            std::vector<double> times;
            for (int i = 0; i < frames; ++i) {
                auto start = Clock::now();
                figures.cairo_glyphs = cairo.run(runs, drawn);
                times.push_back(ms_since(start));
            }
            (drawn ? figures.cairo_drawn : figures.cairo_layout) = median(times);
        }
    }
    return figures;
}

void print_changed(const char* title, int lines, const ChangedFigures& f, const double* goal_ms) {
    std::printf("%s: %d lines, %d laid-out lines, %zu glyph records, %zu model components\n", title, lines,
                f.laid_out_lines, f.glyphs, f.components);
    std::printf("%-44s %8.3f ms/frame", "  whole frame of a changed text (ours)", f.frame);
    if (goal_ms)
        std::printf("   goal under %.1f ms: %s", *goal_ms, f.frame < *goal_ms ? "met" : "NOT met");
    std::printf("\n");
    std::printf("%-44s %8.3f ms\n", "    setter: layout + alignment", f.setter);
    std::printf("%-44s %8.3f ms\n", "    draw step: model (+ layout when changed)", f.draw);
    std::printf("%-44s %8.3f ms/frame  (%zu quads)\n", "  FreeType + greedy breaker (peer)", f.peer, f.quads);
    std::printf("%-44s %8.2f\n", "  ratio whole frame / peer", f.frame / f.peer);
    std::printf("%-44s %8.2f\n", "  ratio layout + alignment / peer", f.setter / f.peer);
    if (f.cairo_layout <= 0) {
        std::printf("  cairo: not built (libcairo2-dev was not found)\n");
        return;
    }
    std::printf("%-44s %8.3f ms/frame  (%zu glyphs)\n", "  cairo's layout alone (peer)", f.cairo_layout,
                f.cairo_glyphs);
    std::printf("%-44s %8.3f ms/frame\n", "  cairo's layout and drawing", f.cairo_drawn);
    const double ratio = f.frame / f.cairo_layout;
    std::printf("%-44s %8.2f   goal within %.1fx: %s\n", "  ratio whole frame / cairo's layout", ratio,
                kCairoGoalRatio, ratio <= kCairoGoalRatio ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 21;
    if (frames <= 0) frames = 21;

    PageRenderer renderer;
    TextureManager manager(&renderer);
    set_process_texture_manager(&manager);
    set_active_renderer(&renderer);
    Layer* layer = new Layer;
    layer->resume();
    layer->register_builtins();
    set_current_layer(layer);

    auto* text = reinterpret_cast<text_static_2d*>(make_object(layer, TYPE_TEXT_STATIC_2D, nullptr, sizeof(text_static_2d)));
    C1__v__PZ14text_static_2d(text);
    text->base.base.base.type = TYPE_TEXT_STATIC_2D;
    text->base.size = {kWidth, 1e6f};
    layer->tree_add(nullptr, &text->base.base.base);
    style* base = make_style(layer, "base", nullptr);
    base->font_filename = string_from_std_string(QUOREL_BENCH_FONT);
    base->font_size = kSize;
    base->CHANGED = STYLE_FONT_FILENAME | STYLE_FONT_SIZE;
    style* bold = make_style(layer, "b", &text->base.base.base);
    bold->bold = 900;
    bold->CHANGED = STYLE_BOLD;
    style* coloured = make_style(layer, "c", &text->base.base.base);
    coloured->font_color = kColoured;
    coloured->CHANGED = STYLE_FONT_COLOR;
    text->style = base;

    FT_Library library = nullptr;
    PeerLayout peer;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, QUOREL_BENCH_FONT, 0, &peer.face) != 0) {
        std::fprintf(stderr, "FreeType could not open the font\n");
        return 1;
    }
    FT_Set_Pixel_Sizes(peer.face, 0, static_cast<FT_UInt>(kSize));
    bench::CairoTextPeer cairo(QUOREL_BENCH_FONT, kSize, static_cast<int>(kWidth),
                               static_cast<int>(kLongLines * kSize * 1.5));

    const GlyphCacheStats before = glyph_cache_stats();
    const TextGlyphStats layout_before = text_glyph_stats();
    const ChangedFigures long_text = changed_text(text, peer, cairo, kLongLines, frames);
    const GlyphCacheStats after = glyph_cache_stats();
    const TextGlyphStats layout_after = text_glyph_stats();
    const ChangedFigures page = changed_text(text, peer, cairo, kPageLines, frames);

    // The page left as it is: the draw step alone, then the layer's whole draw pass over it (which
    // also submits its quads to the renderer); the layout's glyph lookups over these frames tell
    // whether it was laid out again.
    std::vector<double> unchanged_step, unchanged_pass;
    const TextGlyphStats unchanged_before = text_glyph_stats();
    for (int i = 0; i < frames; ++i) {
        auto start = Clock::now();
        text_static_2d_draw_step(&text->base.base.base);
        unchanged_step.push_back(ms_since(start));
        start = Clock::now();
        renderer.begin_frame();
        layer->draw_frame(nullptr, true, true);
        renderer.end_frame();
        unchanged_pass.push_back(ms_since(start));
    }
    const TextGlyphStats unchanged_after = text_glyph_stats();

    const double goal = kPageGoalMs;
    print_changed("page", kPageLines, page, &goal);
    print_changed("long text", kLongLines, long_text, nullptr);
    const uint64_t unchanged_lookups = (unchanged_after.remembered - unchanged_before.remembered) +
                                       (unchanged_after.asked - unchanged_before.asked);
    std::printf("unchanged page over %d frames: draw step %.4f ms, whole draw pass %.4f ms, %llu glyph lookups "
                "(goal: none, the text is not laid out again): %s\n",
                frames, median(unchanged_step), median(unchanged_pass),
                static_cast<unsigned long long>(unchanged_lookups), unchanged_lookups == 0 ? "met" : "NOT met");

    const double hits = static_cast<double>(after.hits - before.hits);
    const double misses = static_cast<double>(after.misses - before.misses);
    // A lookup is a hit when no glyph had to be rendered: remembered by the layout, or found in the
    // font manager's cache.
    const double remembered = static_cast<double>(layout_after.remembered - layout_before.remembered);
    const double lookups = remembered + hits + misses;
    std::printf("glyph lookups of the long text over %d frames: %.0f remembered by the layout, %.0f font cache hits, "
                "%.0f rendered; hit rate %.4f\n",
                frames, remembered, hits, misses, lookups > 0 ? (remembered + hits) / lookups : 0.0);

    FT_Done_Face(peer.face);
    FT_Done_FreeType(library);
    D1__v__PZ14text_static_2d(text);
    set_current_layer(nullptr);
    delete layer;
    set_active_renderer(nullptr);
    set_process_texture_manager(nullptr);
    manager.drop_page_textures();
    return 0;
}

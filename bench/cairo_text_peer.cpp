/*
 * Lays out lines of styled text with cairo and FreeType, counting the glyphs placed and optionally
 * painting them on an image surface. styled_lines turns tagged markup into lines of runs; the
 * constructor opens the font once and keeps every cairo and FreeType handle in State, which run
 * then uses for each call. Callers need ready() to be true before run, since a font that fails to
 * open leaves those handles null. Without QUOREL_BENCH_CAIRO the same members exist as stubs that
 * are never ready and place nothing.
 */
#include "cairo_text_peer.h"

#ifdef QUOREL_BENCH_CAIRO
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace bench {

#ifdef QUOREL_BENCH_CAIRO
// The handles start null so the destructor can tell which ones a constructor that stopped early
// had created.
struct CairoTextPeer::State {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* regular_face = nullptr;
    cairo_font_face_t* bold_face = nullptr;
    cairo_scaled_font_t* regular = nullptr;
    cairo_scaled_font_t* bold = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double line_height = 0;
    // One buffer of glyphs reused by every run, as cairo lets a caller hand one in.
    std::vector<cairo_glyph_t> glyphs = std::vector<cairo_glyph_t>(4096);
};

namespace {

// Font space has an em of one unit, so scaling by size gives an em of that many pixels: 16 gives
// 16. With hinting and metric rounding off, advances stay fractional. The caller owns the returned
// font.
cairo_scaled_font_t* scaled_font(cairo_font_face_t* face, double size) {
    cairo_matrix_t font_matrix, identity;
    cairo_matrix_init_scale(&font_matrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &font_matrix, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

}  // namespace

CairoTextPeer::CairoTextPeer(const char* font_path, double pixel_size, int surface_width, int surface_height)
    : state_(new State) {
    State& s = *state_;
    // On failure cr stays null, which is what ready() tests; a library already opened is still
    // released by the destructor.
    if (FT_Init_FreeType(&s.library) != 0 || FT_New_Face(s.library, font_path, 0, &s.face) != 0) return;
    s.regular_face = cairo_ft_font_face_create_for_ft_face(s.face, 0);
    s.bold_face = cairo_ft_font_face_create_for_ft_face(s.face, 0);
    cairo_ft_font_face_set_synthesize(s.bold_face, CAIRO_FT_SYNTHESIZE_BOLD);
    s.regular = scaled_font(s.regular_face, pixel_size);
    s.bold = scaled_font(s.bold_face, pixel_size);
    cairo_font_extents_t extents;
    // The regular font's height spaces all lines, bold runs included.
    cairo_scaled_font_extents(s.regular, &extents);
    s.line_height = extents.height;
    s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, surface_width, surface_height);
    s.cr = cairo_create(s.surface);
}

CairoTextPeer::~CairoTextPeer() {
    State& s = *state_;
    // Users are released before what they use: context before surface, cairo's fonts before the
    // FreeType face, the face before its library.
    if (s.cr) cairo_destroy(s.cr);
    if (s.surface) cairo_surface_destroy(s.surface);
    if (s.regular) cairo_scaled_font_destroy(s.regular);
    if (s.bold) cairo_scaled_font_destroy(s.bold);
    if (s.regular_face) cairo_font_face_destroy(s.regular_face);
    if (s.bold_face) cairo_font_face_destroy(s.bold_face);
    if (s.face) FT_Done_Face(s.face);
    if (s.library) FT_Done_FreeType(s.library);
    delete state_;
}

bool CairoTextPeer::ready() const {
    // The null test on cr comes first because regular is also null when the constructor returned
    // early.
    return state_->cr && cairo_status(state_->cr) == CAIRO_STATUS_SUCCESS &&
           cairo_scaled_font_status(state_->regular) == CAIRO_STATUS_SUCCESS;
}

size_t CairoTextPeer::run(const std::vector<StyledLine>& lines, bool draw) {
    State& s = *state_;
    size_t placed = 0;
    // y is a baseline, so starting at 0 would put the first line above the surface. With a height
    // of 20 the baselines are 20, 40, 60.
    double y = s.line_height;
    for (const StyledLine& line : lines) {
        double x = 0;
        for (const StyledRun& run : line) {
            cairo_scaled_font_t* font = run.bold ? s.bold : s.regular;
            cairo_glyph_t* glyphs = s.glyphs.data();
            // Passed in as the buffer's capacity and overwritten with the glyph count, so it and
            // the pointer are set afresh for each run.
            int count = static_cast<int>(s.glyphs.size());
            // A run that fails to convert adds neither glyphs nor advance, and the next one starts
            // at the same x.
            if (cairo_scaled_font_text_to_glyphs(font, x, y, run.text.data(), static_cast<int>(run.text.size()),
                                                 &glyphs, &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
                continue;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(font, glyphs, count, &extents);
            if (draw) {
                cairo_set_scaled_font(s.cr, font);
                // Bytes become fractions of one: 0xFF000080 gives red 1, green 0, blue 0, alpha
                // about 0.5.
                cairo_set_source_rgba(s.cr, ((run.color >> 24) & 0xFF) / 255.0, ((run.color >> 16) & 0xFF) / 255.0,
                                      ((run.color >> 8) & 0xFF) / 255.0, (run.color & 0xFF) / 255.0);
                cairo_show_glyphs(s.cr, glyphs, count);
            }
            placed += static_cast<size_t>(count);
            x += extents.x_advance;
            // For a run that outgrows the shared buffer cairo allocates its own array and
            // redirects the pointer; only that array is freed here.
            if (glyphs != s.glyphs.data()) cairo_glyph_free(glyphs);
        }
        y += s.line_height;
    }
    if (draw) cairo_surface_flush(s.surface);
    return placed;
}
#else
struct CairoTextPeer::State {};
CairoTextPeer::CairoTextPeer(const char*, double, int, int) : state_(new State) {}
CairoTextPeer::~CairoTextPeer() { delete state_; }
bool CairoTextPeer::ready() const { return false; }
size_t CairoTextPeer::run(const std::vector<StyledLine>&, bool) { return 0; }
#endif

// "a<b>x</b>\ny" gives two lines: plain "a" with bold "x", then plain "y". Style carries over line
// breaks, unknown tags are dropped, and empty markup gives one empty line.
std::vector<StyledLine> styled_lines(const std::string& markup, unsigned coloured) {
    std::vector<StyledLine> lines(1);
    StyledRun run;
    auto flush = [&] {
        if (!run.text.empty()) lines.back().push_back(run);
        // Only the text is cleared; bold and colour stay for the next run.
        run.text.clear();
    };
    for (size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '<') {
            const size_t end = markup.find('>', i);
            const std::string tag = markup.substr(i + 1, end - i - 1);
            // Text gathered so far must be stored before the tag changes the style, or it would
            // take the new one.
            flush();
            if (tag == "b") run.bold = true;
            if (tag == "/b") run.bold = false;
            if (tag == "c") run.color = coloured;
            if (tag == "/c") run.color = 0x000000FF;
            i = end;
        } else if (c == '\n') {
            flush();
            lines.emplace_back();
        } else {
            run.text += c;
        }
    }
    flush();
    return lines;
}

}  // namespace bench

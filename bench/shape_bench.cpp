// Shape bench: a closed 10,000-point outline (a wavy star) filled through the tessellator and
// stroked 3 wide with mitred joins, as the shape object draws it; beside it, when built with cairo,
// cairo filling and stroking the same path on an image surface in the same run. Prints the
// milliseconds per fill and per stroke.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "objects/shapes/shape_fill.h"
#include "objects/shapes/shape_stroke.h"
#include "renderers/tessellation/tessellator.h"
#include "support/models/model_builder.h"

#ifdef QUOREL_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kPoints = 10000;
constexpr int kRounds = 20;

PathPoints outline() {
    PathPoints points;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 2 * 3.14159265358979 * i / kPoints;
        const double r = 400 + 120 * std::sin(a * 37) + 30 * std::cos(a * 301);
        points.push_back(PathPoint{static_cast<float>(500 + r * std::cos(a)), static_cast<float>(500 + r * std::sin(a)), 1, i > 0});
    }
    points[0].line = true;  // closed
    return points;
}

// Milliseconds per round of the work, best of kRounds.
double best_ms(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

}  // namespace

int main() {
    tess_create();
    const PathPoints points = outline();
    const float length = 1;
    std::printf("shape bench: closed outline of %d points, best of %d rounds\n", kPoints, kRounds);
    const double fill = best_ms([&] {
        ModelBuilder builder;
        shape_fill(&builder, points, 0, 0xFF8000FF, nullptr, FillBox{0, 0, 1000, 1000});
        builder.apply_group_materials();
    });
    StrokeStyle style;
    style.width = 3;
    style.join = JOIN_MITER;
    const double stroke = best_ms([&] {
        ModelBuilder builder;
        shape_stroke(&builder, points, true, length, style);
        builder.apply_group_materials();
    });
    std::printf("  quorel  fill (tessellate) %8.3f ms   stroke (triangles) %8.3f ms\n", fill, stroke);
#ifdef QUOREL_BENCH_CAIRO
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 1000);
    cairo_t* cr = cairo_create(surface);
    auto trace = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
    };
    const double peer_fill = best_ms([&] {
        trace();
        cairo_set_source_rgba(cr, 1, 0.5, 0, 1);
        cairo_fill(cr);
        cairo_surface_flush(surface);
    });
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    const double peer_stroke = best_ms([&] {
        trace();
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_stroke(cr);
        cairo_surface_flush(surface);
    });
    std::printf("  cairo   fill (rasterise)  %8.3f ms   stroke (rasterise) %8.3f ms\n", peer_fill, peer_stroke);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
#else
    std::printf("  cairo   not built (libcairo2-dev was not found)\n");
#endif
    return 0;
}

/*
 * Keeps the installed queries and answers for the drivers, with a fallback for each query that is
 * null.
 */
#include "platform/touch/touch_host.h"

#include "platform/window/window_broadcasts.h"

namespace {

TouchHostQueries g_queries;

}  // namespace

void set_touch_host_queries(const TouchHostQueries& queries) { g_queries = queries; }

int32_t touch_host_frame_number() { return g_queries.frame_number ? g_queries.frame_number() : -1; }

// Frame 0 already counts as a renderer; only negatives mean none.
bool touch_host_renderer_exists() { return touch_host_frame_number() >= 0; }

uint32_t touch_host_moves_per_frame_limit() {
    return g_queries.moves_per_frame_limit ? g_queries.moves_per_frame_limit() : 0;
}

TouchSink window_touch_sink() { return broadcast_touch; }

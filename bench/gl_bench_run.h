// What the OpenGL forms of the grid benches share: running themselves again under a virtual X server
// of the desktop's size, running the compiled program with the OpenGL renderer between the lines it
// prints around its scrolling, and printing its processor time per frame beside the plain loop's.
#pragma once

#include <string>
#include <vector>

#include "gl_cards_peer.h"

namespace bench {

// Whether this process already runs under the virtual server that rerun_under_virtual_server made.
bool inside_virtual_server();
// Runs this program again under xvfb-run with one screen of width x height, Qt on GLX as the
// runtime's windows use it; returns only on failure (1, with a line saying why).
int rerun_under_virtual_server(char** argv, int width, int height);

struct ProgramScroll {
    bool ok = false;
    int frames = 0;
    int most_visuals = 0;
    double seconds = 0, cpu_ms = 0;
};

// Starts the program with the OpenGL renderer, no touch input and output on stdout, plus the extra
// arguments, and times it from the line `scrolling` to the line starting with `done` (which goes on
// "FRAMES frames, slowest step MS ms, most visuals N"); `before`, when not empty, is a line to wait
// for first. The program is ended afterwards.
ProgramScroll run_program_scroll(const std::string& program, const std::vector<std::string>& extra,
                                 const std::string& before, const std::string& scrolling, const std::string& done);

// The two runs' frames and processor time per frame and their ratio beside the goal; 1 when either
// run failed (said why), else 0.
int print_beside_plain_loop(const ProgramScroll& ours, const CardGridRun& peer, double goal_ratio);

}  // namespace bench

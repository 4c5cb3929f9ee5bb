// The shape-file reader: a header, an optionally compressed payload and a stream of drawing
// commands, played into a ModelBuilder through the flattener, the tessellator and the stroker.
//
// Invariants: the reader reads only the bytes it is given and never throws; a file that ends early
// (header or command stream) is reported once at ERROR as "Read past EOF" and gives no model. Main
// thread only (it drives the process-wide tessellator and stroker).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ModelBuilder;

// The magic number at the start of a shape file ("bz2 ").
constexpr uint32_t kShapeFileMagic = 0x627A3220;

// What the drawing takes from the object that shows it.
struct ShapeFileStyle {
    float tolerance = 0.4f;
    float outline_width = 1;
    uint32_t outline_color = 0x000000FF;
};

// The drawing of the file's bytes: the builder with its material groups made into components and
// its extent set; null for a short file, a wrong magic, a failed decompression or a command stream
// that ends before its end command.
std::unique_ptr<ModelBuilder> shape_file_parse(const uint8_t* data, size_t size, const ShapeFileStyle& style);

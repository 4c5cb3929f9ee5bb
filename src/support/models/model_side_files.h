// How a model read from memory reaches the files it names beside itself (an OBJ's material library):
// through the file cache, which sits above the model code and so is installed by the runtime's
// wiring. Without a reader such files are not found, as before any wiring.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True with the whole file at path; time is the file's time, or -1.
using ModelSideFileReader = bool (*)(const std::u16string& path, std::vector<uint8_t>* bytes, int64_t* time);

// Installs the reader (null: none) and answers the one it replaces.
ModelSideFileReader set_model_side_file_reader(ModelSideFileReader reader);

// The path of a file named inside a model, resolved in the model's folder; empty when the name
// could lead out of that folder (an absolute path, a drive or address, a ".." step), so that a model
// from a package or an address opens nothing else of this machine.
std::u16string model_side_file_path(const std::u16string& folder, const std::u16string& name);

// Reads a file named inside a model from the model's folder through the installed reader; false
// without one, for a name model_side_file_path refuses, or when the file cannot be read.
bool read_model_side_file(const std::u16string& folder, const std::u16string& name, std::vector<uint8_t>* bytes);

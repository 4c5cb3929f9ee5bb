// The PROGRAM object start-up fills: the program's path, its working folder and its arguments.
//
// The record is the object header followed by four pointers: exe (string), working_directory
// (string), args (array of strings keyed 0 to n-1) and manifest (array of strings, left alone).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct object;
class Layer;

// The bytes a program reserves for the object: the header and the four pointers.
int32_t program_object_size();

// Gives the object its header (unnamed, owned by the layer, type program) and empty members.
void program_object_init(object* program, Layer* layer);

// Stores new strings of exe and folder and one element of args per argument; null does nothing.
void program_object_fill(object* program, const std::u16string& exe, const std::u16string& folder,
                         const std::vector<std::u16string>& arguments);

// The three filled members, for tests: exe and working_directory as text, args element by element.
std::u16string program_object_exe(const object* program);
std::u16string program_object_folder(const object* program);
std::vector<std::u16string> program_object_args(const object* program);

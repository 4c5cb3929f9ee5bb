// Motion files: the choice of reader and writer by the file's extension, compared without regard to
// case. ".htr" is HTR text, ".qrl" a motion in package form, ".b3d" and ".bz3" BZ3 model files, whose
// reader sits with the model code above this folder and is installed at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "support/motions/motion.h"

// Reads a motion of the path's format from its bytes: a new motion named by the path (bones listed,
// not linked), or none for another extension, for bytes that give no motion, and for BZ3 files while
// no BZ3 reader is installed. A reader's failure message is logged at WARN with the path.
std::unique_ptr<Motion> motion_load(const std::u16string& path, const uint8_t* bytes, size_t length);

// Saves the motion in the path's format: ".htr" through htr_save (its result); ".b3d", ".bz3" and
// ".qrl" log INFO "not implemented" and write nothing (-1); any other extension does nothing (-1).
int32_t animation_save_as(const std::u16string& path, const Motion& motion);

// The reader of motions in BZ3 files; null (the default) leaves BZ3 motions unread.
using MotionBytesReader = MotionReadResult (*)(const uint8_t* bytes, size_t length);
void set_bz3_motion_reader(MotionBytesReader reader);
MotionBytesReader bz3_motion_reader();

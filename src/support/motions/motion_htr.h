// HTR motion files: the hierarchical translation-rotation text format, read into a motion of kind 5
// and written from one.
//
// The text is lines ended by "\n" (a "\r" before it is dropped); "#" starts a comment line and "["
// a section: [Header] (only "CalibrationUnits mm" or "cm" matters), [SegmentNames&Hierarchy] (name,
// tab, parent name; GLOBAL for none), [BasePosition] (name, then Tx Ty Tz Rx Ry Rz BoneLength) and
// one section per bone named after it (frame, then Tx Ty Tz Rx Ry Rz BoneScaleFactor), fields
// separated by tabs. Rotations are Euler angles in degrees about x, then y, then z; a motion's
// positions are centimetres, the file's are in its calibration unit; file frames count from 1.
//
// Invariant: bone names are kept lower case (ASCII letters), as read and as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/motions/motion.h"

// Reads HTR text into a new motion of kind 5 (bones listed, not linked). Fails with the message
// "line too long" (a line of more than 2048 bytes) or "invalid file format" (a hierarchy line
// without a tab, a section line without "]"); a malformed number line logs WARN "Corrupted htr" and
// fails without a message. Base positions and sections of bones not in the hierarchy are ignored.
// Text after the last "\n" is not read.
MotionReadResult htr_load(const uint8_t* bytes, size_t length);

// Writes the motion to the file at path as HTR in millimetres with six decimals: 0 when written, -1
// with no file left when the bones' tracks cannot be written as one frame table (position and
// rotation tracks of different lengths, scale keys, bones of different frame counts) or the file
// cannot be written; each failure is logged at INFO.
int32_t htr_save(const std::u16string& path, const Motion& motion);

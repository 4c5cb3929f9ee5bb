// Opening the resource package a program starts from.
#pragma once

#include <string>

// The start script to load for a start package (".qrl" or ".qrb"): the package is read through the
// file cache with its entry pinned and opened under its name without prefixing, so "start.u" and
// everything else it holds are found by their own names; the answer is then "start.u". A package
// given by an address is refused (downloaded code is never run, and an unprefixed downloaded package
// would shadow local files), as is one that cannot be read or opened: both are logged at WARN and
// the answer is still "start.u", taken from the working folder.
std::u16string open_start_package(const std::u16string& package);

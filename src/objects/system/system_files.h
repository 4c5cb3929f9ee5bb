// The SYSTEM method that makes the files and folders the program creates private to its user.
//
// A program that keeps the user's data (databases, settings, keys, downloads) calls it first, in
// on_init, so that everything it creates afterwards is made private at creation rather than
// narrowed later. Main thread only.
#pragma once

#include "objects/system/system_object.h"

extern "C" {
// On: every folder the process creates from now on is made 0700 and every file 0600 (the process's
// creation mask takes the group and other bits). Off: the mask the process had before.
void set_private_files__v__PZ6SYSTEMb(SYSTEM* self, bool on);
}

// SYSTEM.set_private_files: the process's creation mask, through the file-system helpers.
#include "objects/system/system_files.h"

#include "platform/files/file_system.h"

extern "C" {

void set_private_files__v__PZ6SYSTEMb(SYSTEM*, bool on) { set_private_file_creation(on); }

}  // extern "C"

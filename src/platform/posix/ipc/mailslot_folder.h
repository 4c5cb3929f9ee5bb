// The user's mailslot folder: where the inter-process channels of one user live on this machine.
//
// Each mailslot is a local datagram socket in one folder private to the user:
// $XDG_RUNTIME_DIR/moorquill when the runtime folder is set, absolute and the user's own, else
// /tmp/moorquill-<uid>. The folder is made with mode 0700 and checked (lstat: a real directory, not
// a link, owned by the effective user, no access for group or others) before every use; a folder that
// fails the check gives no channel at all. Only names of the strict mailslot form and the debugging
// slot ever become paths inside it.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ipc/mailslot_names.h"

// The debugging tool's slot, directly in the user's folder.
extern const char* const kDebuggingSlotName;

// The checked folder (UTF-8, no trailing '/'), made when missing; "" after logging when it is unsafe
// or cannot be made.
std::string mailslot_folder();

// The live sockets of the folder, by name, sorted. Sockets whose owner has gone (connect refused) are
// removed on the way. Rewrites the process-wide debugging-slot flag: set when a live slot named
// "debugger..." exists.
std::vector<std::u16string> list_mailslots(const std::string& folder);
bool debugging_slot_present();

// Fills a socket address with path; false (after logging) when the path does not fit sun_path.
bool make_mailslot_address(const std::string& path, sockaddr_un& address);

// Removes path when it is a socket of this user (a stale slot left by a killed process).
void remove_stale_mailslot(const std::string& path);

// True when a datagram socket at path accepts connections; false when refused or missing.
bool mailslot_is_live(const std::string& path);

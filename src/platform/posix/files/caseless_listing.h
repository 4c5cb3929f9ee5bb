// The entry of a folder whose name equals a wanted one ignoring case, answered from the folder's
// listing kept while the folder is unchanged.
//
// A program that probes one folder for several names that are not there (a scan looking for the
// pictures of each album) would otherwise read the whole folder and lower-case every name once per
// probe. A listing is kept for as long as the folder's identity, modification and status change
// times stay as they were when it was read; a folder changed less than a second or two before it
// was read is not kept, since the file system's clock may give a change right after the read the
// same time. May run on any thread.
#pragma once

#include <string>

// Sets *match to the bytes of the folder's entry whose name equals wanted ignoring case (Unicode
// simple lower-casing), the smallest such name when several do, or "" when none does. False (match
// "") when the folder cannot be listed. "" names the current folder.
bool caseless_entry(const std::string& folder, const std::u16string& wanted, std::string* match);

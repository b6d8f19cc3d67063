#pragma once
// Why a snapshot could not be loaded or saved, and the short upper-case
// messages the cabinet shows for it in the machine's 3x5 font.
#include <string>
#include <string_view>

namespace snapshot {

enum class Reason {
    Missing,       // no file
    Unreadable,    // the file cannot be opened or read, or is not a plain file
    Folder,        // a folder where the file should be
    TooLarge,      // bigger than any snapshot can be
    Truncated,     // ends before the snapshot does
    NotSnapshot,   // does not start as a snapshot does
    NewerVersion,  // written by a later version of the format
    Damaged,       // checksum, lengths or contents wrong
    OtherROMSet,   // taken with another ROM set
    NotSaved,      // writing the file failed
};

// The reason alone, such as "DAMAGED".
std::string_view Text(Reason r);

// The message for a slot, such as "STATE 3: OTHER ROM SET"; "NO STATE 3"
// when the slot has no file.
std::string Message(int slot, Reason r);

}  // namespace snapshot

/*
 * Turns a refusal into the text shown to the player. Text returns views of string literals, which
 * stay valid for the whole run, and Message puts the slot number in front, except for an empty
 * slot, which has a wording of its own.
 */
#include "snapshot/reason.h"

namespace snapshot {

std::string_view Text(Reason r) {
    switch (r) {
        case Reason::Missing:
            return "NOT FOUND";
        case Reason::Unreadable:
            return "UNREADABLE";
        case Reason::Folder:
            return "IS A FOLDER";
        case Reason::TooLarge:
            return "TOO LARGE";
        case Reason::Truncated:
            return "TRUNCATED";
        case Reason::NotSnapshot:
            return "NOT A STATE FILE";
        case Reason::NewerVersion:
            return "NEWER VERSION";
        case Reason::Damaged:
            return "DAMAGED";
        case Reason::OtherROMSet:
            return "OTHER ROM SET";
        case Reason::NotSaved:
            return "NOT SAVED";
    }
    // Reached only by a value that is none of the enumerators.
    return "DAMAGED";
}

std::string Message(int slot, Reason r) {
    const std::string number = std::to_string(slot);
    if (r == Reason::Missing) return "NO STATE " + number;
    return "STATE " + number + ": " + std::string(Text(r));
}

}  // namespace snapshot

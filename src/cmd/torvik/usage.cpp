/*
 * Holds the help text as one string literal, which the caller prints unchanged.
 */
#include "cmd/torvik/usage.h"

namespace torvik {

// The list is kept by hand and nothing ties it to ParseRunOptions, so an option added, renamed or
// removed there needs the same change here. The view refers to a literal, which lasts as long as
// the program, so callers may keep it.
std::string_view UsageText() {
    // Text begins right after the opening parenthesis, so no blank line comes first, and it ends
    // with its own line break. Spaces and breaks print exactly as typed, so indenting these lines
    // with the code would shift the output.
    return R"(Usage: torvik [OPTION]... [ARCHIVE]...
Play the Torvik arcade machine from your ROM set (zip archives), in a window.
With no archive, torvik.zip and valdrine.zip are searched for (see torvik(6)).

Modes:
      --demo                the built-in test cartridge; needs no ROM set
      --check-roms          report on the ROM set and exit; opens no window
      --headless            run without a window or sound device (needs --frames)
  -h, --help                show this text and exit
      --version             show the version and exit

Options:
  -classic, --classic       start in the classic upright view, plus mode off
  -plus, --plus             start in the landscape view with plus mode on
      --record FILE         write every update's input to FILE
      --replay FILE         play a recording back
      --frames N            headless: run N updates (60 a second)
      --input FILE          headless: an input script
      --png FILE            headless: the last picture as a PNG
      --wav FILE            headless: the sound as a WAV file
      --ram FILE            headless: the machine's RAM at the end
      --load-state FILE     headless: start from a save state
      --save-state FILE     headless: write a save state at the end
  --                        every argument after this is an archive

Controls:
  arrows move, Z/Space/Ctrl fire 1, X/Alt fire 2, 5 coin, 1/2 start,
  L view, P plus mode, Tab DIP switches, F3 reset, F11 fullscreen, Escape quit;
  F5/F6/F7 save/slot/load state, Backspace rewind, F9 pause, F10 step,
  Backquote fast-forward, F12 screenshot; gamepads work too.

Exit status: 0 after a normal end, 1 after an error.
)";
}

}  // namespace torvik

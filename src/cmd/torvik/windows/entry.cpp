// The Windows entry: SDL's WinMain hands over the command line as UTF-8
// through SDL_main. The program is a GUI one, so it has no console of its
// own; started from a console, it writes its messages there.
#define WIN32_LEAN_AND_MEAN
#include <SDL_main.h>
#include <windows.h>

#include <cstdio>

int torvik_main(int argc, char** argv);

namespace {

// A stream left without a place to go (no redirection) goes to the parent's console.
void reopen(DWORD which, std::FILE* stream) {
    const HANDLE h = GetStdHandle(which);
    if (h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) return;
    if (!std::freopen("CONOUT$", "w", stream)) return;
    std::setvbuf(stream, nullptr, stream == stderr ? _IONBF : _IOLBF, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        reopen(STD_OUTPUT_HANDLE, stdout);
        reopen(STD_ERROR_HANDLE, stderr);
    }
    return torvik_main(argc, argv);
}

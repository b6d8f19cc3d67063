#pragma once
// The page's side of the web platform: the few things C++ cannot reach
// through Emscripten's HTML5 API (drawing pixels on the canvas, the cursor,
// Web Audio), implemented in page.js and linked as a JavaScript library.
#include <cstdint>

extern "C" {

// The program's calls to the page: running (app is the handle for the page's
// calls back), or stopped with a message ("" when there is nothing to say).
void torvikStarted(void* app);
void torvikEnded(const char* message);

// The canvas's size on the page in CSS pixels, and its drawing buffer's size.
void torvikCanvasOutside(int* w, int* h);
void torvikCanvasResize(int w, int h);
// The canvas cleared to black; w x h RGBA pixels drawn scaled by scale with
// nearest-neighbour sampling, top left at (x, y); or put as they are, with
// their alpha, at whole (x, y), only the part in the box at (bx, by), bw x bh.
void torvikCanvasClear();
void torvikCanvasDraw(const uint8_t* rgba, int w, int h, double scale, double x, double y);
void torvikCanvasPut(const uint8_t* rgba, int w, int h, int x, int y, int bx, int by, int bw, int bh);
// Where the frame's picture (w x h pixels before scaling) went, for the
// page's tests to read it back.
void torvikCanvasShown(int w, int h, double scale, double x, double y);
void torvikCursorHidden(int hidden);

// Web Audio: a context at rate feeding an AudioWorklet, resumed by the page
// on the first user gesture. Returns 0 when the browser has no Web Audio.
int torvikAudioOpen(int rate);
// Stereo frames sent to the worklet and not yet played.
int torvikAudioQueued();
void torvikAudioPush(const float* interleaved, int frames);
void torvikAudioRun(int on);
void torvikAudioClose();
}

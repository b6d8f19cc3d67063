#pragma once
// The page's canvas as the platform's screen. A frame is usually one opaque
// picture at a whole-number scale: that one is scaled here and put onto the
// canvas in one call, which in a browser costs a fraction of scaling it with
// the canvas (the same pixels as the browser's nearest-neighbour scaling);
// only what changed since the last frame is put again, and the canvas is
// cleared only when something else was drawn or the picture moved. Anything
// else goes through the browser's scaling.
#include <optional>
#include <string_view>

#include "canvas/canvas.h"
#include "platform/platform.h"
#include "platform/web/scaler.h"

namespace platform::web {

class canvasScreen final : public platform::Screen {
public:
    // The last picture drawn, at its own size, and where.
    struct Shown {
        int W = 0, H = 0;
        double Scale = 0, X = 0, Y = 0;
    };

    int W() const override { return w_; }
    int H() const override { return h_; }
    // A frame: Begin sizes the canvas, the draws follow, End closes it.
    void Begin(Size s);
    void End();
    void DrawTexture(const platform::Texture& t, double scale, double x, double y) override;
    void DebugText(std::string_view text, int x, int y) override;
    std::optional<Shown> LastDrawn() const { return last_; }

private:
    struct rect {
        int X = 0, Y = 0, W = 0, H = 0;
        friend bool operator==(const rect&, const rect&) = default;
    };
    // Before the frame's first draw: clears the canvas unless what it holds
    // is black or exactly what a picture put at r covers.
    void prepare(std::optional<rect> r);
    // Puts pic scaled by whole-number s at r when it is opaque and fits the
    // canvas there; false when it must go through the browser instead.
    bool put(const canvas::Canvas& pic, int s, const rect& r);

    int w_ = 0, h_ = 0;
    // What the canvas holds: black, black with one put picture (at put_), or
    // anything else.
    enum class holds { black, picture, mixed } holds_ = holds::mixed;
    rect put_;
    int draws_ = 0;                 // in this frame
    std::optional<rect> framePut_;  // the frame's first draw, when it was a put picture
    pictureScaler scaler_;
    canvas::Canvas text_;
    std::optional<Shown> last_;
};

}  // namespace platform::web

#pragma once
// Textures and the screen image of the in-memory platform: textures keep
// their pixels, the screen keeps what was drawn on it, and can composite the
// scaled pictures into an image of its own for tests that look at placement.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "platform/platform.h"

namespace platform::headless {

// Sides beyond this are cut to it, as a graphics card would refuse them.
inline constexpr int maxSide = 16384;

class Texture final : public platform::Texture {
public:
    Texture(int w, int h);
    int W() const override { return pix_->W; }
    int H() const override { return pix_->H; }
    // Copies the part of c that overlaps the texture.
    void Upload(const canvas::Canvas& c) override;
    // The pixels themselves: a picture drawn there costs no copy.
    canvas::Canvas* Lend() override { return pix_.get(); }
    // The pixels, shared so that a drawn picture outlives its texture.
    std::shared_ptr<const canvas::Canvas> Pixels() const { return pix_; }

private:
    std::shared_ptr<canvas::Canvas> pix_;
};

class Screen final : public platform::Screen {
public:
    struct DrawCall {
        int W = 0, H = 0;  // the texture's size
        double Scale = 0, X = 0, Y = 0;
    };
    struct Text {
        std::string S;
        int X = 0, Y = 0;
    };

    int W() const override { return w_; }
    int H() const override { return h_; }
    void DrawTexture(const platform::Texture& t, double scale, double x, double y) override;
    void DebugText(std::string_view text, int x, int y) override;

    // Starts a frame of w x h: forgets the last frame's calls and, when
    // composite, clears the image to opaque black.
    void Begin(int w, int h, bool composite);

    // This frame's calls, in order.
    const std::vector<DrawCall>& Calls() const { return calls_; }
    const std::vector<Text>& Texts() const { return texts_; }
    // The content of the last texture drawn (empty before any); it stays
    // valid after the texture is gone.
    const canvas::Canvas& Picture() const;
    // The composited frame (empty unless the frame was begun with composite).
    const canvas::Canvas& Image() const { return image_; }

private:
    int w_ = 0, h_ = 0;
    bool composite_ = false;
    std::vector<DrawCall> calls_;
    std::vector<Text> texts_;
    std::shared_ptr<const canvas::Canvas> picture_;
    canvas::Canvas image_;
};

// Draws src onto dst scaled by scale and moved to (x, y): each destination
// pixel whose centre falls inside the scaled picture takes the nearest source
// pixel, blended by its alpha.
void Composite(canvas::Canvas& dst, const canvas::Canvas& src, double scale, double x, double y);

}  // namespace platform::headless

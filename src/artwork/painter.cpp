// SPDX-License-Identifier: MIT
#include "artwork/painter.h"

#include <algorithm>

// Copies a rectangle of the image into a grid of samples, which Fill paints over and Resolve
// averages back. The image keeps its old pixels until Resolve runs, so that call must follow the
// last Fill, and the image must outlive the sampler.
TSampler::TSampler(TArtImage& image, int left, int top, int width, int height) : image_(image)
{
    left_ = std::max(left, 0);
    top_ = std::max(top, 0);
    // Measured from the clamped edge: left -3 and width 10 keep pixels 0 to 6. A region wholly
    // outside gets size 0.
    width_ = std::max(std::min(left + width, image.Width) - left_, 0);
    height_ = std::max(std::min(top + height, image.Height) - top_, 0);
    sampleWidth_ = width_ * SamplesPerAxis;
    sampleHeight_ = height_ * SamplesPerAxis;
    samples_.resize(static_cast<std::size_t>(sampleWidth_) * static_cast<std::size_t>(sampleHeight_));
    // Starting from the existing colours lets shapes blend with what is already there.
    for (int sy = 0; sy < sampleHeight_; ++sy)
        for (int sx = 0; sx < sampleWidth_; ++sx)
            samples_[static_cast<std::size_t>(sy * sampleWidth_ + sx)] =
                image_.At(left_ + sx / SamplesPerAxis, top_ + sy / SamplesPerAxis);
}

void TSampler::Resolve()
{
    constexpr std::uint32_t count = SamplesPerAxis * SamplesPerAxis;
    for (int py = 0; py < height_; ++py)
        for (int px = 0; px < width_; ++px) {
            // Colours weighted by their alpha, so that a transparent sample
            // lends no colour to the pixel's edge.
            std::uint32_t alpha = 0, red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < SamplesPerAxis; ++sy)
                for (int sx = 0; sx < SamplesPerAxis; ++sx) {
                    const std::uint32_t s = samples_[static_cast<std::size_t>(
                        (py * SamplesPerAxis + sy) * sampleWidth_ + px * SamplesPerAxis + sx)];
                    const std::uint32_t a = s >> 24;
                    alpha += a;
                    red += a * (s >> 16 & 0xFF);
                    green += a * (s >> 8 & 0xFF);
                    blue += a * (s & 0xFF);
                }
            std::uint32_t pixel = 0;
            // A wholly transparent pixel stays 0, which also avoids dividing by zero.
            if (alpha > 0) {
                const auto mean = [alpha](std::uint32_t sum) { return (sum + alpha / 2) / alpha; };
                // Alpha is averaged over all 64 samples, colour over the alpha sum: 16 opaque red
                // samples among transparent ones give alpha 64 and red still 255.
                pixel = (alpha + count / 2) / count << 24 | mean(red) << 16 | mean(green) << 8 | mean(blue);
            }
            image_.At(left_ + px, top_ + py) = pixel;
        }
}

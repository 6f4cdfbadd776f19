#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The table that bake_pixels writes at build time, one row per committed PNG file.
namespace assets::baked {

struct Pixels {
    std::string_view name;
    int width;
    int height;
    bool alpha; // premultiplied ARGB when set, opaque RGB otherwise, 32 bits a pixel
    const std::uint32_t* data;
};

extern const std::span<const Pixels> table;

} // namespace assets::baked

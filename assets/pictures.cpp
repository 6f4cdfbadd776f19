/*
 * Searches the built-in table row by row and wraps the matching pixels in a QImage.
 */
#include "assets/pictures.h"

#include "baked_pixels.h"

namespace assets {

QImage picture(std::string_view name)
{
    // The const pointer selects QImage's read-only constructor, so changing a returned image first
    // copies the pixels and leaves the table intact.
    for (const baked::Pixels& pixels : baked::table)
        if (pixels.name == name)
            return QImage(reinterpret_cast<const uchar*>(pixels.data), pixels.width, pixels.height,
                          pixels.width * 4,
                          pixels.alpha ? QImage::Format_ARGB32_Premultiplied
                                       : QImage::Format_RGB32);
    return {};
}

} // namespace assets

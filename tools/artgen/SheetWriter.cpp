/*
 * Packs a list of pictures into one texture and describes it in a plist of format 2. packSheet
 * trims each frame to its visible part, has packRects find a page and a place for each, then
 * copies the pixels and writes the entries. Boxes, sizes and places are matched to the frames by
 * index, so all of them must keep the order of the list.
 */
#include "tools/artgen/SheetWriter.hpp"

#include <stb_rect_pack.h>

#include <set>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int maxSide = 4096;

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "literal" + string.
std::string pair(int a, int b) {
    std::string out = "{";
    out += std::to_string(a);
    out += ',';
    out += std::to_string(b);
    out += '}';
    return out;
}

std::string rect(int x, int y, int w, int h) {
    std::string out = "{";
    out += pair(x, y);
    out += ',';
    out += pair(w, h);
    out += '}';
    return out;
}

// The visible box grown so it lies centred on whole pixels: the trim leaves an even margin
// in each direction, so the offset is a whole number.
PixelBox trimBox(const Canvas& canvas) {
    PixelBox box = canvas.visibleBox();
    // A frame with nothing visible still gets a 2x2 box in its middle, so it has a real area on
    // the sheet and an offset of zero. On a canvas 10 wide, x is 4 and the offset 4 + 1 - 5 = 0.
    if (box.width == 0) {
        return {canvas.width() / 2 - 1, canvas.height() / 2 - 1, 2, 2};
    }
    // An odd margin would put the box's centre half a pixel off. On a canvas 10 wide, a box at x 3
    // with width 5 becomes x 2 with width 6, and its offset 2 + 3 - 5 = 0 is exact. A box at x 0
    // grows to the right instead, where the odd margin guarantees a free column.
    if ((canvas.width() - box.width) % 2 != 0) {
        if (box.x > 0) {
            --box.x;
        }
        ++box.width;
    }
    if ((canvas.height() - box.height) % 2 != 0) {
        if (box.y > 0) {
            --box.y;
        }
        ++box.height;
    }
    return box;
}

} // namespace

// Tries pages from small to large and returns the first that holds everything: from 256 these are
// 256x256, 512x256, 512x512, 1024x512 and so on up to maxSide. minSide must be positive, since
// doubling zero never grows.
Packing packRects(const std::vector<Extent>& sizes, int minSide, int spacing) {
    for (int height = minSide; height <= maxSide; height *= 2) {
        for (int width = height; width <= height * 2 && width <= maxSide; width *= 2) {
            // One pixel of border on the page's far edges too.
            stbrp_context context;
            // With at least as many nodes as the target is wide, stb_rect_pack does not have to
            // round widths up to save nodes.
            std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
            stbrp_init_target(&context, width - 1, height - 1, nodes.data(),
                              static_cast<int>(nodes.size()));
            std::vector<stbrp_rect> rects(sizes.size());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                rects[i].id = static_cast<int>(i);
                // The spacing is added to each size and then skipped at the left and top of the
                // place found. With a spacing of 2, pictures stay 2 pixels apart and 2 from the
                // left and top edges.
                rects[i].w = sizes[i].width + spacing;
                rects[i].h = sizes[i].height + spacing;
            }
            if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 1) {
                continue;
            }
            Packing packing{width, height, std::vector<PackedRect>(sizes.size())};
            for (const stbrp_rect& r : rects) {
                // The id carries the input index, so places follow the order of sizes whatever
                // order the packer works in.
                packing.places[static_cast<std::size_t>(r.id)] = {r.x + spacing, r.y + spacing};
            }
            return packing;
        }
    }
    throw std::runtime_error("the pictures do not fit on a " + std::to_string(maxSide) + "x" +
                             std::to_string(maxSide) + " page");
}

SheetFiles packSheet(const PictureList& frames, const std::string& textureFileName) {
    std::set<std::string> names;
    std::vector<PixelBox> boxes;
    std::vector<Extent> sizes;
    // Names become keys of the plist's frames dictionary, so a repeated one is refused before any
    // packing.
    for (const NamedPicture& frame : frames) {
        if (!names.insert(frame.name).second) {
            throw std::runtime_error("sheet " + textureFileName + ": the frame " + frame.name +
                                     " appears twice");
        }
        boxes.push_back(trimBox(frame.canvas));
        sizes.push_back({boxes.back().width, boxes.back().height});
    }
    const Packing packing = packRects(sizes, 256, 2);
    Canvas texture(packing.width, packing.height);
    cairo_t* cr = texture.cr();
    // SOURCE copies colour and alpha as they are instead of blending them with the page.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);

    std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                        "<plist version=\"1.0\">\n"
                        "<dict>\n"
                        "    <key>frames</key>\n"
                        "    <dict>\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const NamedPicture& frame = frames[i];
        const PixelBox& box = boxes[i];
        const PackedRect& place = packing.places[i];
        // Shifts the whole frame so that the box's corner lands on its place; the rectangle then
        // limits the copy to the box. Both shifts are whole numbers, so pixels are copied without
        // resampling.
        cairo_set_source_surface(cr, frame.canvas.surface(), place.x - box.x, place.y - box.y);
        cairo_rectangle(cr, place.x, place.y, box.width, box.height);
        cairo_fill(cr);
        const int w = frame.canvas.width();
        const int h = frame.canvas.height();
        // The offset runs from the frame's centre to the box's centre, with y pointing up, hence
        // the reversed subtraction below. When canvas and box are both odd, the two halves dropped
        // by integer division cancel: canvas 11 with a box at 2 of width 5 gives 2 + 2 - 5 = -1,
        // the same as 4.5 - 5.5.
        const int offsetX = box.x + box.width / 2 - w / 2;
        const int offsetY = h / 2 - (box.y + box.height / 2);
        plist += "        <key>" + frame.name +
                 "</key>\n"
                 "        <dict>\n"
                 "            <key>frame</key>\n"
                 "            <string>" +
                 rect(place.x, place.y, box.width, box.height) +
                 "</string>\n"
                 "            <key>offset</key>\n"
                 "            <string>" +
                 pair(offsetX, offsetY) +
                 "</string>\n"
                 "            <key>rotated</key>\n"
                 "            <false/>\n"
                 "            <key>sourceColorRect</key>\n"
                 "            <string>" +
                 rect(box.x, box.y, box.width, box.height) +
                 "</string>\n"
                 "            <key>sourceSize</key>\n"
                 "            <string>" +
                 pair(w, h) +
                 "</string>\n"
                 "        </dict>\n";
    }
    plist += "    </dict>\n"
             "    <key>metadata</key>\n"
             "    <dict>\n"
             "        <key>format</key>\n"
             "        <integer>2</integer>\n"
             "        <key>realTextureFileName</key>\n"
             "        <string>" +
             textureFileName +
             "</string>\n"
             "        <key>size</key>\n"
             "        <string>" +
             pair(packing.width, packing.height) +
             "</string>\n"
             "        <key>textureFileName</key>\n"
             "        <string>" +
             textureFileName +
             "</string>\n"
             "    </dict>\n"
             "</dict>\n"
             "</plist>\n";
    return {std::move(plist), texture.png()};
}

} // namespace artgen

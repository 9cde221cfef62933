// The whole screen of the X display in DISPLAY as a binary PPM on standard output, read in one request on
// the root window. It never reads another window, so windows that appear, vanish or use other visuals
// while it runs (which make a per-window reader fail with BadMatch) change nothing. Exit 1 with a message
// when the display cannot be read.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A function-pointer deleter has no usable default, so every Reply has to be given &std::free when
// it is made. xcb hands replies over as malloc memory that the caller owns.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Each call comes before the PPM header is printed, so a run that fails here leaves standard
// output empty.
int fail(const char* message)
{
    std::fprintf(stderr, "rootshot: %s\n", message);
    return 1;
}

// How far a mask is shifted and how wide it is, to bring a channel to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Counts on the copy m, so the member keeps the full mask. 0xF800 gives shift 11 and 5 bits.
    // The zero test matters: without it an empty mask would loop forever.
    explicit Channel(std::uint32_t m)
        : mask(m)
    {
        while (m != 0 && (m & 1) == 0) {
            m >>= 1;
            ++shift;
        }
        while (m & 1) {
            m >>= 1;
            ++bits;
        }
    }
    std::uint8_t of(std::uint32_t pixel) const
    {
        // An empty mask would otherwise divide by (1 << 0) - 1, which is zero.
        if (bits == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        // Wide channels lose their low bits, narrow ones are stretched so that full intensity
        // reaches 255: with 5 bits, 31 becomes 255 and 16 becomes 131.
        return static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1u << bits) - 1));
    }
};

} // namespace

int main()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection))
        return fail("cannot connect to the display");
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;

    const xcb_visualtype_t* visual = nullptr;
    // The root window names its visual by id alone; the colour masks are in the visual lists,
    // grouped by depth. The break leaves just the inner loop, so the outer one tests visual too.
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem && !visual;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual) {
                visual = visuals.data;
                break;
            }
        }
    }
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return fail("the screen is not a true-colour screen");
    int bitsPerPixel = 0;
    // Storage size can exceed the depth: a 24-bit pixel often occupies 32 bits. Without a matching
    // format the 0 stays and is refused below.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth)
            bitsPerPixel = formats.data->bits_per_pixel;
    }
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return fail("unexpected pixel size");

    const std::uint16_t width = screen->width_in_pixels;
    const std::uint16_t height = screen->height_in_pixels;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(connection,
                                           xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                               0, 0, width, height, ~std::uint32_t(0)),
                                           &error),
        &std::free);
    // The error is malloc memory too; freeing null is harmless.
    std::free(error);
    if (!image)
        return fail("cannot read the screen");

    const std::uint8_t* data = xcb_get_image_data(image.get());
    const int bytesPerPixel = bitsPerPixel / 8;
    const int pad = setup->bitmap_format_scanline_pad;
    // Rows are padded to a multiple of pad bits. With 1366 pixels of 24 bits and a pad of 32, 4098
    // bytes become 4100.
    const std::size_t stride = ((std::size_t(width) * bitsPerPixel + pad - 1) / pad) * pad / 8;
    // Keeps the reads in the loops below inside the reply.
    if (std::size_t(xcb_get_image_data_length(image.get())) < stride * height)
        return fail("short image");
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    const Channel red(visual->red_mask);
    const Channel green(visual->green_mask);
    const Channel blue(visual->blue_mask);

    std::printf("P6\n%u %u\n255\n", unsigned(width), unsigned(height));
    std::string row(std::size_t(width) * 3, '\0');
    for (std::uint16_t y = 0; y < height; ++y) {
        const std::uint8_t* line = data + stride * y;
        for (std::uint16_t x = 0; x < width; ++x) {
            const std::uint8_t* at = line + std::size_t(x) * bytesPerPixel;
            std::uint32_t pixel = 0;
            // Takes the least significant byte first, from whichever end the server puts it, so
            // the byte order of this machine does not matter.
            for (int b = 0; b < bytesPerPixel; ++b)
                pixel |= std::uint32_t(at[lsbFirst ? b : bytesPerPixel - 1 - b]) << (8 * b);
            row[std::size_t(x) * 3] = char(red.of(pixel));
            row[std::size_t(x) * 3 + 1] = char(green.of(pixel));
            row[std::size_t(x) * 3 + 2] = char(blue.of(pixel));
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    xcb_disconnect(connection);
    // Output may still be buffered; flushing here lets a failed last write reach the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

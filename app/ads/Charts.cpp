/*
 * Turns numbers into finished PNG charts. Each public chart function makes its own Canvas, finds
 * the largest value it must show, and passes it to axes(), which picks round ticks and returns the
 * top of the scale. That top must then go to the bar() calls, so that bars and grid lines share
 * one scale. Labels and legend are drawn next, and png() hands the pixels to encodePng(). Drawing
 * goes through one cairo context, whose colour, font and line width stay as the last call left
 * them, so the helpers set what they need before they draw.
 */
#include "app/ads/Charts.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

namespace adstool {

namespace {

// Colour components run from 0 to 1, as cairo expects them.
struct Rgb {
    double r, g, b;
};
// Indexed modulo its size by both the bars and the legend, so series k has the same colour in
// both; a seventh series starts again at the first colour.
constexpr Rgb kPalette[] = {{0.22, 0.45, 0.70}, {0.90, 0.55, 0.15}, {0.30, 0.65, 0.35},
                            {0.75, 0.25, 0.30}, {0.55, 0.40, 0.70}, {0.45, 0.45, 0.45}};

// Margins in pixels around the plot. The bottom one holds the category labels and, below them, the
// legend or the unit.
constexpr double kLeft = 70, kRight = 20, kTop = 50, kBottom = 70;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Write callback for libpng; the io pointer is the vector given to png_set_write_fn. A C++
// exception must not travel through libpng's C frames, so a failed insert becomes a png_error,
// which jumps back to the setjmp in encodePng().
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

// A chart's pixels as an RGB PNG. At the fastest compression level a chart is a few kilobytes larger
// than at the default, and is written in a fraction of the time.
std::vector<std::uint8_t> encodePng(cairo_surface_t* surface) {
    // Made before setjmp, so the throw after a jump still destroys it in the ordinary way.
    std::vector<std::uint8_t> out;
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Bytes from one row to the next. Cairo may pad rows, so the row address is computed from this
    // and not from the width.
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null png leaves info null too, so this one test covers both allocations; pixels is null
    // when cairo could not provide the surface.
    if (!info || !pixels) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot encode a chart");
    }
    // Nothing with a destructor is made below: libpng leaves by longjmp on an error.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode a chart");
    }
    png_set_write_fn(png, &out, &appendBytes, nullptr);
    png_set_compression_level(png, 1);
    // Lets libpng choose per row between these two cheap filters only, in keeping with the fast
    // compression level.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // Cairo's RGB24 pixel is a native-endian 32-bit xRGB word.
    if constexpr (std::endian::native == std::endian::little) {
        // In memory the pixel is B, G, R, x here: the colour order is swapped and the fourth byte
        // dropped, giving the three bytes per pixel that the header declares.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        // In big-endian memory the pixel is x, R, G, B: the order is already right and only the
        // leading byte is dropped.
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::ptrdiff_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A round step for an axis up to `max` with about five ticks.
double tickStep(double max) {
    // The logarithm below needs a positive number; an empty or all-zero chart gets a step of 1.
    if (max <= 0) return 1;
    const double raw = max / 5;
    // The power of ten at or below the raw step. For max = 37, raw is 7.4 and mag is 1; 1, 2 and 5
    // are too small, so the step is 10 and axes() ends the scale at 40.
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    // Reached only if rounding in the logarithm puts raw just above 10 * mag.
    return 10 * mag;
}

// Whole numbers print without decimals, others with two significant digits, which also hides the
// rounding error of summed tick values: 0.30000000000000004 prints as 0.3.
std::string number(double v) {
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e12)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

// Cairo's text goes through fontconfig, which keeps its font cache for the whole process; handing it
// back at exit keeps leak checkers to what is ours.
void releaseFontCaches() {
    // Cairo goes first, because its cached fonts still hold fontconfig objects that FcFini()
    // expects to be released.
    cairo_debug_reset_static_data();
    FcFini();
}

// One chart's drawing surface, in pixels with y growing downwards. It starts out white, is drawn
// on through the helpers, and is read once at the end by png().
class Canvas {
public:
    Canvas()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Charts::kWidth, Charts::kHeight), &cairo_surface_destroy),
          cr_(cairo_create(surface_.get()), &cairo_destroy) {
        // A static local, so the exit handler is registered once however many canvases are made.
        static const bool registered = std::atexit(releaseFontCaches) == 0;
        (void)registered;
        cairo_set_source_rgb(cr(), 1, 1, 1);
        cairo_paint(cr());
        cairo_select_font_face(cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_t* cr() { return cr_.get(); }

    // `y` is the baseline, and `align` is the share of the text's width that lies left of `x`: 0
    // starts there, 0.5 centres, 1 ends there. Leaves the context's colour near black.
    void text(const std::string& s, double x, double y, double size, double align = 0, bool bold = false) {
        cairo_select_font_face(cr(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr(), size);
        cairo_text_extents_t e;
        cairo_text_extents(cr(), s.c_str(), &e);
        cairo_set_source_rgb(cr(), 0.1, 0.1, 0.1);
        cairo_move_to(cr(), x - align * e.x_advance, y);
        cairo_show_text(cr(), s.c_str());
    }

    // Axes with a value scale up to `max`; returns the scale's top value.
    double axes(const std::string& title, double max) {
        text(title, Charts::kWidth / 2.0, 28, 16, 0.5, true);
        const double step = tickStep(max);
        // At least one step, so top is above zero even when max is 0; bar() and the tick positions
        // divide by it.
        const double top = std::max(step, std::ceil(max / step) * step);
        const double h = plotHeight();
        cairo_set_line_width(cr(), 1);
        // The extra half step keeps the top line when adding up v overshoots top by a rounding
        // error.
        for (double v = 0; v <= top + step / 2; v += step) {
            const double y = kTop + h - h * v / top;
            cairo_set_source_rgb(cr(), 0.88, 0.88, 0.88);
            cairo_move_to(cr(), kLeft, y);
            cairo_line_to(cr(), Charts::kWidth - kRight, y);
            cairo_stroke(cr());
            text(number(v), kLeft - 8, y + 4, 11, 1);
        }
        cairo_set_source_rgb(cr(), 0.2, 0.2, 0.2);
        cairo_move_to(cr(), kLeft, kTop);
        cairo_line_to(cr(), kLeft, kTop + h);
        cairo_line_to(cr(), Charts::kWidth - kRight, kTop + h);
        cairo_stroke(cr());
        return top;
    }

    // Stands on the axis with its left edge at `x`; `top` must be what axes() returned. With top
    // 40 and a plot 260 pixels high, a value of 20 gives a bar of 130 pixels.
    void bar(double x, double w, double value, double top, Rgb c) {
        const double h = plotHeight() * value / top;
        cairo_set_source_rgb(cr(), c.r, c.g, c.b);
        cairo_rectangle(cr(), x, kTop + plotHeight() - h, w, h);
        cairo_fill(cr());
    }

    // Legend under the axis: a key of each series' colour and its name.
    void legend(const std::vector<std::string>& names) {
        double x = kLeft;
        for (std::size_t k = 0; k < names.size(); ++k) {
            const Rgb col = kPalette[k % std::size(kPalette)];
            cairo_set_source_rgb(cr(), col.r, col.g, col.b);
            cairo_rectangle(cr(), x, Charts::kHeight - 30, 12, 12);
            cairo_fill(cr());
            text(names[k], x + 16, Charts::kHeight - 20, 12);
            // The width of a name is estimated at 8 pixels per byte, not measured: a name of 5
            // advances 24 + 40 + 20 = 84 pixels.
            x += 24 + 8.0 * static_cast<double>(names[k].size()) + 20;
        }
    }

    static double plotWidth() { return Charts::kWidth - kLeft - kRight; }
    static double plotHeight() { return Charts::kHeight - kTop - kBottom; }

    std::vector<std::uint8_t> png() {
        // Cairo may still hold back drawing; it must be flushed before the pixels are read
        // directly.
        cairo_surface_flush(surface_.get());
        return encodePng(surface_.get());
    }

private:
    // Declared before cr_ because the context is created from it, and so destroyed after it.
    Surface surface_;
    Context cr_;
};

}  // namespace

std::vector<std::uint8_t> Charts::groupedBars(const std::string& title, const std::vector<std::string>& categories,
                                              const std::vector<BarSeries>& series) {
    Canvas c;
    double max = 0;
    for (const auto& s : series)
        for (double v : s.values) max = std::max(max, v);
    const double top = c.axes(title, max);
    // At least 1, so that an empty category list does not divide by zero; the series count is
    // guarded likewise below.
    const std::size_t n = std::max<std::size_t>(1, categories.size());
    const double group = Canvas::plotWidth() / static_cast<double>(n);
    // The bars fill 80 % of a group, with 10 % left free on either side. Three categories and two
    // series give groups of 270 pixels and bars of 108.
    const double barWidth = group * 0.8 / static_cast<double>(std::max<std::size_t>(1, series.size()));
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const double x0 = kLeft + group * static_cast<double>(i) + group * 0.1;
        for (std::size_t k = 0; k < series.size(); ++k) {
            // A series shorter than the category list counts as 0 for the rest.
            const double v = i < series[k].values.size() ? series[k].values[i] : 0;
            c.bar(x0 + barWidth * static_cast<double>(k), barWidth - 1, v, top, kPalette[k % std::size(kPalette)]);
        }
        c.text(categories[i], x0 + group * 0.4, kTop + Canvas::plotHeight() + 18, 12, 0.5);
    }
    // Kept in series order, since legend() picks colours by position.
    std::vector<std::string> names;
    for (const auto& s : series) names.push_back(s.name);
    c.legend(names);
    return c.png();
}

// The four vectors are indexed by category without a check, so each needs at least as many entries
// as `categories`.
std::vector<std::uint8_t> Charts::pairedBars(const std::string& title, const std::vector<std::string>& categories,
                                             const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& low,
                                             const std::vector<double>& high) {
    Canvas c;
    double max = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        max = std::max({max, a[i], b[i]});
        // Makes room for the whisker's upper end. An infinite bound is left out, as it would make
        // the scale infinite.
        if (std::isfinite(high[i])) max = std::max(max, a[i] + high[i]);
    }
    const double top = c.axes(title, max);
    const std::size_t n = std::max<std::size_t>(1, categories.size());
    const double group = Canvas::plotWidth() / static_cast<double>(n);
    const double barWidth = group * 0.8 / 2;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const double x0 = kLeft + group * static_cast<double>(i) + group * 0.1;
        c.bar(x0, barWidth - 1, a[i], top, kPalette[0]);
        c.bar(x0 + barWidth, barWidth - 1, b[i], top, kPalette[1]);
        // Without two finite bounds there is no interval to show, and the bars stand alone.
        if (std::isfinite(low[i]) && std::isfinite(high[i])) {
            // Clamped to the plot: with A at 2 and low at -3 the lower end would be -1, and is
            // drawn on the axis instead.
            auto y = [&](double v) { return kTop + Canvas::plotHeight() - Canvas::plotHeight() * std::clamp(v, 0.0, top) / top; };
            // The middle of the second bar, B's, although the whisker's ends are measured from A.
            const double x = x0 + barWidth * 1.5;
            cairo_set_source_rgb(c.cr(), 0.1, 0.1, 0.1);
            cairo_set_line_width(c.cr(), 1.5);
            cairo_move_to(c.cr(), x, y(a[i] + low[i]));
            cairo_line_to(c.cr(), x, y(a[i] + high[i]));
            for (double v : {a[i] + low[i], a[i] + high[i]}) {
                cairo_move_to(c.cr(), x - 4, y(v));
                cairo_line_to(c.cr(), x + 4, y(v));
            }
            cairo_stroke(c.cr());
        }
        c.text(categories[i], x0 + group * 0.4, kTop + Canvas::plotHeight() + 18, 12, 0.5);
    }
    c.legend({"A", "B (whisker: its 95 % interval given A)"});
    return c.png();
}

std::vector<std::uint8_t> Charts::histogram(const std::string& title, const std::string& unit, const std::vector<long>& bins,
                                            double binWidth) {
    Canvas c;
    // Up to the last bin that holds anything, so a launch that shows its first ad early is not squeezed.
    std::size_t used = 0;
    long max = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        if (bins[i] > 0) used = i + 1;
        max = std::max(max, bins[i]);
    }
    // Shows at least five bins, then no more than exist. The order matters: with three bins the
    // first line gives 5 and the second brings it back to 3, keeping the loop within the vector.
    used = std::max<std::size_t>(used, 5);
    used = std::min(used, bins.size());
    const double top = c.axes(title, static_cast<double>(max));
    const double w = Canvas::plotWidth() / static_cast<double>(used);
    // Thins the labels to what fits: 40 bins give 40 / 15 = 2, so every second bin is labelled.
    const std::size_t labelEvery = std::max<std::size_t>(1, used / 15);
    for (std::size_t i = 0; i < used; ++i) {
        const double x = kLeft + w * static_cast<double>(i);
        c.bar(x + 1, w - 2, static_cast<double>(bins[i]), top, kPalette[0]);
        if (i % labelEvery == 0) {
            // True for the last bin of the whole vector, not the last one shown. With 20 bins of
            // width 0.5 its label would be ">9.5", its lower edge.
            const bool overflow = i + 1 == bins.size();
            c.text(overflow ? ">" + number(binWidth * static_cast<double>(i)) : number(binWidth * static_cast<double>(i)), x,
                   kTop + Canvas::plotHeight() + 18, 11, 0);
        }
    }
    c.text(unit, kLeft + Canvas::plotWidth() / 2, kHeight - 20, 12, 0.5);
    return c.png();
}

}  // namespace adstool

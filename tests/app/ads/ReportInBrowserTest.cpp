// The study report as a person sees it: headless Chromium's screenshot of report.html shows the
// page's heading dark on light and its three charts, each drawn pixel for pixel where the page puts
// it, with bars in the charts' colours. A chart whose data: URL the browser cannot read shows as a
// broken-image icon and its alt text, which these checks fail on.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include "app/ads/AdsTool.h"
#include "platform/crypto/Base64.h"
#include "platform/files/Files.h"
#include "platform/image/Texture.h"
#include "tests/support/HeadlessBrowser.h"

namespace {

namespace fs = std::filesystem;
using qel::Texture;

// The charts' series colours, as Charts draws them (cairo rounds each channel to 8 bits).
struct Colour {
    double r, g, b;
};
constexpr Colour kPalette[] = {{0.22, 0.45, 0.70}, {0.90, 0.55, 0.15}, {0.30, 0.65, 0.35}, {0.75, 0.25, 0.30}};

bool near(Texture::Pixel p, Colour c, int tolerance) {
    auto close = [tolerance](std::uint8_t v, double want) { return std::abs(int(v) - int(want * 255 + 0.5)) <= tolerance; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

struct Box {
    int left, top, right, bottom;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

struct Bar {
    Box box;
    int colour;  // index into kPalette
};

// Solid rectangles of a palette colour taller than a legend key (12 px): the bars of the charts.
std::vector<Bar> bars(const Texture& image) {
    const int w = image.width(), h = image.height();
    std::vector<Bar> out;
    for (int colour = 0; colour < int(std::size(kPalette)); ++colour) {
        std::vector<std::uint8_t> mask(std::size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask[std::size_t(y) * w + x] = near(image.getPixel(x, y), kPalette[colour], 3);
        std::vector<int> stack;
        for (int start = 0; start < w * h; ++start) {
            if (mask[start] != 1) continue;
            Box b{start % w, start / w, start % w, start / w};
            long count = 0;
            mask[start] = 2;
            stack.push_back(start);
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int x = at % w, y = at / w;
                ++count;
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
                for (int next : {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1, y + 1 < h ? at + w : -1})
                    if (next >= 0 && mask[next] == 1) {
                        mask[next] = 2;
                        stack.push_back(next);
                    }
            }
            if (b.width() >= 4 && b.height() > 14 && count >= 0.95 * b.width() * b.height()) out.push_back({b, colour});
        }
    }
    std::sort(out.begin(), out.end(), [](const Bar& a, const Bar& b) {
        return std::tie(a.box.bottom, a.box.left) < std::tie(b.box.bottom, b.box.left);
    });
    return out;
}

// Bars that stand on one base line belong to one chart; in page order.
std::vector<std::vector<Bar>> charts(const std::vector<Bar>& all) {
    std::vector<std::vector<Bar>> out;
    for (const Bar& b : all) {
        if (out.empty() || b.box.bottom > out.back().front().box.bottom + 1) out.emplace_back();
        out.back().push_back(b);
    }
    return out;
}

std::set<int> colours(const std::vector<Bar>& chart) {
    std::set<int> out;
    for (const Bar& b : chart) out.insert(b.colour);
    return out;
}

// The PNG of each <img> of the page, decoded.
std::vector<Texture> embeddedImages(const std::string& html) {
    const std::string prefix = "src=\"data:image/png;base64,";
    std::vector<Texture> out;
    for (std::size_t at = 0; (at = html.find(prefix, at)) != std::string::npos;) {
        at += prefix.size();
        const std::size_t end = html.find('"', at);
        Texture t;
        if (auto bytes = qel::Base64::decode(std::string_view(html).substr(at, end - at))) t.loadImage(*bytes);
        out.push_back(std::move(t));
        at = end;
    }
    return out;
}

// The share of the chart's pixels that the screenshot shows unchanged at (x, y).
double sameShare(const Texture& shot, const Texture& chart, int x, int y) {
    if (x < 0 || y < 0 || x + chart.width() > shot.width() || y + chart.height() > shot.height()) return 0;
    long same = 0;
    for (int cy = 0; cy < chart.height(); ++cy)
        for (int cx = 0; cx < chart.width(); ++cx) {
            const Texture::Pixel a = shot.getPixel(x + cx, y + cy), b = chart.getPixel(cx, cy);
            same += std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
        }
    return double(same) / (double(chart.width()) * chart.height());
}

bool dark(Texture::Pixel p) { return p.r < 90 && p.g < 90 && p.b < 90; }
bool light(Texture::Pixel p) { return p.r > 220 && p.g > 220 && p.b > 220; }

class ReportInBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "qel-report-browser-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty() && !::testing::Test::HasFailure()) fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(ReportInBrowser, ShowsTheHeadingAndTheThreeChartsWhereThePagePutsThem) {
    const std::string browser = qeltest::HeadlessBrowser::find();
    if (browser.empty()) GTEST_SKIP() << "no browser: chromium is not on PATH and QEL_CHROMIUM is not set (scripts/deps.sh installs it)";

    // A short study with partial fills: two placements, seven networks, a first ad in every run.
    const std::string scenario = std::string(QEL_SOURCE_DIR) + "/assets/scenarios/ads_fill_study.json";
    const std::string out = (dir_ / "study").string();
    ASSERT_EQ(adstool::runAdsTool({"simulate", "--scenario", scenario, "--runs", "6", "--seconds", "60", "--out", out}), 0);
    const std::string page = out + "/report.html";

    const std::string png = (dir_ / "report.png").string();
    std::string error;
    ASSERT_TRUE(qeltest::HeadlessBrowser(browser).screenshot(page, png, 1000, 4000, &error)) << error;
    Texture shot;
    ASSERT_TRUE(shot.loadImage(qel::Files::readBytes(png).value(), &error)) << png << ": " << error;
    ASSERT_EQ(shot.width(), 1000);
    ASSERT_EQ(shot.height(), 4000);

    long notWhite = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) notWhite += !light(shot.getPixel(x, y));
    ASSERT_GT(notWhite, 20000) << "the page is blank: " << png;

    // Placements: requests, served by a network (and in-house, not served where there are); networks:
    // load calls, answers, fills and ads on screen; the histogram in one colour.
    const auto shown = charts(bars(shot));
    ASSERT_EQ(shown.size(), 3u) << "bars on " << shown.size() << " base lines where the page has three charts: " << png;
    auto includes = [](const std::set<int>& all, std::set<int> some) { return std::includes(all.begin(), all.end(), some.begin(), some.end()); };
    EXPECT_TRUE(includes(colours(shown[0]), {0, 1}));
    EXPECT_EQ(colours(shown[1]), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(colours(shown[2]), (std::set<int>{0}));

    // Each chart appears whole and unscaled, at the place its bars put it, the three in one column.
    const auto images = embeddedImages(qel::Files::readText(page).value());
    ASSERT_EQ(images.size(), 3u);
    std::vector<Box> placed;
    for (std::size_t k = 0; k < images.size(); ++k) {
        ASSERT_FALSE(images[k].empty()) << "chart " << k << " of the page does not decode";
        const auto own = bars(images[k]);
        ASSERT_FALSE(own.empty()) << "chart " << k;
        const int x = shown[k].front().box.left - own.front().box.left;
        const int y = shown[k].front().box.top - own.front().box.top;
        EXPECT_GT(sameShare(shot, images[k], x, y), 0.999) << "chart " << k << " at " << x << "," << y;
        placed.push_back({x, y, x + images[k].width() - 1, y + images[k].height() - 1});
        if (k > 0) {
            EXPECT_EQ(x, placed[0].left) << "chart " << k;
            EXPECT_GT(y, placed[k - 1].bottom) << "chart " << k;
        }
    }

    // The page's heading, the first text from the top: dark letters on a light ground.
    int top = -1, bottom = -1, left = shot.width(), right = -1;
    for (int y = 0; y < placed[0].top && (top < 0 || bottom == y - 1); ++y) {
        bool any = false;
        for (int x = 0; x < shot.width(); ++x)
            if (dark(shot.getPixel(x, y))) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (any) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0) << "no dark text above the first chart: " << png;
    EXPECT_GE(bottom - top + 1, 18) << "the heading is not set large";
    EXPECT_GE(right - left + 1, 80) << "the heading is too short for its text";
    long darkCount = 0, lightCount = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            darkCount += dark(shot.getPixel(x, y));
            lightCount += light(shot.getPixel(x, y));
        }
    const double area = double(bottom - top + 1) * (right - left + 1);
    EXPECT_GT(darkCount / area, 0.1);
    EXPECT_GT(lightCount / area, 0.5);
}

}  // namespace

// A browser that hangs, fails or writes nothing fails the test with a reason instead of hanging it.
TEST_F(ReportInBrowser, ABrowserThatHangsFailsOrWritesNothingIsSaid) {
    struct Case {
        const char* script;
        const char* said;
    } cases[] = {
        {"exec sleep 600", "did not finish within 1 s"},
        {"echo 'cannot open display' >&2; exit 3", "exited with status 3; its output:\n  cannot open display"},
        {"kill -TERM $$", "was ended by signal 15"},
        {"exit 0", "exited with 0 but wrote no screenshot"},
    };
    ASSERT_TRUE(qel::Files::writeText((dir_ / "page.html").string(), "<h1>x</h1>"));
    int n = 0;
    for (const Case& c : cases) {
        const fs::path program = dir_ / ("browser-" + std::to_string(n++));
        ASSERT_TRUE(qel::Files::writeText(program.string(), std::string("#!/bin/sh\n") + c.script + "\n"));
        fs::permissions(program, fs::perms::owner_all);
        std::string error;
        EXPECT_FALSE(qeltest::HeadlessBrowser(program.string(), std::chrono::seconds(1))
                         .screenshot((dir_ / "page.html").string(), (dir_ / "shot.png").string(), 100, 100, &error))
            << c.script;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.script << ": " << error;
    }
}

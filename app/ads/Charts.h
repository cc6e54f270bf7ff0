#pragma once
// The report's charts, drawn with cairo into PNG images: grouped bars (one group per category, one
// bar per series) and a histogram. Each returns the PNG file's bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace adstool {

struct BarSeries {
    std::string name;
    std::vector<double> values;  // one per category
};

class Charts {
public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 380;

    static std::vector<std::uint8_t> groupedBars(const std::string& title, const std::vector<std::string>& categories,
                                                 const std::vector<BarSeries>& series);
    // A and B per category side by side; on B's bar a whisker from A + low to A + high, the interval of
    // B given A (the paired interval of the difference).
    static std::vector<std::uint8_t> pairedBars(const std::string& title, const std::vector<std::string>& categories,
                                                const std::vector<double>& a, const std::vector<double>& b,
                                                const std::vector<double>& low, const std::vector<double>& high);
    // Bins of `binWidth` from 0; the last bin holds everything later.
    static std::vector<std::uint8_t> histogram(const std::string& title, const std::string& unit,
                                               const std::vector<long>& bins, double binWidth);
};

}  // namespace adstool

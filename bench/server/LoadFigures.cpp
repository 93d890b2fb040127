#include "bench/server/LoadFigures.h"
#include "bench/server/LoadSettings.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace Quillmere::Load {

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    const std::size_t above = std::min(values.size() - 1, below + 1);
    const double weight = rank - static_cast<double>(below);
    return values[below] + (values[above] - values[below]) * weight;
}

bool FewAbove(std::size_t count, double fraction) {
    return static_cast<double>(count) * (1.0 - fraction) < 10.0;
}

double Max(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

long ResidentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

asio::ip::address PlayerSource(const Settings& settings, int index, int count) {
    const int sources = settings.Sources > 0 ? settings.Sources : (count + PlayersPerAddress - 1) / PlayersPerAddress;
    if (sources <= 1)
        return asio::ip::address_v4::loopback();
    return asio::ip::make_address_v4("127.0.1." + std::to_string(1 + index % std::min(sources, 250)));
}

asio::ip::address AttackerSource(const Settings& settings) {
    asio::error_code error;
    const asio::ip::address address = asio::ip::make_address(settings.AttackerAddress, error);
    return error ? asio::ip::address(asio::ip::make_address_v4("127.0.0.2")) : address;
}

} // namespace Quillmere::Load

/*
 * Builds each picture in memory as a file name and its bytes: the SVG ones by filling a text
 * template, the coin by painting an RGBA buffer and encoding it as PNG. The pictures depend on
 * nothing but their ids, so repeated calls give the same bytes. On the PNG side EncodePng makes
 * the zlib stream, PutChunk frames each part of the file, and PutBigEndian and Crc32 supply the
 * numbers in the form PNG wants.
 */
#include "server/PictureMaker.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/format.h>

namespace Quillmere::Server {
namespace {

constexpr std::array<const char*, 8> BoosterColours = {"#3b82f6", "#ef4444", "#f59e0b", "#a855f7",
                                                       "#10b981", "#f97316", "#64748b", "#0ea5e9"};
constexpr std::array<const char*, 8> BoosterLetters = {"L", "N", "A", "E", "S", "N+", "B+", "M"};

// Ids count from 1, so id 1 takes entry 0 and id 8 entry 7. The modulo keeps other ids inside the
// arrays: 9 wraps round to entry 0.
std::string BoosterSvg(int id) {
    return fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="160" viewBox="0 0 128 160">)svg"
        R"svg(<rect x="4" y="4" width="120" height="152" rx="14" fill="{0}" stroke="#1e293b" stroke-width="6"/>)svg"
        R"svg(<circle cx="64" cy="70" r="34" fill="#ffffff" opacity="0.85"/>)svg"
        R"svg(<text x="64" y="84" font-family="sans-serif" font-size="36" font-weight="bold" text-anchor="middle")svg"
        R"svg( fill="#1e293b">{1}</text>)svg"
        R"svg(<text x="64" y="140" font-family="sans-serif" font-size="22" text-anchor="middle" fill="#ffffff">#{2}</text>)svg"
        R"svg(</svg>)svg",
        BoosterColours[static_cast<std::size_t>(id - 1) % BoosterColours.size()],
        BoosterLetters[static_cast<std::size_t>(id - 1) % BoosterLetters.size()], id);
}

std::string AvatarSvg(int id) {
    // Steps of 47 degrees keep neighbouring ids well apart in hue: id 7 gives 329, and id 8 gives
    // 376, which wraps to 16.
    const int hue = (id * 47) % 360;
    return fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)svg"
        R"svg(<circle cx="64" cy="64" r="60" fill="hsl({0},70%,55%)"/>)svg"
        R"svg(<circle cx="64" cy="52" r="24" fill="#fde68a"/>)svg"
        R"svg(<path d="M24 112 Q64 70 104 112" fill="#fde68a"/>)svg"
        R"svg(<circle cx="55" cy="48" r="4" fill="#1e293b"/><circle cx="73" cy="48" r="4" fill="#1e293b"/>)svg"
        R"svg(<text x="64" y="124" font-family="sans-serif" font-size="14" text-anchor="middle" fill="#ffffff">{1}</text>)svg"
        R"svg(</svg>)svg",
        hue, id);
}

std::string BundleSvg(int type) {
    return fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)svg"
        R"svg(<rect x="14" y="40" width="100" height="76" rx="10" fill="#b45309"/>)svg"
        R"svg(<rect x="8" y="26" width="112" height="24" rx="8" fill="#d97706"/>)svg"
        R"svg(<rect x="56" y="26" width="16" height="90" fill="#fcd34d"/>)svg"
        R"svg(<text x="64" y="100" font-family="sans-serif" font-size="28" font-weight="bold" text-anchor="middle")svg"
        R"svg( fill="#ffffff">?{0}</text></svg>)svg",
        type);
}

std::string CoinPng() {
    constexpr int size = 32;
    std::vector<unsigned char> rgba(size * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Doubled coordinates put the centre between the two middle pixels without fractions:
            // x = 0 gives -31, 15 gives -1, 16 gives 1 and 31 gives 31.
            const int dx = 2 * x + 1 - size;
            const int dy = 2 * y + 1 - size;
            const int distance = dx * dx + dy * dy;
            unsigned char* pixel = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
            // The radii are doubled as well. A squared distance up to 30 * 30 = 900 lies in the
            // coin and one above 24 * 24 = 576 in its rim, about three pixels wide. Pixels outside
            // keep the buffer's zeros and so stay transparent.
            if (distance <= (size - 2) * (size - 2)) {
                const bool rim = distance > (size - 8) * (size - 8);
                pixel[0] = rim ? 0xd9 : 0xfb;
                pixel[1] = rim ? 0x77 : 0xbf;
                pixel[2] = rim ? 0x06 : 0x24;
                pixel[3] = 0xff;
            }
        }
    return PictureMaker::EncodePng(size, size, rgba);
}

// The CRC-32 that PNG uses, over the bytes from the given offset to the end: lowest bit first,
// starting from all ones and inverted at the end. 0u - (crc & 1u) is either all ones or zero, so
// the polynomial is mixed in only when the bit shifted out is 1.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The length field counts the data alone while the CRC covers type and data, so the start is
    // noted after the length is written and before the type.
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out, Crc32(out, start));
}

} // namespace

// rgba must hold width * height * 4 bytes, because rows are read from it by offset alone.
std::string PictureMaker::EncodePng(int width, int height, const std::vector<unsigned char>& rgba) {
    // Scanlines with filter byte 0, wrapped in zlib "stored" blocks: no compression library is needed.
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(&rgba[static_cast<std::size_t>(y * width * 4)]),
                   static_cast<std::size_t>(width * 4));
    }
    // The zlib header: deflate with a 32 KB window, and a second byte that makes the pair, read as
    // 0x7801, a multiple of 31 as the format demands.
    std::string zlib = {'\x78', '\x01'};
    // A stored block has a 16-bit length, hence at most 65535 bytes each. The coin's 32 rows of 1
    // + 128 bytes make 4128, a single block. The test for offset 0 gives even empty data its one
    // final block.
    for (std::size_t offset = 0; offset < raw.size() || offset == 0;) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? '\x01' : '\x00');
        zlib.push_back(static_cast<char>(length & 0xff));
        zlib.push_back(static_cast<char>(length >> 8));
        // Deflate repeats the length with its bits inverted, low byte first: 4128 is 0x1020,
        // written as 20 10 and then DF EF.
        zlib.push_back(static_cast<char>(~length & 0xff));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xff));
        zlib.append(raw, offset, length);
        offset += length;
        if (last)
            break;
    }
    // Adler-32 of the unpacked bytes, which ends a zlib stream. Both sums stay below 65521, so
    // each fits its 16-bit half of the result.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(zlib, (b << 16) | a);

    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // The brace list keeps the three zero bytes, where a plain string literal would end at the
    // first.
    header += std::string{'\x08', '\x06', '\x00', '\x00', '\x00'}; // 8-bit RGBA, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

std::vector<GeneratedPicture> PictureMaker::All() {
    std::vector<GeneratedPicture> pictures;
    for (int id = 1; id <= 8; ++id)
        pictures.push_back({fmt::format("booster_{}.svg", id), BoosterSvg(id)});
    for (int id = 0; id < 12; ++id)
        pictures.push_back({fmt::format("avatar_{}.svg", id), AvatarSvg(id)});
    for (int type = 0; type < 8; ++type)
        pictures.push_back({fmt::format("bundle_{}.svg", type), BundleSvg(type)});
    pictures.push_back({"coin.png", CoinPng()});
    return pictures;
}

} // namespace Quillmere::Server

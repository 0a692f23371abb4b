/*
 * Finds the rate, channels and length of an Ogg Vorbis file without decoding it. Inspect reads one
 * largest-page block from each end of the file: ReadIdentification takes the format from the first
 * page, and LastPage finds the closing page, whose position field gives the length in frames.
 * PageAt vouches for both pages by size and checksum before their fields are used. The first
 * failure puts its reason in `error` and ends the inspection.
 */
#include "engine/audio/OggVorbisFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/LittleEndian.h"

namespace engine {
namespace {

// The fixed part of a page header. The code below uses the version at byte 4, flags at 5, the
// granule position at 6, the stream's serial number at 14, the checksum at 22 and the segment
// count at 26; one length byte per segment follows.
constexpr size_t kPageHeader = 27;
// A page holds at most 255 segments of at most 255 bytes.
constexpr size_t kMaxPage = kPageHeader + 255 + 255 * 255;
constexpr unsigned char kBeginsStream = 0x02;
constexpr unsigned char kEndsStream = 0x04;
constexpr size_t kIdentificationSize = 30;

using little_endian::U32;
using little_endian::U64;

// Ogg's page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting from 0, computed
// with the page's own checksum field taken as zero.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        // Each entry is what a top byte of i leaves after eight shifts, which lets PageCrc take a
        // whole byte per step.
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}();

uint32_t PageCrc(std::span<const unsigned char> page) {
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// One page at the start of `bytes`: its length, when a whole page with a matching checksum is there.
std::optional<size_t> PageAt(std::span<const unsigned char> bytes) {
    if (bytes.size() < kPageHeader || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes[4] != 0) {
        return std::nullopt;
    }
    const size_t segments = bytes[26];
    // Sizes are checked in stages: the segment table must be present before its lengths are added
    // up, and the whole page before its checksum is computed. A page with one 30-byte segment is
    // 27 + 1 + 30 = 58 bytes long.
    if (bytes.size() < kPageHeader + segments) return std::nullopt;
    size_t length = kPageHeader + segments;
    for (size_t i = 0; i < segments; ++i) length += bytes[kPageHeader + i];
    if (bytes.size() < length || PageCrc(bytes.first(length)) != U32(bytes.data() + 22)) return std::nullopt;
    return length;
}

// Needs at least four bytes in `first` for the comparison on failure; Inspect makes sure of 58.
// The frame count is left at 0 for Inspect to fill in.
std::optional<SoundInfo> ReadIdentification(std::span<const unsigned char> first, std::string& error) {
    const auto length = PageAt(first);
    if (!length) {
        error = std::memcmp(first.data(), "OggS", 4) == 0 ? "the first Ogg page is damaged (its checksum or length is wrong)"
                                                           : "not an Ogg file";
        return std::nullopt;
    }
    // The identification header is the first page's one packet: a single segment of 30 bytes.
    const unsigned char* packet = first.data() + kPageHeader + first[26];
    // The order matters: once the one segment is known to hold 30 bytes, the reads up to
    // packet[29] stay inside the page PageAt has checked.
    if (!(first[5] & kBeginsStream) || first[26] != 1 || first[kPageHeader] != kIdentificationSize ||
        std::memcmp(packet, "\x01vorbis", 7) != 0) {
        error = "an Ogg file, but not Ogg Vorbis";
        return std::nullopt;
    }
    const uint32_t version = U32(packet + 7);
    const uint32_t channels = packet[11];
    const uint32_t rate = U32(packet + 12);
    // One byte holds both block sizes as powers of two, the small one in the low four bits. 0xB8
    // gives 1 << 8 = 256 and 1 << 11 = 2048.
    const int small = 1 << (packet[28] & 0x0F);
    const int large = 1 << (packet[28] >> 4);
    if (version != 0 || (packet[29] & 1) == 0 || small < 64 || large > 8192 || small > large) {
        error = "the Vorbis identification header is damaged";
        return std::nullopt;
    }
    error = SoundInfo::FormatFault(channels, rate);
    if (!error.empty()) return std::nullopt;
    return SoundInfo{static_cast<int>(rate), static_cast<int>(channels), 0};
}

// The page that ends the file, searched for backwards through its last `tail` bytes.
std::optional<size_t> LastPage(std::span<const unsigned char> tail) {
    // Starts at the last place where a header still fits: for a tail of 100 bytes the first `at`
    // is 73. The decrement sits in the condition so that index 0 is tried too, although size_t
    // cannot go below zero.
    for (size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
        if (tail[at] != 'O') continue;
        const auto length = PageAt(tail.subspan(at));
        // The page must end exactly where the file does. This passes over earlier pages and any
        // "OggS" that happens to occur inside sound data.
        if (length && at + *length == tail.size()) return at;
    }
    return std::nullopt;
}

// Fills the whole vector, whose size sets how much is read; a short read counts as failure.
bool ReadAt(std::ifstream& in, uint64_t offset, std::vector<unsigned char>& bytes) {
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
}

}  // namespace

std::optional<OggVorbisFile::Info> OggVorbisFile::Inspect(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = std::filesystem::exists(file, ec) ? "cannot be read" : "no such file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // The smallest first page that ReadIdentification can accept, 58 bytes.
    if (size < kPageHeader + 1 + kIdentificationSize) {
        error = "not an Ogg file";
        return std::nullopt;
    }
    // A block of the largest page size is sure to hold the whole first or last page. In a smaller
    // file both blocks cover the entire file, and the offset of the tail is then 0.
    std::vector<unsigned char> head(static_cast<size_t>(std::min<uint64_t>(size, kMaxPage)));
    std::vector<unsigned char> tail(head.size());
    if (!ReadAt(in, 0, head) || !ReadAt(in, size - tail.size(), tail)) {
        error = "cannot be read";
        return std::nullopt;
    }
    auto info = ReadIdentification(head, error);
    if (!info) return std::nullopt;
    const auto last = LastPage(tail);
    if (!last || !(tail[*last + 5] & kEndsStream)) {
        error = "the file ends before the end of its Ogg stream (cut short?)";
        return std::nullopt;
    }
    // In a file with several streams one after another, the last page counts only its own stream's
    // frames, so its length would not match the format read from the first page.
    if (U32(tail.data() + *last + 14) != U32(head.data() + 14)) {
        error = "the last Ogg page belongs to another stream";
        return std::nullopt;
    }
    const uint64_t granule = U64(tail.data() + *last + 6);
    // All ones marks a page where no packet ends; an end-of-stream page always has one.
    if (granule == 0 || granule == ~uint64_t{0}) {
        error = "no samples";
        return std::nullopt;
    }
    // Possible only where size_t is narrower than 64 bits; without this the cast below would cut
    // the length short.
    if (granule > std::numeric_limits<size_t>::max()) {
        error = fmt::format("a length of {} frames", granule);
        return std::nullopt;
    }
    info->frames = static_cast<size_t>(granule);
    return info;
}

}  // namespace engine

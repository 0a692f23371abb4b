/*
 * Reads and writes 16-bit WAVE files, which are a row of chunks that each carry a four-letter name
 * and a byte count. Inspect and Read both go through Open, which measures the file and has
 * ReadHeader check it. The stream is then at the first sample, where Read goes on to load the
 * rest. Write puts a fixed 44-byte header before the samples.
 */
#include "engine/audio/WavFile.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "engine/audio/LittleEndian.h"

namespace engine {
namespace {

// Samples move between memory and file as raw bytes, without swapping.
static_assert(std::endian::native == std::endian::little, "WAV samples are read and written as little-endian");

constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kExtensibleFormat = 0xFFFE;

using little_endian::U16;
using little_endian::U32;

// Lowest byte first, whatever the machine: 0x01020304 is written as 04 03 02 01.
void PutU32(std::ostream& out, uint32_t v) {
    const std::array<char, 4> b{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                                static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
    out.write(b.data(), 4);
}
void PutU16(std::ostream& out, uint16_t v) {
    const std::array<char, 2> b{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b.data(), 2);
}

// Walks the chunks up to "data"; leaves the stream at the first sample.
std::optional<WavFile::Info> ReadHeader(std::istream& in, uint64_t fileSize, std::string& error) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<WavFile::Info> info;
    for (;;) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
            // The file ended while looking for the next chunk; whether `info` is set tells which
            // of the two was still awaited.
            error = info ? "no \"data\" chunk" : "no \"fmt \" chunk";
            return std::nullopt;
        }
        const uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmtChunk[16];
            // The chunk may be longer than the 16 bytes used here; the rest is skipped below.
            if (size < sizeof fmtChunk || !in.read(reinterpret_cast<char*>(fmtChunk), sizeof fmtChunk)) {
                error = "the \"fmt \" chunk is cut short";
                return std::nullopt;
            }
            const uint16_t format = U16(fmtChunk);
            const uint16_t channels = U16(fmtChunk + 2);
            const uint32_t rate = U32(fmtChunk + 4);
            const uint16_t bits = U16(fmtChunk + 14);
            if ((format != kPcmFormat && format != kExtensibleFormat) || bits != 16) {
                error = fmt::format("only 16-bit PCM is supported (format {}, {} bits)", format, bits);
                return std::nullopt;
            }
            error = SoundInfo::FormatFault(channels, rate);
            if (!error.empty()) return std::nullopt;
            // Setting `info` also marks the format as seen. The frame count waits for the "data"
            // chunk.
            info = WavFile::Info{static_cast<int>(rate), channels, 0};
            // Chunks are padded to an even length that their size leaves out: a size of 18 skips 2
            // more bytes, and a size of 17 skips 1 and the pad byte.
            in.seekg(static_cast<std::streamoff>(size - sizeof fmtChunk + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!info) {
                error = "the \"data\" chunk comes before the \"fmt \" chunk";
                return std::nullopt;
            }
            const uint64_t at = static_cast<uint64_t>(in.tellg());
            // Added in 64 bits, so a size near 4 GiB does not wrap round and pass.
            if (at + size > fileSize) {
                error = "the file ends inside its \"data\" chunk";
                return std::nullopt;
            }
            // FormatFault has let only 1 or 2 channels through, so the divisor is 2 or 4: 1000
            // bytes of stereo are 250 frames. Bytes short of a whole frame are left out.
            info->frames = size / (2u * static_cast<uint32_t>(info->channels));
            if (info->frames == 0) {
                error = "no samples";
                return std::nullopt;
            }
            return info;
        } else {
            // Other chunks are passed over. A size that leads beyond the end of the file shows up
            // when the next chunk head cannot be read.
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
    }
}

// The caller owns the stream, so it stays open and in position for Read after this returns.
std::optional<WavFile::Info> Open(const std::filesystem::path& file, std::ifstream& in, std::string& error) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = std::filesystem::exists(file, ec) ? "cannot be read" : "no such file";
        return std::nullopt;
    }
    in.open(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    return ReadHeader(in, size, error);
}

}  // namespace

std::optional<WavFile::Info> WavFile::Inspect(const std::filesystem::path& file, std::string& error) {
    std::ifstream in;
    return Open(file, in, error);
}

std::optional<WavFile::Data> WavFile::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in;
    const auto info = Open(file, in, error);
    if (!info) return std::nullopt;
    // The frame count has been checked against the file's size, so a false header cannot ask for
    // more memory than the file itself takes.
    Data data{*info, std::vector<int16_t>(info->frames * static_cast<size_t>(info->channels))};
    if (!in.read(reinterpret_cast<char*>(data.samples.data()),
                 static_cast<std::streamsize>(data.samples.size() * sizeof(int16_t)))) {
        error = "cannot be read";
        return std::nullopt;
    }
    return data;
}

bool WavFile::Write(const std::filesystem::path& file, const Data& data, std::string& error) {
    const Info& info = data.info;
    // Checked before the file is opened, since opening it empties what was there.
    if (info.channels < 1 || info.channels > SoundInfo::kMaxChannels ||
        data.samples.size() != info.frames * static_cast<size_t>(info.channels)) {
        error = "the samples do not match the header";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto channels = static_cast<uint16_t>(info.channels);
    const auto rate = static_cast<uint32_t>(info.sampleRate);
    const auto bytes = static_cast<uint32_t>(data.samples.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 and the samples, so 2036 for
    // 1000 samples.
    PutU32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, kPcmFormat);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz in stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2u);
    PutU16(out, static_cast<uint16_t>(channels * 2u));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, bytes);
    out.write(reinterpret_cast<const char*>(data.samples.data()), static_cast<std::streamsize>(bytes));
    // Closing flushes what is still buffered, so a failure at that point is seen by the test
    // below.
    out.close();
    if (!out) {
        error = "cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine

/*
 * Checks OggVorbisFile::Inspect on one good file and on copies of it, each spoiled in a single
 * way. The fixture keeps the good bytes in memory together with the offset of the last page; a
 * case edits a copy, writes it to a scratch folder and expects a certain phrase in the error.
 * Cases that alter what a page says call Rechecksum afterwards, while those about damage leave the
 * old checksum standing. The first test proves that Rechecksum agrees with the encoder, which the
 * other cases rely on.
 */
#include "engine/audio/OggVorbisFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <fmt/format.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// 0.25 s of two tones at 44.1 kHz in stereo, encoded by oggenc -q 3 --serial 1 (vorbis-tools), as the
// browser build encodes the game's sounds: an identification page, one page of setup and audio, and the
// end-of-stream page.
const fs::path kTone = fs::path(ROPESHOT_TEST_DATA_DIR) / "audio" / "tone.ogg";

// A file that cannot be opened gives an empty string, which the size check in SetUp then catches.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the page's checksum again after a change, bit by bit (the reader uses a table), so that a changed
// page is judged by what it says rather than refused for its checksum.
void Rechecksum(std::string& bytes, size_t page) {
    // A page is a 27-byte header, a table with one length byte per segment, and the segments
    // themselves; byte 26 holds the table's size. One segment of 30 bytes makes a page of 27 + 1 +
    // 30 = 58.
    const size_t segments = static_cast<unsigned char>(bytes[page + 26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[page + 27 + i]);
    // The checksum covers its own four bytes as zeros, so they must be cleared before the loop
    // reads the page.
    for (size_t i = 22; i < 26; ++i) bytes[page + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        // Each byte enters at the top of the register because this CRC runs from the highest bit
        // down. The cast to unsigned char stops bytes above 0x7F from being sign-extended.
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(bytes[page + i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // Stored with the lowest byte first.
    for (size_t i = 0; i < 4; ++i) bytes[page + 22 + i] = static_cast<char>(crc >> (8 * i) & 0xFF);
}

class OggVorbisFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = fs::temp_directory_path() / fmt::format("ropeshot-ogg-{}-{}", getpid(), serial++);
        fs::create_directories(dir_);
        tone_ = Contents(kTone);
        ASSERT_GT(tone_.size(), 1000u);
        // Every Ogg page begins with "OggS", so the last match is where the end-of-stream page
        // starts.
        last_ = tone_.rfind("OggS");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::string tone_;
    size_t last_ = 0;  // where the last page starts
};

TEST_F(OggVorbisFileTest, ReadsRateChannelsAndLengthOfAnEncodedFile) {
    std::string error;
    const auto info = OggVorbisFile::Inspect(kTone, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->frames, 11025u);
    EXPECT_DOUBLE_EQ(info->Seconds(), 0.25);

    // The checksum the test writes is the one the encoder wrote.
    std::string same = tone_;
    Rechecksum(same, 0);
    Rechecksum(same, last_);
    EXPECT_EQ(same, tone_);
}

TEST_F(OggVorbisFileTest, FilesThatAreNoUsableSoundSayWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        const char* error;
    };
    // A local copy, because a lambda can capture a local variable by value but not a member by its
    // name.
    const size_t last = last_;
    // The first page has one segment, so its packet starts at byte 28: the codec name is at 29,
    // the channel count at 39, the rate from 40 with its lowest byte first, and the framing bit at
    // 57. Counted from `last`, byte 5 holds the page flags, 6 to 13 the sample position and 14 the
    // start of the stream's serial number.
    const Case cases[] = {
        {"text", [](std::string& b) { b = std::string(200, 'x'); }, "not an Ogg file"},
        {"wav", [](std::string& b) { b.replace(0, 4, "RIFF"); }, "not an Ogg file"},
        {"tiny", [](std::string& b) { b.resize(20); }, "not an Ogg file"},
        {"first_page_damaged", [](std::string& b) { b[40] ^= 0x10; }, "first Ogg page is damaged"},
        {"other_codec", [](std::string& b) { b.replace(29, 6, "opus!!"); Rechecksum(b, 0); }, "not Ogg Vorbis"},
        {"three_channels", [](std::string& b) { b[39] = 3; Rechecksum(b, 0); }, "3 channels"},
        {"slow_rate", [](std::string& b) { b[40] = 100; b[41] = 0; b[42] = 0; Rechecksum(b, 0); },
         "a sample rate of 100 Hz"},
        {"no_framing_bit", [](std::string& b) { b[57] = 0; Rechecksum(b, 0); }, "identification header is damaged"},
        {"cut_inside_the_audio", [](std::string& b) { b.resize(b.size() / 2); }, "cut short"},
        {"last_byte_missing", [](std::string& b) { b.pop_back(); }, "cut short"},
        {"last_page_damaged", [](std::string& b) { b.back() ^= 0x01; }, "cut short"},
        {"no_end_of_stream", [last](std::string& b) { b[last + 5] = 0; Rechecksum(b, last); }, "cut short"},
        {"other_stream", [last](std::string& b) { b[last + 14] ^= 0x7F; Rechecksum(b, last); }, "another stream"},
        {"no_samples", [last](std::string& b) { b.replace(last + 6, 8, std::string(8, '\0')); Rechecksum(b, last); },
         "no samples"},
    };
    for (const Case& c : cases) {
        std::string bytes = tone_;
        c.change(bytes);
        const fs::path file = dir_ / (std::string(c.name) + ".ogg");
        // The unnamed stream closes at the end of this statement, so all the bytes are on disk
        // before Inspect opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        std::string error;
        EXPECT_FALSE(OggVorbisFile::Inspect(file, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(OggVorbisFile::Inspect(dir_ / "absent.ogg", error));
    EXPECT_EQ(error, "no such file");
}

}  // namespace
}  // namespace engine

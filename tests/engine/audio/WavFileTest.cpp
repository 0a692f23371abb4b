/*
 * Tests WavFile by writing and reading back samples and by feeding it files put together byte by
 * byte, then tests Resample on small arrays. The helpers build RIFF chunks as strings, which lets
 * a case be wrong in one chosen place. Each bad file goes to a scratch folder, and its error must
 * contain a certain phrase.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include <fmt/format.h>

#include "engine/audio/Resample.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class WavFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = fs::temp_directory_path() / fmt::format("ropeshot-wav-{}-{}", getpid(), serial++);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// The views may point at temporaries such as the result of U32: those live until the end of the
// full expression, and the bytes are copied here before that.
std::string Bytes(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto p : parts) s += p;
    return s;
}

// RIFF numbers have their lowest byte first: 400 becomes 0x90, 0x01, 0, 0.
std::string U32(uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24)};
}
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// The 16 counts the bytes after the size field. For 8000 Hz, mono, 16 bits the derived fields are
// 16000 bytes per second and 2 bytes per frame.
std::string Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    return Bytes({"fmt ", U32(16), U16(format), U16(channels), U32(rate), U32(rate * channels * bits / 8),
                  U16(static_cast<uint16_t>(channels * bits / 8)), U16(bits)});
}

TEST_F(WavFileTest, WritesAndReadsBackStereoSamplesSkippingUnknownChunks) {
    WavFile::Data d;
    // Three frames of two channels, so six samples must follow.
    d.info = {22050, 2, 3};
    d.samples = {1, -1, 32767, -32767, 300, -300};
    std::string error;
    ASSERT_TRUE(WavFile::Write(dir_ / "a.wav", d, error)) << error;
    const auto back = WavFile::Read(dir_ / "a.wav", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->info.sampleRate, 22050);
    EXPECT_EQ(back->info.channels, 2);
    EXPECT_EQ(back->info.frames, 3u);
    EXPECT_EQ(back->samples, d.samples);

    // A "LIST" chunk of odd size (padded) between the header and the samples, as editors write them.
    const std::string data = Bytes({"data", U32(4), U16(7), U16(9)});
    // The size says 3 although 4 bytes follow: the padding is not counted, and a reader that skips
    // only 3 misses the next chunk. The zero byte is built as a string because a view of a literal
    // would end before it.
    const std::string list = Bytes({"LIST", U32(3), "abc", std::string(1, '\0')});
    const std::string body = Bytes({"WAVE", Fmt(1, 1, 8000, 16), list, data});
    std::ofstream(dir_ / "b.wav", std::ios::binary) << Bytes({"RIFF", U32(static_cast<uint32_t>(body.size())), body});
    const auto listed = WavFile::Read(dir_ / "b.wav", error);
    ASSERT_TRUE(listed) << error;
    EXPECT_EQ(listed->samples, (std::vector<int16_t>{7, 9}));
}

TEST_F(WavFileTest, FilesThatAreNoUsableSoundSayWhatIsWrong) {
    const std::string samples = Bytes({"data", U32(4), U16(1), U16(2)});
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk and 12 for the
    // samples make 40. The cut_short row promises 400 bytes of data and holds 2.
    const Case cases[] = {
        {"text", "hello there, not a sound at all", "not a RIFF WAVE file"},
        {"eight_bit", Bytes({"RIFF", U32(40), "WAVE", Fmt(1, 1, 8000, 8), samples}), "only 16-bit PCM"},
        {"float", Bytes({"RIFF", U32(40), "WAVE", Fmt(3, 1, 8000, 32), samples}), "only 16-bit PCM"},
        {"three_channels", Bytes({"RIFF", U32(40), "WAVE", Fmt(1, 3, 8000, 16), samples}), "3 channels"},
        {"no_fmt", Bytes({"RIFF", U32(16), "WAVE", samples}), "before the \"fmt \" chunk"},
        {"no_data", Bytes({"RIFF", U32(28), "WAVE", Fmt(1, 1, 8000, 16)}), "no \"data\" chunk"},
        {"cut_short", Bytes({"RIFF", U32(40), "WAVE", Fmt(1, 1, 8000, 16), "data", U32(400), U16(1)}),
         "ends inside its \"data\" chunk"},
        {"empty_data", Bytes({"RIFF", U32(36), "WAVE", Fmt(1, 1, 8000, 16), "data", U32(0)}), "no samples"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / (std::string(c.name) + ".wav");
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(WavFile::Inspect(file, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    // Read reports an absent file in the same way as Inspect reports bad ones, with an empty
    // result and a message.
    EXPECT_FALSE(WavFile::Read(dir_ / "absent.wav", error));
    EXPECT_EQ(error, "no such file");
}

// The rate is the step through the source frames. Over 5 frames, 2.0 reads positions 0, 2 and 4;
// 0.5 reads 0, 0.5 and so on up to 4, which gives 9 frames. Position 0.5 lies midway in each
// channel: 0 and 100 give 50, 1000 and 900 give 950. Nothing is read past the last frame.
TEST(ResampleTest, RateChangesLengthAndInterpolatesBetweenFramesChannelByChannel) {
    const std::vector<int16_t> stereo = {0, 1000, 100, 900, 200, 800, 300, 700, 400, 600};  // 5 frames
    EXPECT_EQ(Resample(stereo.data(), 5, 2, 2.0f), (std::vector<int16_t>{0, 1000, 200, 800, 400, 600}));
    EXPECT_EQ(Resample(stereo.data(), 5, 2, 0.5f),
              (std::vector<int16_t>{0, 1000, 50, 950, 100, 900, 150, 850, 200, 800, 250, 750, 300, 700, 350, 650,
                                    400, 600}));
    EXPECT_EQ(Resample(stereo.data(), 5, 2, 1.0f), stereo);
    EXPECT_TRUE(Resample(stereo.data(), 0, 2, 1.0f).empty());
}

}  // namespace
}  // namespace engine

/*
 * Applies a few random edits in a row to a copy of the input and returns it. Choices are drawn
 * through one generator whose state carries over between calls, so reproducing a given result
 * means repeating the earlier calls with the same inputs. An edit that does not fit the current
 * size is skipped.
 */
#include "fuzz/ByteMutator.h"

#include <algorithm>
#include <utility>

namespace fuzz {
namespace {

// SQLite's smallest page; the seeds use the default of 4096, so page edges fall on multiples of both.
constexpr size_t kPage = 512;

}  // namespace

ByteMutator::ByteMutator(uint32_t seed, std::vector<std::string> corpus) : random_(seed), corpus_(std::move(corpus)) {}

// Gives a value in 0..n-1, or 0 for n = 0, which avoids a modulo by zero.
size_t ByteMutator::Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

std::string ByteMutator::Mutate(const std::string& bytes) {
    std::string out = bytes;
    const size_t rounds = 1 + Below(4);
    for (size_t r = 0; r < rounds; ++r) {
        // May equal the size, meaning the end: valid for inserting or resizing, but not for
        // indexing.
        const size_t at = Below(out.size() + 1);
        // Counts whole pages; a shorter tail is left out, so page edits stay in bounds.
        const size_t pages = out.size() / kPage;
        switch (Below(8)) {
            case 0:
                if (!out.empty()) out[Below(out.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1: {
                static const unsigned char kEdges[] = {0x00, 0x01, 0x7f, 0x80, 0xff};
                if (!out.empty()) out[Below(out.size())] = static_cast<char>(kEdges[Below(std::size(kEdges))]);
                break;
            }
            case 2: out.resize(at); break;
            case 3:
                // Keeps zero or more whole pages: 1300 bytes hold 2, so the result is 0, 512 or
                // 1024 bytes.
                if (pages > 0) out.resize(Below(pages + 1) * kPage);
                break;
            case 4:
                if (pages > 0) std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(Below(pages) * kPage), kPage, '\0');
                break;
            case 5:
                if (pages > 1) {
                    const size_t from = Below(pages) * kPage, to = Below(pages) * kPage;
                    std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(from), kPage,
                                out.begin() + static_cast<std::ptrdiff_t>(to));
                }
                break;
            case 6: {
                std::string inserted(1 + Below(16), '\0');
                for (char& c : inserted) c = static_cast<char>(Below(256));
                out.insert(at, inserted);
                break;
            }
            default: {
                if (corpus_.empty()) break;
                const std::string& donor = corpus_[Below(corpus_.size())];
                if (donor.empty() || out.empty()) break;
                const size_t from = Below(donor.size());
                // Limits the slice to what both strings have left, since it overwrites and never
                // grows the output. With 1000 bytes and at = 995 it is at most 5; at the end it is
                // 0.
                const size_t length = std::min({1 + Below(kPage), donor.size() - from, out.size() - std::min(at, out.size())});
                std::copy_n(donor.begin() + static_cast<std::ptrdiff_t>(from), length,
                            out.begin() + static_cast<std::ptrdiff_t>(std::min(at, out.size())));
                break;
            }
        }
    }
    return out;
}

}  // namespace fuzz

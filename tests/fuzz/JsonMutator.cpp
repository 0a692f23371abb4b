/*
 * Damages JSON text reproducibly, either as raw bytes or as a parsed tree. Mutate runs one to
 * three rounds, each on the result of the one before, and each round picks one of the two ways;
 * text that does not parse falls back from the tree to the bytes. Every choice draws from the one
 * generator through Below, so a result depends on the seed, the corpus, the vocabulary and the
 * calls made earlier.
 */
#include "fuzz/JsonMutator.h"

#include <iterator>
#include <utility>

namespace fuzz {
namespace {

const char* const kTokens[] = {"{",      "}",        "[",         "]",   ",", ":", "\"", "null", "true", "-", "0",
                               "1e999",  "-1e400",   "18446744073709551616", "1e39", "-0", "\"\\u0000\"",
                               "\"\\ud800\"", "\xff", "\\",        "/*",  "\n", " "};

// Lists the node itself before its descendants, so out is never empty. The pointers hold only
// until the tree changes, which is why MutateStructure makes one change per collection.
void CollectNodes(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    out.push_back(&node);
    if (node.is_structured()) {
        for (auto& child : node) CollectNodes(child, out);
    }
}

}  // namespace

JsonMutator::JsonMutator(uint32_t seed, std::vector<std::string> corpus, JsonVocabulary vocabulary)
    : random_(seed), corpus_(std::move(corpus)), vocabulary_(std::move(vocabulary)) {
    // MutateStructure draws a key unconditionally, and indexing an empty list would be undefined.
    if (vocabulary_.keys.empty()) vocabulary_.keys.push_back("other");
}

// Gives 0 to n - 1, and 0 for n = 0, where the remainder would divide by zero. A caller that
// indexes with the result must rule out an empty list itself.
size_t JsonMutator::Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

std::string JsonMutator::Mutate(const std::string& text) {
    std::string out = text;
    const size_t rounds = 1 + Below(3);
    for (size_t i = 0; i < rounds; ++i) out = Below(2) == 0 ? MutateStructure(out) : MutateText(std::move(out));
    return out;
}

std::string JsonMutator::MutateText(std::string text) {
    const size_t at = Below(text.size() + 1);
    switch (Below(8)) {
        case 0:
            if (!text.empty()) text[Below(text.size())] = static_cast<char>(Below(256));
            break;
        case 1: text.resize(at); break;
        case 2: text.erase(at, 1 + Below(16)); break;
        case 3: {
            const size_t generic = std::size(kTokens);
            const size_t pick = Below(generic + vocabulary_.tokens.size());
            text.insert(at, pick < generic ? std::string(kTokens[pick]) : vocabulary_.tokens[pick - generic]);
            break;
        }
        case 4: {
            if (corpus_.empty()) break;
            const std::string& donor = corpus_[Below(corpus_.size())];
            const size_t from = Below(donor.size());
            text.insert(at, donor.substr(from, 1 + Below(80)));
            break;
        }
        case 5: {
            // Gives 100 to 299 repeats. The object form nests two levels per repeat, so 150
            // repeats reach depth 300; half the time nothing is closed.
            const size_t depth = 100 + Below(200);
            const bool objects = Below(2) == 0;
            std::string open, close;
            for (size_t i = 0; i < depth; ++i) {
                open += objects ? "{\"children\": [" : "[";
                close += objects ? "]}" : "]";
            }
            text.insert(at, open + (Below(2) == 0 ? close : ""));
            break;
        }
        case 6: text.insert(at, 1, '\0'); break;
        default: {
            // Swap two bytes far apart: reorders tokens while keeping most of the text.
            if (text.size() < 4) break;
            // a falls in the first half and b in the second, so they never coincide: for 10 bytes
            // a is 0 to 4 and b is 5 to 9.
            const size_t a = Below(text.size() / 2), b = text.size() / 2 + Below(text.size() / 2);
            std::swap(text[a], text[b]);
            break;
        }
    }
    return text;
}

nlohmann::json JsonMutator::RandomValue(const nlohmann::json& donor) {
    // Must equal the number of fixed cases below. With 14 vocabulary values, picks 12 to 25 index
    // them and 26 gives the donor.
    constexpr size_t kGeneric = 12;
    const size_t pick = Below(kGeneric + vocabulary_.values.size() + 1);
    switch (pick) {
        case 0: return nullptr;
        case 1: return true;
        case 2: return -1;
        case 3: return 1.5;
        case 4: return 1e300;
        case 5: return 4294967296LL;
        case 6: return -9223372036854775807LL - 1;
        case 7: return 18446744073709551615ULL;
        case 8: return "";
        case 9: return nlohmann::json::array();
        case 10: return nlohmann::json::object();
        case 11: return nlohmann::json(5000, donor);
        default: break;
    }
    if (pick - kGeneric < vocabulary_.values.size()) return vocabulary_.values[pick - kGeneric];
    return donor;
}

std::string JsonMutator::MutateStructure(const std::string& text) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return MutateText(text);
    std::vector<nlohmann::json*> nodes;
    CollectNodes(document, nodes);
    nlohmann::json* node = nodes[Below(nodes.size())];
    // A copy, since the donor may be the chosen node itself, or lie inside or around it, and would
    // otherwise change while it is being used.
    const nlohmann::json donor = *nodes[Below(nodes.size())];
    const std::string& key = vocabulary_.keys[Below(vocabulary_.keys.size())];
    switch (Below(3)) {
        case 0: *node = RandomValue(donor); break;
        case 1:
            if (node->is_object() && !node->empty()) {
                auto it = node->begin();
                std::advance(it, static_cast<std::ptrdiff_t>(Below(node->size())));
                const std::string old = it.key();
                // The value is moved out before the erase destroys its entry. If the new key
                // equals the old one the entry comes back, and if it names another entry, that one
                // is replaced.
                nlohmann::json value = std::move(it.value());
                node->erase(old);
                (*node)[key] = std::move(value);
            }
            break;
        default:
            if (node->is_array()) node->push_back(donor);
            else if (node->is_object()) (*node)[key] = donor;
            break;
    }
    return document.dump(Below(2) == 0 ? -1 : 1);
}

}  // namespace fuzz

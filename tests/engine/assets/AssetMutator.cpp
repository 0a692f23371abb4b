/*
 * Damages JSON text at random, either as raw characters or as a parsed document, to give a loader
 * both malformed files and well-formed ones with wrong content. Mutate chains up to three rounds,
 * feeding the result of one into the next, and text that no longer parses falls back to character
 * damage. All choices draw on one generator, so a result depends on the seed, the corpus and the
 * calls made before it.
 */
#include "engine/assets/AssetMutator.h"

#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

namespace asset_test {
namespace {

// Spliced in as raw text at any offset, so they include fragments that break the syntax, numbers
// too large for a double or a 64-bit integer, a lone surrogate escape and a byte that is not valid
// UTF-8.
const char* const kTokens[] = {
    "{", "}", "[", "]", ",", ":", "\"", "null", "true", "-", "0", "1e999", "-1e400", "18446744073709551616",
    "\"objects\"", "\"root\"", "\"template\"", "\"templates/pair.json\"", "\"templates/figure.json\"",
    "\"scenes/level.json\"", "\"data/settings.json\"", "\"asset\"", "\"id\"", "\"anchor\"", "\"component\"",
    "\"fields\"", "\"children\"", "\"type\"", "\"Probe\"", "\"\\u0000\"", "\"\\ud800\"", "\xff", "\\", "/*", "\n"};

const char* const kKeys[] = {"name",   "id",     "layer",    "active",  "position", "rotation", "scale",
                             "components", "children", "template", "fields", "type", "enabled", "objects",
                             "root",   "asset",  "component", "other",  "chain",    "target",   "next",
                             "prefab", "",       "a/b",      "~"};

// Cases 0 to 20 are fixed values of differing types and shapes, among them references to fixture
// files; the one remaining draw, 21, returns the donor, a value from the same document.
nlohmann::json RandomValue(std::mt19937& random, const nlohmann::json& donor) {
    switch (random() % 22) {
        case 0: return nullptr;
        case 1: return true;
        case 2: return -1;
        case 3: return 1.5;
        case 4: return 1e300;
        case 5: return 4294967296LL;
        case 6: return "";
        case 7: return "anchor";
        case 8: return "templates/pair.json";
        case 9: return nlohmann::json::array();
        case 10: return nlohmann::json::object();
        case 11: return {1, 2, 3};
        case 12: return {{"template", "templates/pair.json"}};
        case 13: return {{"template", "templates/figure.json"}, {"component", "Marker"}};
        case 14: return {{"asset", "data/settings.json"}};
        case 15: return {{"asset", "data/more.json"}};
        case 16: return {{"id", "hand"}, {"component", "Probe"}};
        // The count constructor makes an array of 5000 equal strings.
        case 17: return {{"template", "scenes/level.json"}};
        case 18: return {{"id", "root"}};
        case 19: return nlohmann::json::array({"anchor", "tip", "rope", "a", "b"});
        case 20: return nlohmann::json(5000, "tip");
        default: return donor;
    }
}

// Lists the node itself and then its descendants, so the result has at least one entry even for a
// bare scalar. The pointers lead into the document and hold only until it is changed.
void CollectNodes(nlohmann::json& node, std::vector<nlohmann::json*>& out) {
    out.push_back(&node);
    if (node.is_structured()) {
        for (auto& child : node) CollectNodes(child, out);
    }
}

}  // namespace

AssetMutator::AssetMutator(uint32_t seed, std::vector<std::string> corpus)
    : random_(seed), corpus_(std::move(corpus)) {}

// Gives a value from 0 to n - 1. For n = 0 it returns 0 without drawing, which avoids a modulo by
// zero on empty text.
size_t AssetMutator::Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

std::string AssetMutator::Mutate(const std::string& text) {
    std::string out = text;
    const size_t rounds = 1 + Below(3);
    for (size_t i = 0; i < rounds; ++i) out = Below(2) == 0 ? MutateStructure(out) : MutateText(std::move(out));
    return out;
}

std::string AssetMutator::MutateText(std::string text) {
    // May equal the text's length, which is valid for all uses below: inserting there appends,
    // erasing there removes nothing.
    const size_t at = Below(text.size() + 1);
    switch (Below(7)) {
        case 0:
            if (!text.empty()) text[Below(text.size())] = static_cast<char>(Below(256));
            break;
        case 1: text.resize(at); break;
        case 2: text.erase(at, 1 + Below(16)); break;
        case 3: text.insert(at, kTokens[Below(std::size(kTokens))]); break;
        case 4: {
            const std::string& donor = corpus_[Below(corpus_.size())];
            const size_t from = Below(donor.size());
            text.insert(at, donor.substr(from, 1 + Below(80)));
            break;
        }
        case 5: {
            // From 100 to 299 repeats. The object form opens an object and an array per repeat, so
            // it nests twice as deep, and in about half the cases the closing part is left out.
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
        default: {
            // Swap two slices: reorders tokens while keeping most of the text.
            if (text.size() < 4) break;
            // One index comes from each half, so they always differ: for length 10, a is 0 to 4
            // and b is 5 to 9.
            const size_t a = Below(text.size() / 2), b = text.size() / 2 + Below(text.size() / 2);
            std::swap(text[a], text[b]);
            break;
        }
    }
    return text;
}

std::string AssetMutator::MutateStructure(const std::string& text) {
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return MutateText(text);
    std::vector<nlohmann::json*> nodes;
    CollectNodes(document, nodes);
    nlohmann::json* node = nodes[Below(nodes.size())];
    // A copy, not a pointer: the donor may be the chosen node, its parent or its child, and the
    // edits below would change or free it.
    const nlohmann::json donor = *nodes[Below(nodes.size())];
    switch (Below(3)) {
        case 0: *node = RandomValue(random_, donor); break;
        case 1:
            if (node->is_object() && !node->empty()) {
                auto it = node->begin();
                std::advance(it, static_cast<std::ptrdiff_t>(Below(node->size())));
                // Key and value are both taken out before the erase, which destroys the entry the
                // iterator points to. If the new key already exists, its value is overwritten.
                const std::string key = it.key();
                nlohmann::json value = std::move(it.value());
                node->erase(key);
                (*node)[kKeys[Below(std::size(kKeys))]] = std::move(value);
            }
            break;
        default:
            // Scalars have no room for an extra entry and stay as they are.
            if (node->is_array()) node->push_back(donor);
            else if (node->is_object()) (*node)[kKeys[Below(std::size(kKeys))]] = donor;
            break;
    }
    // Even when no node was changed, the layout can differ, as the text is written anew, either
    // compact or indented by one space.
    return document.dump(Below(2) == 0 ? -1 : 1);
}

}  // namespace asset_test

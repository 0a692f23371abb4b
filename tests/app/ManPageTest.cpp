/*
 * Checks that the man page and --help describe the same options. HelpOptions parses the help
 * output and ManOptions the page's OPTIONS section, both into the same Option records, so the
 * first test can compare flags, value names and wording one by one. On the man side Shown first
 * turns each roff line into the plain words a reader sees, and Flags picks the option names out of
 * them. The second test looks at the raw page for its version, leftover placeholders and the exit
 * status section.
 */
#include <cctype>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/RunOptions.h"

namespace ropeshot {
namespace {

// One option as --help or the man page's OPTIONS section presents it.
struct Option {
    std::vector<std::string> flags;  // "-h", "--help"
    std::string value;               // the value's name, "DIR"; empty for a switch
    std::string text;
    std::vector<std::string> related;  // what --help says it excludes or needs
};

// Every "-x" or "--name" in the text that starts a word or follows a comma or parenthesis.
std::vector<std::string> Flags(const std::string& text) {
    std::vector<std::string> flags;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool starts = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == ',' ||
                            text[i - 1] == '(';
        if (!starts || text[i] != '-') continue;
        // Index of the first letter after one or two dashes. The letter test below then drops a
        // lone dash, "--" and numbers such as "-1".
        const size_t name = text.compare(i, 2, "--") == 0 ? i + 2 : i + 1;
        if (name >= text.size() || text[name] < 'a' || text[name] > 'z') continue;
        size_t end = name;
        while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) ++end;
        flags.push_back(text.substr(i, end - i));
        // Resumes at the last character of the flag, since the loop adds one; the character after
        // it is still examined.
        i = end - 1;
    }
    return flags;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// CLI11's layout: "  --data-dir DIR   Keep save data..." or, when the head is long, the text on the next line;
// the head may go on with "Excludes: ..." or "Needs: ...".
std::vector<Option> HelpOptions(const std::string& help) {
    std::vector<Option> options;
    std::istringstream in(help);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.starts_with("  -")) continue;
        // Searched from index 2 to pass over the indentation; the next double space is where the
        // head ends and the text begins.
        const size_t gap = line.find("  ", 2);
        const std::string head = line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2);
        Option option;
        if (gap != std::string::npos) {
            option.text = line.substr(line.find_first_not_of(' ', gap));
        } else if (i + 1 < lines.size()) {
            // Takes the text line that belongs to this head, so the outer loop doesn't visit it
            // again.
            ++i;
            option.text = lines[i].substr(lines[i].find_first_not_of(' '));
        }
        const std::vector<std::string> words = Words(head);
        // The first word holds all the names without spaces, as in "-h,--help", and is split at
        // the commas.
        std::istringstream names(words.at(0));
        for (std::string name; std::getline(names, name, ',');) option.flags.push_back(name);
        bool relations = false;
        for (size_t w = 1; w < words.size(); ++w) {
            if (words[w] == "Excludes:" || words[w] == "Needs:") {
                // From here on, words are the names of other options and no longer the value's
                // name.
                relations = true;
            } else if (relations) {
                option.related.push_back(words[w]);
            } else {
                option.value = words[w];
            }
        }
        options.push_back(option);
    }
    return options;
}

// The words a roff line shows: escapes resolved, fonts dropped, a macro's arguments joined as it prints them.
std::string Shown(const std::string& line) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as text.
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
            continue;
        }
        // Turns "\-\-data\-dir" into "--data-dir" and skips a font change such as "\fB" whole.
        // "\&" prints nothing, and an escape not handled here stays as written, so it shows up in
        // a comparison.
        const char c = line[++i];
        if (c == '-') text += '-';
        else if (c == 'e') text += '\\';
        else if (c == 'f' && i + 1 < line.size()) ++i;
        else if (c == '(' && line.compare(i + 1, 2, "dq") == 0) text += '"', i += 2;
        else if (c != '&') text += std::string("\\") + c;
    }
    if (!text.starts_with(".")) return text;
    const size_t space = text.find(' ');
    const std::string macro = text.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    std::vector<std::string> args;
    if (space != std::string::npos) {
        std::string arg;
        // `any` records that quotes were seen, so that "" still counts as an argument although it
        // is empty.
        bool quoted = false, any = false;
        for (char c : text.substr(space + 1)) {
            if (c == '"') {
                quoted = !quoted;
                any = true;
            } else if (c == ' ' && !quoted) {
                if (any || !arg.empty()) args.push_back(arg);
                arg.clear();
                any = false;
            } else {
                arg += c;
            }
        }
        if (any || !arg.empty()) args.push_back(arg);
    }
    std::string shown;
    // Two-letter macros such as .BR alternate fonts and join their arguments without spaces, while
    // .B puts a space between them. So `.BR \-h ", " \-\-help` shows as "-h, --help".
    const bool alternating = macro.size() == 2;
    for (const std::string& a : args) shown += (alternating || shown.empty() ? "" : " ") + a;
    return shown;
}

std::vector<Option> ManOptions(const std::string& page) {
    std::vector<Option> options;
    std::istringstream in(page);
    bool inOptions = false, tag = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH")) {
            // Any other section heading ends the options again.
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (!inOptions) continue;
        if (line == ".TP") {
            // .TP opens an entry: the line after it is the tag with the flags and value, and the
            // lines up to the next .TP are its text.
            options.emplace_back();
            tag = true;
            continue;
        }
        if (options.empty()) continue;
        Option& option = options.back();
        const std::string shown = Shown(line);
        if (tag) {
            option.flags = Flags(shown);
            const std::vector<std::string> words = Words(shown);
            // A switch's tag ends in a flag and leaves the value empty; "--data-dir DIR" gives
            // "DIR".
            if (!words.empty() && !words.back().starts_with("-")) option.value = words.back();
            tag = false;
        } else if (!shown.empty()) {
            // Source lines are joined with single spaces, since roff fills them into one
            // paragraph. Macros without arguments show nothing and add no space.
            option.text += (option.text.empty() ? "" : " ") + shown;
        }
    }
    return options;
}

std::string ManPage() {
    std::ifstream in(ROPESHOT_MAN_PAGE);
    std::ostringstream text;
    // A file that can't be opened yields an empty string, which the first test reports with the
    // path.
    text << in.rdbuf();
    return text.str();
}

TEST(ManPage, ListsTheOptionsOfHelpInItsOrderWithItsWords) {
    const CommandLine help = ParseCommandLine(std::vector<std::string>{"--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::vector<Option> fromHelp = HelpOptions(help.out);
    const std::string page = ManPage();
    ASSERT_FALSE(page.empty()) << ROPESHOT_MAN_PAGE;
    const std::vector<Option> fromPage = ManOptions(page);
    // Guards against a help layout the parser no longer recognises, where few or no options would
    // be left to compare.
    ASSERT_GE(fromHelp.size(), 10u) << help.out;

    std::vector<std::vector<std::string>> helpFlags, pageFlags;
    for (const Option& o : fromHelp) helpFlags.push_back(o.flags);
    for (const Option& o : fromPage) pageFlags.push_back(o.flags);
    // Must stop the test on failure, because the loop below uses one index for both lists.
    ASSERT_EQ(pageFlags, helpFlags) << "the man page's OPTIONS, one .TP entry each, in the order of --help";

    for (size_t i = 0; i < fromHelp.size(); ++i) {
        const Option& h = fromHelp[i];
        const Option& m = fromPage[i];
        SCOPED_TRACE(h.flags.back());
        EXPECT_EQ(m.value, h.value);
        // Only a prefix is required: HelpOptions keeps just the first line of the text, and the
        // page may explain more.
        EXPECT_THAT(m.text, testing::StartsWith(h.text));
        const std::vector<std::string> named = Flags(m.text);
        // The page may word an exclusion or need as it likes, but must name the other option
        // somewhere in the entry.
        for (const std::string& other : h.related) EXPECT_THAT(named, testing::Contains(other)) << m.text;
    }
}

TEST(ManPage, NamesThisVersionAndHasNoUnfilledPlaces) {
    const std::string page = ManPage();
    // The quotes are part of the search, so a longer version that merely begins with this one
    // doesn't match.
    EXPECT_NE(page.find("\"ropeshot " + std::string(ROPESHOT_VERSION) + "\""), std::string::npos);
    EXPECT_EQ(page.find('@'), std::string::npos) << "a configure placeholder left over";
    EXPECT_NE(page.find(".SH EXIT STATUS"), std::string::npos);
}

}  // namespace
}  // namespace ropeshot

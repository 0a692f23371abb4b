#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/JsonMutator.h"

// One robustness check per reader of the game's files, shared by the bounded ctest runs (ReaderFuzzTest) and
// the libFuzzer entries (Fuzzer.cpp). Each reads one input the way the game does and returns the promises
// it broke, none when it held them all: whatever the input, no crash, exception or hang; a failure named by
// a line that begins with its file; lines that a JSON report can hold; nothing half-built left behind.
namespace fuzz {

// --script: the text of a script file.
std::vector<std::string> CheckScript(std::string_view text);
// --level and the level list: the text of a level file, loaded with the game's own types among the
// shipped templates.
std::vector<std::string> CheckLevel(std::string_view text);
// The game's scenes: the text of a scene file, checked with the game's own types among the shipped files.
std::vector<std::string> CheckScene(std::string_view text);
// Settings: "sdk\n", "window\n" (the config folder's) or "physics\n" (the asset folder's), then the text.
std::vector<std::string> CheckSettings(std::string_view input);
// The progress store: the bytes of a progress.db file.
std::vector<std::string> CheckStore(std::string_view bytes);

// What the levels and scenes targets have left in their world: objects that outlive it are a leak of the
// loader. Ends the world; the next check starts a new one.
std::vector<std::string> EndAssetWorld();

// The seeds of each reader (files of tests/data/fuzz/<reader>, the shipped levels and scenes).
std::vector<std::string> Seeds(const std::filesystem::path& dir);
std::filesystem::path SeedDir(std::string_view reader);
JsonVocabulary ScriptVocabulary();
JsonVocabulary LevelVocabulary();
JsonVocabulary SettingsVocabulary();

// For the targets: a broken promise for each line a JSON report cannot hold, and whether a line begins
// with "file: ".
void CheckReportable(const std::vector<std::string>& lines, std::vector<std::string>& broken);
bool NamesFile(const std::vector<std::string>& lines, std::string_view file);

// The bytes of a file as they stand (empty when it cannot be read).
std::string ReadBytes(const std::filesystem::path& file);

// A folder of its own for this process, in memory where the system offers it (the store target saves).
const std::filesystem::path& ScratchDir();

}  // namespace fuzz

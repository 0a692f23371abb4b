#include <csignal>
#include <iostream>
#include <memory>

#include "app/AssetCheck.h"
#include "app/RunOptions.h"
#include "app/Runner.h"
#include "app/WindowedLoop.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/Paths.h"
#include "engine/render/SdlWindow.h"

namespace {
extern "C" void OnStopSignal(int) { ropeshot::Runner::RequestStopFromSignal(); }
}  // namespace

int main(int argc, char** argv) {
    const ropeshot::CommandLine commandLine = ropeshot::ParseCommandLine(argc, argv);
    std::cout << commandLine.out;
    std::cerr << commandLine.err;
    if (commandLine.exitCode) return *commandLine.exitCode;
    const ropeshot::RunOptions& options = commandLine.options;

    // Before anything reads a file: a game without its data says where it looked and how to point it
    // elsewhere, rather than failing on its first scene.
    const engine::AssetFolder::Search assets = engine::AssetFolder::Find(engine::AssetFolder::ForThisProgram());
    if (!assets.found) {
        std::cerr << "ropeshot: " << assets.Explain();
        // Started from the menu, the game has nobody reading its standard error.
        if (!options.headless && !options.checkAssets && !options.screenshot) {
            engine::SdlWindow::ShowError("Ropeshot", "Ropeshot " + assets.Explain());
        }
        return ropeshot::Runner::kExitFailure;
    }

    // Found once: every asset file read would otherwise search again, resolving the program's links.
    engine::Paths::SetAssetDir(assets.folder);

    if (options.checkAssets) return ropeshot::CheckAssetFolder(engine::Paths::AssetDir(), std::cout, std::cerr);

    // Ctrl-C and a polite kill end the run through Shutdown, so progress is saved and the report written.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    auto runner = std::make_unique<ropeshot::Runner>(options);
    return options.headless ? runner->RunHeadless() : ropeshot::RunWindowed(std::move(runner), options);
}

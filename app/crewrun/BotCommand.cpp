#include "app/crewrun/BotCommand.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/crewrun/ArgParser.h"
#include "app/crewrun/AssetRoot.h"
#include "app/crewrun/BotPilot.h"
#include "app/crewrun/BotShots.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/ScopeExit.h"
#include "app/crewrun/StartScene.h"
#include "platform/core/SceneObject.h"
#include "platform/host/HeadlessHost.h"
#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/storage/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"

namespace crewrun {
namespace {

struct BotOptions {
    int level = 0;  // one-based; 0 with --all
    bool all = false;
    BotMode mode = BotMode::Win;
    std::string report, screenshots, trace, store, assets;
    std::string startScene = "Start";
    int repeat = 1;
    int width = 1080, height = 1920;
    uint64_t seed = 1;
    double maxLevelSeconds = 240.0;
    bool gles = false;
    bool help = false;
};

ArgParser BotParser(BotOptions& o) {
    ArgParser p("crewrun bot (--level N | --all) [options]");
    p.Option("--level", "N", "play level N of the level set (one-based)",
             [&o](std::string_view v, std::string& e) {
                 int64_t n = 0;
                 if (!ArgParser::ToInt(v, 1, 10000, n, e)) return false;
                 o.level = int(n);
                 return true;
             })
        .Flag("--all", "play every level of the set in order, through the end screens",
              [&o] { o.all = true; })
        .Option("--mode", "win|crash", "play to win (default) or steer into trouble to lose",
                [&o](std::string_view v, std::string& e) {
                    if (v == "win" || v == "crash") {
                        o.mode = v == "win" ? BotMode::Win : BotMode::Crash;
                        return true;
                    }
                    e = "expected win or crash";
                    return false;
                })
        .Option("--report", "FILE", "write the results as a JSON array",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToOutputFile(v, o.report, e);
                })
        .Option("--screenshots", "DIR",
                "write PNGs of each level's start, run and end screen there",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToOutputFolder(v, o.screenshots, e);
                })
        .SizeOption(o.width, o.height, "screen")
        .Flag("--gles", "draw the screenshots on OpenGL ES 3.0, the phones' API",
              [&o] { o.gles = true; })
        .TraceOption(o.trace)
        .StoreOption(o.store, "in memory")
        .Option("--repeat", "N", "play the whole selection N times in one process (default 1)",
                [&o](std::string_view v, std::string& e) {
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 1, 100000, n, e)) return false;
                    o.repeat = int(n);
                    return true;
                })
        .SeedOption(o.seed)
        .AssetsOption(o.assets)
        .Option("--start", "SCENE", "start-up scene (default Start)",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToPath(v, o.startScene, e);
                })
        .LogLevelOption()
        .Flag("--help", "show this help", [&o] { o.help = true; });
    return p;
}

// How a round ended: played through, stopped by a fault of the run (the results so far are
// reported), or unable to start (nothing to report).
enum class RoundEnd { Played, Stopped, NotStarted };

// One round: a fresh engine plays the selection once, from the start-up scene on; messages
// go to `err`.
RoundEnd PlayRound(const BotOptions& o, const std::string& assets,
                   const std::vector<std::string>& levels, int round, std::ofstream& traceFile,
                   std::vector<BotResult>& all, std::ostream& err) {
    using namespace platform;
    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));
    Random::Seed(o.seed + uint64_t(round));
    Screen::SetSize(o.width, o.height);
    if (!o.store.empty()) Store::Open(o.store);
    if (!o.all || o.store.empty()) {
        // As a player who got this far: the saved level, and the label counting from it.
        Store::SetInt("level_progress", o.all ? 0 : o.level - 1);
        Store::SetInt("KUILevel", o.all ? 1 : o.level);
    }

    BotPilot pilot(assets, levels, o.mode, o.width, o.height, &FindContinueButton);
    std::unique_ptr<HeadlessHost> host;
    Trace::SetSink([&](std::string_view line) {
        if (traceFile.is_open()) traceFile << line << '\n';
        pilot.Record(line);
    });
    // Declared after the engine: runs first on every way out, so no trace line reaches the
    // pilot or the file while the engine is torn down.
    const ScopeExit endRound([&] {
        for (const BotResult& r : pilot.Results())
            all.push_back(r);
        Trace::SetSink({});
        if (!engine->IsQuitting()) engine->AppQuit();
        host.reset();
    });
    if (!o.screenshots.empty()) {
        std::filesystem::create_directories(o.screenshots);
        std::string error;
        host = HeadlessHost::Create(
            *engine, o.width, o.height, error,
            o.gles ? HeadlessHost::Backend::EglSurfacelessEs : HeadlessHost::Backend::Auto);
        if (!host) {
            err << "crewrun bot: --screenshots needs an off-screen OpenGL context: " << error
                << "\n";
            return RoundEnd::NotStarted;
        }
        host->Renderer().AutoRender(false);
    }
    const BotShots::Shoot shoot = [&](const std::string& name) {
        if (host && host->Renderer().RenderFrame())
            host->Renderer().SaveScreenshot(o.screenshots + "/" + name + ".png");
    };

    if (!LoadStartScene(o.startScene, assets)) return RoundEnd::NotStarted;
    const size_t want = o.all ? levels.size() : 1;
    const double dt = 1.0 / 60.0;
    double lastProgress = 0.0;
    size_t seen = 0;
    BotShots shots;
    for (int64_t k = 1; !engine->IsQuitting(); ++k) {
        const double now = double(k) * dt;
        pilot.Frame(now);
        clock = now;
        engine->Frame(dt);
        if (!pilot.Ok()) {
            err << "crewrun " << pilot.Error() << "\n";
            return RoundEnd::Stopped;
        }
        const bool ended = pilot.Results().size() != seen;
        if (ended) {
            seen = pilot.Results().size();
            lastProgress = now;
        }
        shots.Frame(now, pilot, ended, seen < want, host && round == 0 ? &shoot : nullptr);
        // Done once the wanted levels have ended and the next scene (the next level or
        // the retry) has come up.
        if (seen >= want && pilot.LevelsEntered() > int(want) && now > pilot.LastContinue() + 1.0)
            return RoundEnd::Played;
        if (now - lastProgress > o.maxLevelSeconds) {
            err << "crewrun bot: no level ended within " << o.maxLevelSeconds
                << " s of game time\n";
            return RoundEnd::Stopped;
        }
    }
    return RoundEnd::Played;
}

int RunBot(const BotOptions& o, std::ostream& out, std::ostream& err) {
    const std::string assets = o.assets.empty() ? DefaultAssetRoot() : o.assets;
    std::vector<std::string> levels;
    std::string error;
    if (!ReadLevelSet(assets, levels, error)) {
        err << "crewrun bot: " << error << "\n";
        return 1;
    }
    if (o.level > int(levels.size())) {
        err << "crewrun bot: --level " << o.level << ": the set has " << levels.size()
            << " levels\n";
        return 2;
    }

    std::ofstream traceFile;
    if (!o.trace.empty()) {
        traceFile.open(o.trace, std::ios::trunc);
        if (!traceFile) {
            err << "crewrun bot: cannot write '" << o.trace << "'\n";
            return 1;
        }
    }
    std::vector<BotResult> all;
    bool ok = true;
    for (int round = 0; round < o.repeat && ok; ++round) {
        const RoundEnd end = PlayRound(o, assets, levels, round, traceFile, all, err);
        if (end == RoundEnd::NotStarted) return 1;
        ok = end == RoundEnd::Played;
    }

    nlohmann::ordered_json report = nlohmann::ordered_json::array();
    int lost = 0;
    for (const BotResult& r : all) {
        report.push_back({{"level", r.level},
                          {"scene", r.scene},
                          {"won", r.won},
                          {"seconds", std::round(r.seconds * 100.0) / 100.0},
                          {"followers", r.followers},
                          {"tinted", r.tinted}});
        out << "level " << r.level << " (" << r.scene << "): " << (r.won ? "won" : "lost") << " in "
            << std::round(r.seconds * 10.0) / 10.0 << " s, " << r.followers << " followers, "
            << r.tinted << " tinted\n";
        if (!r.won) ++lost;
    }
    if (!o.report.empty()) {
        std::ofstream rep(o.report, std::ios::trunc);
        rep << report.dump(1) << "\n";
        if (!rep) {
            err << "crewrun bot: cannot write '" << o.report << "'\n";
            return 1;
        }
    }
    if (!ok) return 1;
    // Winning is the point of --mode win; losing is the point of --mode crash.
    const bool asMeant = o.mode == BotMode::Win ? lost == 0 : lost == int(all.size());
    return asMeant ? 0 : 1;
}

}  // namespace

int BotCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    BotOptions o;
    std::string error;
    const ArgParser parser = BotParser(o);
    if (!parser.Parse(args, error)) {
        return UsageError(err, "bot", error);
    }
    if (o.help) {
        out << parser.Usage();
        return 0;
    }
    if (o.all == (o.level > 0)) {
        return UsageError(err, "bot", "give either --level N or --all");
    }
    return RunBot(o, out, err);
}

}  // namespace crewrun

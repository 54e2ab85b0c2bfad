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
#include "app/crewrun/Commands.h"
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
        .Option(
            "--report", "FILE", "write the results as a JSON array",
            [&o](std::string_view v, std::string& e) { return ArgParser::ToPath(v, o.report, e); })
        .Option("--screenshots", "DIR",
                "write PNGs of each level's start, run and end screen there",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToPath(v, o.screenshots, e);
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
        .Flag("--help", "show this help", [&o] { o.help = true; });
    return p;
}

std::string Two(int n) {
    std::string s = n < 10 ? "0" : "";
    s.append(std::to_string(n));
    return s;
}

int RunBot(const BotOptions& o, std::ostream& out, std::ostream& err) {
    using namespace platform;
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
        Trace::SetSink([&](std::string_view line) {
            if (traceFile.is_open()) traceFile << line << '\n';
            pilot.Record(line);
        });
        std::unique_ptr<HeadlessHost> host;
        if (!o.screenshots.empty()) {
            std::filesystem::create_directories(o.screenshots);
            host = HeadlessHost::Create(
                *engine, o.width, o.height, error,
                o.gles ? HeadlessHost::Backend::EglSurfacelessEs : HeadlessHost::Backend::Auto);
            if (!host) {
                err << "crewrun bot: --screenshots needs an off-screen OpenGL context: " << error
                    << "\n";
                Trace::SetSink({});
                return 1;
            }
            host->Renderer().AutoRender(false);
        }
        auto shot = [&](const std::string& name) {
            if (host && host->Renderer().RenderFrame())
                host->Renderer().SaveScreenshot(o.screenshots + "/" + name + ".png");
        };

        if (!LoadStartScene(o.startScene, assets)) {
            Trace::SetSink({});
            return 1;
        }
        const size_t want = o.all ? levels.size() : 1;
        const double dt = 1.0 / 60.0;
        double lastProgress = 0.0;
        size_t seen = 0;
        // Screenshots: 0 start, 1 run, 2 gate, 4 waiting for the end, 3 end screen, 5 next.
        int shotStage = 0;
        double enteredAt = 0.0;
        for (int64_t k = 1; !engine->IsQuitting(); ++k) {
            const double now = double(k) * dt;
            pilot.Frame(now);
            clock = now;
            engine->Frame(dt);
            if (!pilot.Ok()) {
                err << "crewrun " << pilot.Error() << "\n";
                ok = false;
                break;
            }
            if (pilot.Results().size() != seen) {
                seen = pilot.Results().size();
                lastProgress = now;
                shotStage = 3;
            }
            if (host && round == 0 && (pilot.Results().size() < want || shotStage == 3)) {
                const int n = pilot.LevelNumber();
                if (shotStage == 0 && pilot.LevelsEntered() > int(seen) && pilot.LastStart() < 0 &&
                    now > enteredAt + 0.8) {
                    // The tutorial hint has come up by now.
                    shot("level" + Two(n) + "-start");
                    shotStage = 1;
                } else if (shotStage == 1 && pilot.LastStart() >= 0 &&
                           now > pilot.LastStart() + 3.0) {
                    shot("level" + Two(n) + "-run");
                    shotStage = 2;
                } else if (shotStage == 2 &&
                           pilot.EstimatedTrackTime(now) > double(pilot.GateAt()) - 0.02) {
                    shot("level" + Two(n) + "-gate");
                    shotStage = 4;
                } else if (shotStage == 3 && FindContinueButton() && now > pilot.LastEnd() + 0.5) {
                    const bool won = pilot.Results().back().won;
                    shot("level" + Two(pilot.Results().back().level) +
                         (won ? "-complete" : "-lost"));
                    shotStage = 5;
                }
            }
            if (shotStage == 5 && pilot.LevelsEntered() > int(seen)) {
                shotStage = 0;
                enteredAt = now;
            }
            // Done once the wanted levels have ended and the next scene (the next level or
            // the retry) has come up.
            if (pilot.Results().size() >= want && pilot.LevelsEntered() > int(want) &&
                now > pilot.LastContinue() + 1.0)
                break;
            if (now - lastProgress > o.maxLevelSeconds) {
                err << "crewrun bot: no level ended within " << o.maxLevelSeconds
                    << " s of game time\n";
                ok = false;
                break;
            }
        }
        for (const BotResult& r : pilot.Results())
            all.push_back(r);
        Trace::SetSink({});
        if (!engine->IsQuitting()) engine->AppQuit();
        host.reset();
        engine.reset();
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

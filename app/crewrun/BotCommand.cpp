/*
 * Plays game levels with an automatic pilot and reports how they ended. The options are parsed and
 * checked for combinations that do not fit, then RunBot settles the asset folder and level set and
 * either hands over to the difficulty report or plays one or more rounds. A round steps a fresh
 * engine at a fixed rate while trace lines tell the pilot what happens, and adds its results to a
 * list shared by all rounds. That list becomes the printed lines, the JSON report and the exit
 * code.
 */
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
#include "app/crewrun/BotDifficulty.h"
#include "app/crewrun/BotLosses.h"
#include "app/crewrun/BotPilot.h"
#include "app/crewrun/BotProving.h"
#include "app/crewrun/BotShots.h"
#include "app/crewrun/BotSkill.h"
#include "app/crewrun/Commands.h"
#include "app/crewrun/LevelOverlay.h"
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

// The initial values are the defaults. Zero counts and empty strings mean that an option was not
// given, which the checks in BotCommand and RunBot rely on.
struct BotOptions {
    int level = 0;  // one-based; 0 with --all
    bool all = false;
    BotMode mode = BotMode::Win;
    std::string report, screenshots, trace, store, assets, levelsDir, plot;
    // The dereference needs "expert" to be a known skill name, since a lookup that finds nothing
    // has no value to copy.
    BotSkill skill = *FindBotSkill("expert");
    int runs = 0;  // 0: play the selection as a player would; N: the difficulty report
    int jobs = 0;  // 0: the machine's cores
    std::string startScene = "Start";
    int repeat = 1;
    int width = 1080, height = 1920;
    uint64_t seed = 1;
    // Game time allowed between two level endings, not real time; no option changes it.
    double maxLevelSeconds = 240.0;
    bool gles = false;
    bool help = false;
};

// The callbacks keep a reference to o, so it must stay alive and in place for as long as the
// returned parser is used.
ArgParser BotParser(BotOptions& o) {
    ArgParser p("crewrun bot (--level N | --all) [options]");
    p.Option("--level", "N", "play level N of the level set (one-based)",
             [&o](std::string_view v, std::string& e) {
                 int64_t n = 0;
                 // The upper bound keeps the cast to int in range. Whether the set really has that
                 // many levels is checked in RunBot, once the set has been read.
                 if (!ArgParser::ToInt(v, 1, 10000, n, e)) return false;
                 o.level = int(n);
                 return true;
             })
        .Flag("--all", "play the set in order through the end screens (--runs: each apart)",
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
        .Option("--skill", BotSkillNames(), "how well it plays (default expert: the perfect pilot)",
                [&o](std::string_view v, std::string& e) {
                    // An unknown name gives an empty result, and the skill chosen before stays as
                    // it was.
                    const auto skill = FindBotSkill(v);
                    if (!skill) {
                        e = "expected " + BotSkillNames();
                        return false;
                    }
                    o.skill = *skill;
                    return true;
                })
        .Option("--runs", "N",
                "difficulty report: play each level N times (seeds 1..N), one row per level",
                [&o](std::string_view v, std::string& e) {
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 1, 10000, n, e)) return false;
                    o.runs = int(n);
                    return true;
                })
        .Option("--jobs", "J", "with --runs: processes at once (default: the cores)",
                [&o](std::string_view v, std::string& e) {
                    int64_t n = 0;
                    if (!ArgParser::ToInt(v, 1, 1024, n, e)) return false;
                    o.jobs = int(n);
                    return true;
                })
        .Option("--plot", "FILE.svg", "with --runs: draw win rate and survivors per level",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToOutputFile(v, o.plot, e);
                })
        .Option("--levels", "DIR",
                "play the level set of DIR (settings/LevelSet.json, scenes/) with the assets",
                [&o](std::string_view v, std::string& e) {
                    // Only an empty text is refused here; problems with the folder itself come up
                    // when RunBot makes the overlay.
                    return ArgParser::ToPath(v, o.levelsDir, e);
                })
        .Option("--report", "FILE", "write the results as a JSON array",
                [&o](std::string_view v, std::string& e) {
                    return ArgParser::ToOutputFile(v, o.report, e);
                })
        .Option("--screenshots", "DIR",
                "write PNGs of each level's start, run, gate, win and end screen there",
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
                    // The value is a scene name; ToPath serves just to refuse an empty one.
                    return ArgParser::ToPath(v, o.startScene, e);
                })
        .LogLevelOption()
        .Flag("--help", "show this help", [&o] { o.help = true; });
    return p;
}

// One level as the bot saw it end, with what the report adds to the pilot's view.
struct BotRun {
    // The pilot's result is copied, because the pilot ends with its round while these records last
    // until the report is written.
    BotResult result;
    uint64_t seed = 0;
    LossCause cause = LossCause::Other;  // of a lost level
};

// How a round ended: played through, stopped by a fault of the run (the results so far are
// reported), or unable to start (nothing to report).
enum class RoundEnd { Played, Stopped, NotStarted };

// One round: a fresh engine plays the selection once, from the start-up scene on; messages
// go to `err`.
RoundEnd PlayRound(const BotOptions& o, const std::string& assets,
                   const std::vector<std::string>& levels, int round, std::ofstream& traceFile,
                   std::vector<BotRun>& all, std::ostream& err) {
    using namespace platform;
    // The engine's clock function reads this variable by reference, so it is declared before the
    // engine and outlives it.
    double clock = 0.0;
    EngineConfig config;
    config.clock = [&clock] { return clock; };
    auto engine = std::make_unique<Engine>(std::move(config));
    // The run's one seed: the game's draws and the pilot's.
    const uint64_t seed = o.seed + uint64_t(round);
    // The round number is added to --seed, so --seed 5 --repeat 3 plays with 5, 6 and 7. The
    // report lists the seed of each run.
    Random::Seed(seed);
    Screen::SetSize(o.width, o.height);
    if (!o.store.empty()) Store::Open(o.store);
    // The saved level counts from zero and the label from one: --level 7 stores 6 and 7, --all
    // stores 0 and 1. Writing them in each round makes repeats start at the same level. With --all
    // on a store file this is skipped and the file's own progress stands.
    if (!o.all || o.store.empty()) {
        // As a player who got this far: the saved level, and the label counting from it.
        Store::SetInt("level_progress", o.all ? 0 : o.level - 1);
        Store::SetInt("KUILevel", o.all ? 1 : o.level);
    }

    BotPilot pilot(assets, levels, o.mode, o.width, o.height, &FindContinueButton);
    pilot.SetSkill(o.skill, seed);
    BotLosses losses;
    // Counts the pilot's results already copied to all, so take can be called at any time without
    // adding one twice.
    size_t taken = 0;
    // The loss cause is read at the moment of the call, not when the level ended. That is why the
    // loop calls this in the very frame a new result appears.
    auto take = [&] {
        for (; taken < pilot.Results().size(); ++taken)
            all.push_back({pilot.Results()[taken], seed, losses.LastEmptying()});
    };
    // Declared before the scope guard, which must still be able to reset it when the round ends.
    std::unique_ptr<HeadlessHost> host;
    // The pilot is fed from the trace, so the sink is set even without --trace; the file is only a
    // second receiver.
    Trace::SetSink([&](std::string_view line) {
        if (traceFile.is_open()) traceFile << line << '\n';
        pilot.Record(line);
    });
    // Declared after the engine: runs first on every way out, so no trace line reaches the
    // pilot or the file while the engine is torn down.
    const ScopeExit endRound([&] {
        // Catches a result from the last frame when the loop returned on an error before reaching
        // its own call.
        take();
        // The sink refers to locals of this round and must not outlive them.
        Trace::SetSink({});
        // The loop also ends when the game has quit by itself, and then no second quit is sent.
        if (!engine->IsQuitting()) engine->AppQuit();
        // The host was created on the engine, so it goes while the engine still exists.
        host.reset();
    });
    // Without --screenshots the host stays null, no OpenGL context is needed and shoot does
    // nothing.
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
        // With automatic rendering off, shoot draws the picture itself, just for the frames it
        // saves.
        host->Renderer().AutoRender(false);
    }
    const BotShots::Shoot shoot = [&](const std::string& name) {
        if (host && host->Renderer().RenderFrame())
            host->Renderer().SaveScreenshot(o.screenshots + "/" + name + ".png");
    };

    // Seed, screen size, saved progress and trace sink are set up before this, so they already
    // hold when the first scene loads.
    if (!LoadStartScene(o.startScene, assets)) return RoundEnd::NotStarted;
    // The number of level endings to wait for: the whole set, or the single level.
    const size_t want = o.all ? levels.size() : 1;
    // A fixed step of 1/60 s independent of real time, so a run goes as fast as the machine allows
    // and its timing does not depend on the load.
    const double dt = 1.0 / 60.0;
    double lastProgress = 0.0;
    size_t seen = 0;
    BotShots shots;
    // Time is the frame number times the step, not a running sum, so rounding errors do not build
    // up: frame 600 is at 10 s.
    for (int64_t k = 1; !engine->IsQuitting(); ++k) {
        const double now = double(k) * dt;
        // The order matters: the pilot acts first so its input counts in this frame, the clock
        // moves before the engine reads it, and the loss watcher looks at the state the frame has
        // produced.
        pilot.Frame(now);
        clock = now;
        engine->Frame(dt);
        losses.Frame();
        if (!pilot.Ok()) {
            err << "crewrun " << pilot.Error() << "\n";
            return RoundEnd::Stopped;
        }
        if (const std::string failed = pilot.FailedLoad(now); !failed.empty()) {
            err << "crewrun bot: " << failed << "\n";
            return RoundEnd::Stopped;
        }
        // The result list grows when a level ends, so a changed size marks the frame of the
        // ending.
        const bool ended = pilot.Results().size() != seen;
        if (ended) {
            take();
            seen = pilot.Results().size();
            lastProgress = now;
        }
        // A null pointer turns the pictures off. Only round 0 passes the function, so with
        // --repeat they come from the first round.
        shots.Frame(now, pilot, ended, seen < want, host && round == 0 ? &shoot : nullptr);
        // Done once the wanted levels have ended and the next scene (the next level or
        // the retry) has come up.
        if (seen >= want && pilot.LevelsEntered() > int(want) && now > pilot.LastContinue() + 1.0)
            return RoundEnd::Played;
        // Measured from the last ending, so with --all each level gets the full 240 s, which is
        // 14400 frames, and not the set as a whole.
        if (now - lastProgress > o.maxLevelSeconds) {
            err << "crewrun bot: no level ended within " << o.maxLevelSeconds
                << " s of game time\n";
            return RoundEnd::Stopped;
        }
    }
    // Reached when the engine is quitting, which ends the round without an error.
    return RoundEnd::Played;
}

bool WriteFile(const std::string& path, const std::string& text, std::ostream& err) {
    std::ofstream file(path, std::ios::trunc);
    // Neither a failed open nor a failed write is tested here. The stream remembers both, and
    // closing it first flushes the buffer, so the one test below also sees errors such as a full
    // disk.
    file << text;
    file.close();
    if (!file) {
        err << "crewrun bot: cannot write '" << path << "'\n";
        return false;
    }
    return true;
}

// --runs: each level played many times from its start, summed up per level.
int RunDifficulty(const BotOptions& o, const std::string& assets, std::ostream& out,
                  std::ostream& err) {
    DifficultyRequest request;
    request.assets = assets;
    // With --all the level is 0 and the list stays empty, which stands for the whole set.
    if (o.level > 0) request.levels = {o.level};
    request.skill = std::string(o.skill.name);
    request.runs = o.runs;
    request.jobs = o.jobs;
    request.mode = o.mode;
    request.width = o.width;
    request.height = o.height;
    std::vector<LevelDifficulty> rows;
    std::string error;
    if (!MeasureDifficulty(request, rows, error)) {
        err << "crewrun bot: " << error << "\n";
        return 1;
    }
    for (const LevelDifficulty& r : rows) {
        // Figures are rounded for reading only: a win rate of 0.875 prints as 88%, a mean of 12.34
        // followers as 12.3. The report and the plot get the rows unrounded.
        out << "level " << r.level << " (" << r.scene << "): won " << r.wins << " of " << r.runs
            << " (" << std::lround(r.WinRate() * 100.0) << "%), "
            << std::round(r.meanFollowers * 10.0) / 10.0 << " followers on average; lost at";
        // Every cause is listed, also those with no losses, so the lines of all levels have the
        // same shape.
        for (int c = 0; c < kLossCauses; ++c)
            out << (c ? ", " : " ") << LossCauseName(LossCause(c)) << " " << r.losses[size_t(c)];
        out << "\n";
    }
    // The curve's rules are written for the casual player.
    if (o.skill.name == "casual")
        for (const std::string& failure : CurveRuleFailures(rows))
            out << "curve: " << failure << "\n";
    // The table is printed before any file is written, so a failed write still leaves the results
    // on the output.
    if (!o.report.empty() && !WriteFile(o.report, DifficultyJson(rows).dump(1) + "\n", err))
        return 1;
    if (!o.plot.empty()) {
        // Gives for example "Difficulty for the casual pilot, 20 runs per level".
        std::string title = "Difficulty for the ";
        title.append(o.skill.name).append(" pilot, ").append(std::to_string(o.runs));
        title.append(o.runs == 1 ? " run" : " runs").append(" per level");
        if (!WriteFile(o.plot, DifficultySvg(rows, title), err)) return 1;
    }
    // A broken curve rule is printed but does not change the exit code; only a failed measurement
    // or write does.
    return 0;
}

int RunBot(const BotOptions& o, std::ostream& out, std::ostream& err) {
    std::string assets = o.assets.empty() ? DefaultAssetRoot() : o.assets;
    // Lives until the function returns, because assets points to the overlay's root from then on
    // and all later loading goes through it.
    std::unique_ptr<LevelOverlay> overlay;
    if (!o.levelsDir.empty()) {
        std::string why;
        overlay = LevelOverlay::Make(assets, o.levelsDir, why);
        if (!overlay) {
            err << "crewrun bot: " << why << "\n";
            return 1;
        }
        assets = overlay->Root();
    }
    std::vector<std::string> levels;
    std::string error;
    if (!ReadLevelSet(assets, levels, error)) {
        err << "crewrun bot: " << error << "\n";
        return 1;
    }
    // Possible only now that the set is read. With --all the level is 0 and passes. A number
    // beyond the set returns 2, while the other failures in this function return 1.
    if (o.level > int(levels.size())) {
        err << "crewrun bot: --level " << o.level << ": the set has " << levels.size()
            << " levels\n";
        return 2;
    }
    // Branches off before the trace file is opened and before any engine is made in this process.
    if (o.runs > 0) return RunDifficulty(o, assets, out, err);

    std::ofstream traceFile;
    if (!o.trace.empty()) {
        // Opened once and passed to every round, so the rounds follow each other in one file;
        // older contents are dropped.
        traceFile.open(o.trace, std::ios::trunc);
        if (!traceFile) {
            err << "crewrun bot: cannot write '" << o.trace << "'\n";
            return 1;
        }
    }
    std::vector<BotRun> all;
    bool ok = true;
    // A stopped round ends the repeats but not the function: what was collected is still reported,
    // and the exit code is then 1. A round that never started returns at once without a report.
    for (int round = 0; round < o.repeat && ok; ++round) {
        const RoundEnd end = PlayRound(o, assets, levels, round, traceFile, all, err);
        if (end == RoundEnd::NotStarted) return 1;
        ok = end == RoundEnd::Played;
    }

    // The ordered type keeps the keys in the order they are added, so the entries read the same
    // way each time.
    nlohmann::ordered_json report = nlohmann::ordered_json::array();
    int lost = 0;
    for (const BotRun& run : all) {
        const BotResult& r = run.result;
        nlohmann::ordered_json entry = {{"level", r.level},
                                        {"scene", r.scene},
                                        {"won", r.won},
                                        {"seconds", std::round(r.seconds * 100.0) / 100.0},
                                        {"followers", r.followers},
                                        {"tinted", r.tinted},
                                        {"seed", run.seed}};
        // A won level has no such key, since the stored cause means something only for a loss.
        if (!r.won) entry["cause"] = std::string(LossCauseName(run.cause));
        report.push_back(std::move(entry));
        out << "level " << r.level << " (" << r.scene << "): " << (r.won ? "won" : "lost") << " in "
            << std::round(r.seconds * 10.0) / 10.0 << " s, " << r.followers << " followers, "
            << r.tinted << " tinted\n";
        if (!r.won) ++lost;
    }
    // Written before ok is tested, so a run stopped halfway leaves its finished levels in the
    // report.
    if (!o.report.empty() && !WriteFile(o.report, report.dump(1) + "\n", err)) return 1;
    if (!ok) return 1;
    // Winning is the point of --mode win; losing is the point of --mode crash.
    const bool asMeant = o.mode == BotMode::Win ? lost == 0 : lost == int(all.size());
    // With --mode win a single lost level gives 1. With --mode crash every level must be lost: 3
    // of 3 gives 0, 2 of 3 gives 1.
    return asMeant ? 0 : 1;
}

}  // namespace

int BotCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    BotOptions o;
    std::string error;
    // The callbacks write into o during Parse, so o is declared first and read only after Parse
    // has succeeded.
    const ArgParser parser = BotParser(o);
    if (!parser.Parse(args, error)) {
        return UsageError(err, "bot", error);
    }
    // Comes before the checks of combinations, so --help works without --level or --all.
    if (o.help) {
        out << parser.Usage();
        return 0;
    }
    // The two sides are equal when neither option is given (false and false) or both are (true and
    // true); exactly one of them makes them differ.
    if (o.all == (o.level > 0)) {
        return UsageError(err, "bot", "give either --level N or --all");
    }
    // The parser accepts no --jobs or --runs below 1, so 0 can only mean that the option was left
    // out.
    if (o.runs == 0 && (o.jobs > 0 || !o.plot.empty()))
        return UsageError(err, "bot", "--jobs and --plot go with --runs N");
    // The runs play in separate processes: one trace, store or screenshot folder for all of
    // them would be written by many at once.
    if (o.runs > 0 &&
        (!o.trace.empty() || !o.store.empty() || !o.screenshots.empty() || o.repeat != 1))
        return UsageError(err, "bot",
                          "--runs plays each level apart: --trace, --store, --screenshots and "
                          "--repeat go without it");
    return RunBot(o, out, err);
}

}  // namespace crewrun

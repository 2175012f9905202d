// The best run watched again: a run played from the menu keeps its record when it is the best;
// the record replays headless (--replay) and from the menu's WATCH BEST RUN to the same lives
// lost, the same level change and the same score, changes none of the player's files, and a
// record of another build, a damaged one or none at all is refused with a clear word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "support/recorded_flights.h"
#include "support/test_river.h"

namespace zv::test {
namespace {

// PLAY, level 1 flown into level 2 (the recorded flight), then four crashes into the banks
// there, each but the last followed by RESUME: game over in level 2.
std::string played_run_script(double& ends_at) {
    std::istringstream flight(read_text(kRecordedFlights + "menu_to_level_2.txt"));
    std::string script, line;
    while (std::getline(flight, line))
        if (!line.empty() && line[0] != '#' && line.find(" print ") == std::string::npos) script += line + "\n";
    double t = last_event_time(kRecordedFlights + "menu_to_level_2.txt") + 3.5;
    for (int crash = 0; crash < 4; ++crash) {
        script += std::to_string(t) + (crash == 0 ? " click start_button\n" : " click resume_button\n");
        script += std::to_string(t + 0.2) + " tap 360 700\n";
        script += std::to_string(t + 0.5) + (crash % 2 == 0 ? " stick -1 0\n" : " stick 1 0\n");
        script += std::to_string(t + 2.5) + " stick 0 0\n";
        t += 3.5;
    }
    ends_at = t;
    return script + std::to_string(t) + " print run_tally.over\n" + std::to_string(t) + " print run_tally.score\n";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the record after "events": what happened in the run as it was played.
std::vector<std::string> recorded_events(const std::string& record) {
    std::vector<std::string> lines = lines_of(record), events;
    auto at = std::find(lines.begin(), lines.end(), "events");
    for (++at; at != lines.end(); ++at) events.push_back(at->rfind("end ", 0) == 0 ? *at : "event " + *at);
    return events;
}

// The events with each scene's step left out: a scene shows once its loading is done, which
// takes as many frames, not steps, at any display rate; every life is lost on its own step.
std::vector<std::string> without_scene_steps(std::vector<std::string> events) {
    for (std::string& line : events)
        if (auto at = line.find(" scene "); line.starts_with("event ") && at != std::string::npos)
            line = "event" + line.substr(at);
    return events;
}

// Every file of the data folder and its bytes: the lock and the reminders aside (the game sets
// its reminders again whenever it quits).
std::map<std::string, std::string> data_files(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("data")))
        if (entry.path().filename() != "zorvatel.lock" && entry.path().filename() != "notifications.json")
            files[entry.path().filename().string()] = read_text(entry.path().string());
    return files;
}

struct PlayedRun {
    PlayedRun() {
        double ends_at = 0;
        std::string input = folder.write("played.txt", played_run_script(ends_at));
        result = run_game(folder, "--input " + input + " --seconds " + std::to_string(ends_at + 0.5));
        record = read_text(folder.file("data/best_run_record.txt"));
    }
    std::string record_path() const { return folder.file("data/best_run_record.txt"); }
    TempFolder folder;
    ProgramResult result;
    std::string record;
};

TEST(RunReplay, ARecordReplayedHeadlessLosesTheSameLivesReachesTheSameLevelAndScoresTheSame) {
    PlayedRun run;
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const std::vector<std::string> played = lines_of(run.result.out);
    ASSERT_EQ(played.size(), 2u) << run.result.out;
    ASSERT_EQ(played[0], "run_tally.over=true") << "the run as played ends in a game over";
    const std::string score = played[1].substr(played[1].find('=') + 1);
    ASSERT_GT(std::stoi(score), 2500) << "level 1's wall and more";
    ASSERT_FALSE(run.record.empty()) << "the best run keeps its record";
    const auto files_before = data_files(run.folder);

    // The frame times a replay gives the same run at (the run was played at 1/60 s): game rules
    // act on the physics steps, so a faster display plays the same run.
    for (const char* frame_time : {"0.016666666666666666", "0.006944444444444444", "0.004166666666666667"}) {
        ProgramResult replay = run_game(run.folder, "--replay " + run.record_path() + " --frame-time " + frame_time);
        ASSERT_EQ(replay.exit_code, 0) << frame_time << ": " << replay.err;
        const std::vector<std::string> replayed = lines_of(replay.out);
        EXPECT_EQ(without_scene_steps(replayed), without_scene_steps(recorded_events(run.record)))
            << frame_time << ": " << replay.out;
        EXPECT_EQ(std::count_if(replayed.begin(), replayed.end(),
                                [](const std::string& line) { return line.ends_with(" scene 2"); }),
                  1)
            << frame_time << ": level 2 reached";
        ASSERT_FALSE(replayed.empty());
        EXPECT_TRUE(replayed.back().starts_with("end ")) << frame_time << ": " << replay.out;
        EXPECT_NE(replayed.back().find(" score " + score + " level 2 "), std::string::npos)
            << frame_time << ": the score as played, in level 2: " << replayed.back();
    }
    EXPECT_EQ(data_files(run.folder), files_before) << "a replay writes none of the player's files";
}

TEST(RunReplay, ARecordThatIsNotThisGamesOrNoRecordIsRefusedHeadless) {
    PlayedRun run;
    ASSERT_FALSE(run.record.empty()) << run.result.err;
    const std::string build_line = lines_of(run.record)[1];
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = run.record;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;  // the file given; empty: none
        const char* told;
    };
    const std::vector<Case> cases = {
        {"another version", with("build 0.", "build 9."), "recorded by another version of the game"},
        {"other scenes", with(" scenes ", " scenes f"), "recorded by another version of the game"},
        {"cut short", run.record.substr(0, run.record.size() / 2), "the record is damaged"},
        {"not a record", "hello\n", "the record is damaged (line 1: it is not a run record)"},
        {"a field of no class", with("field moveupautomatic.speed", "field nobody.speed"),
         "it names nobody.speed, which this game does not have"},
        {"no end", run.record.substr(0, run.record.find("end ")), "the record holds no end of the run"},
        {"no file", "", "there is no record of a run"},
    };
    for (const Case& c : cases) {
        std::string path = run.folder.file("given.txt");
        std::filesystem::remove(path);
        if (!c.text.empty()) run.folder.write("given.txt", c.text);
        ProgramResult replay = run_game(run.folder, "--replay " + path);
        EXPECT_EQ(replay.exit_code, 2) << c.name << ": " << replay.err;
        EXPECT_NE(replay.err.find(c.told), std::string::npos) << c.name << ": " << replay.err;
        EXPECT_EQ(replay.out, "") << c.name;
    }
}

// A record whose run does not play out as it says (its input taken out, its end changed) is
// replayed, and the replay says that it went another way.
TEST(RunReplay, AReplayThatGoesAnotherWayThanItsRecordSaysSo) {
    PlayedRun run;
    ASSERT_FALSE(run.record.empty()) << run.result.err;
    const std::size_t input_at = run.record.find("\ninput\n") + 7, events_at = run.record.find("events\n");
    std::string end_changed = run.record;
    end_changed.replace(end_changed.find(" score ") + 7, 1, "9");
    for (const std::string& text : {run.record.substr(0, input_at) + run.record.substr(events_at), end_changed}) {
        run.folder.write("given.txt", text);
        ProgramResult replay = run_game(run.folder, "--replay " + run.folder.file("given.txt"));
        EXPECT_EQ(replay.exit_code, 1) << replay.err;
        EXPECT_NE(replay.err.find("the replay went another way than the recorded run"), std::string::npos)
            << replay.err;
    }
}

// Enough seconds for the watched run to load, play out and show its end.
std::string watch_seconds(const std::string& record) {
    std::string end = lines_of(record).back();  // "end STEP score ..."
    double steps = std::stod(end.substr(4));
    return std::to_string(0.5 + 1 + steps * 0.02 + 5);
}

TEST(RunReplay, WatchBestRunIsOnTheMenuOnlyOnceARecordIsKeptAndPlaysTheRunInTheGame) {
    TempFolder fresh;
    ProgramResult none = run_game(fresh, "--seconds 0.5 --print watch_button:active");
    EXPECT_EQ(none.out, "watch_button:active=false\n") << none.err;

    PlayedRun run;
    ASSERT_FALSE(run.record.empty()) << run.result.err;
    const auto files_before = data_files(run.folder);
    std::string input = run.folder.write("watch.txt", "0.2 print watch_button:active\n0.5 click watch_button\n"
                                                      "20 print replay_bar:active\n20 print scene\n");
    ProgramResult watched = run_game(run.folder, "--input " + input + " --seconds " + watch_seconds(run.record) +
                                                     " --print scene --print data.cash --log " +
                                                     run.folder.file("log.txt"));
    ASSERT_EQ(watched.exit_code, 0) << watched.err;
    EXPECT_EQ(watched.out, "watch_button:active=true\nreplay_bar:active=true\nscene=1 1\n"
                           "scene=0 menu\ndata.cash=5\n")
        << "watched in level 1, then back in the menu with the player's own cash";
    EXPECT_NE(read_text(run.folder.file("log.txt")).find("watched run: " + lines_of(run.record).back()),
              std::string::npos)
        << "the run watched ends as it was played";
    EXPECT_EQ(data_files(run.folder), files_before);
}

// The watched run ends as the played one did and looks up the table of best runs: a damaged
// table is the player's to keep aside, at the next run of their own, not the replay's.
TEST(RunReplay, AWatchedRunMovesNoFileNotEvenADamagedTable) {
    PlayedRun run;
    ASSERT_FALSE(run.record.empty()) << run.result.err;
    run.folder.write("data/best_runs.txt", "not a table\n");
    const auto files_before = data_files(run.folder);
    std::string input = run.folder.write("watch.txt", "0.5 click watch_button\n");
    ProgramResult watched = run_game(run.folder, "--input " + input + " --seconds " + watch_seconds(run.record) +
                                                     " --log " + run.folder.file("log.txt"));
    ASSERT_EQ(watched.exit_code, 0) << watched.err;
    EXPECT_NE(read_text(run.folder.file("log.txt")).find("watched run: end"), std::string::npos);
    EXPECT_EQ(data_files(run.folder), files_before);
}

TEST(RunReplay, TheWayOutLeavesAWatchedRunAtAnyMoment) {
    struct Case {
        const char* name;
        const char* press;
    };
    for (const Case& c : {Case{"Escape", "8 key escape down\n8.05 key escape up\n"},
                          Case{"LEAVE", "8 click replay_leave\n"}}) {
        PlayedRun run;
        ASSERT_FALSE(run.record.empty()) << run.result.err;
        const auto files_before = data_files(run.folder);
        std::string input = run.folder.write(
            "watch.txt", std::string("0.5 click watch_button\n7.9 print replay_bar:active\n") + c.press +
                             "9 print scene\n9 print data.cash\n9 print watch_button:active\n");
        ProgramResult left = run_game(run.folder, "--input " + input + " --seconds 9.2 --log " +
                                                      run.folder.file("log.txt"));
        ASSERT_EQ(left.exit_code, 0) << c.name << ": " << left.err;
        EXPECT_EQ(left.out, "replay_bar:active=true\nscene=0 menu\ndata.cash=5\nwatch_button:active=true\n")
            << c.name;
        EXPECT_NE(read_text(run.folder.file("log.txt")).find("watched run left"), std::string::npos) << c.name;
        EXPECT_EQ(data_files(run.folder), files_before) << c.name;
    }
}

TEST(RunReplay, ABestRunThatCannotBeWatchedIsToldAndADamagedOneKeptAside) {
    struct Case {
        const char* name;
        bool damaged;
        const char* told;
    };
    for (const Case& c : {Case{"damaged", true, "cannot watch the best run: the record is damaged"},
                          Case{"another version", false, "cannot watch the best run: the run was recorded by another"}}) {
        PlayedRun run;
        ASSERT_FALSE(run.record.empty()) << run.result.err;
        std::string changed = run.record;
        if (c.damaged) changed.resize(changed.size() / 3);
        else changed.replace(changed.find("build 0."), 8, "build 7.");
        run.folder.write("data/best_run_record.txt", changed);
        std::string input = run.folder.write("watch.txt", "0.5 click watch_button\n2 print scene\n");
        ProgramResult tried = run_game(run.folder, "--input " + input + " --seconds 2.2 --log " +
                                                       run.folder.file("log.txt"));
        ASSERT_EQ(tried.exit_code, 0) << c.name << ": " << tried.err;
        EXPECT_EQ(tried.out, "scene=0 menu\n") << c.name << ": the menu stays";
        EXPECT_NE(read_text(run.folder.file("log.txt")).find(c.told), std::string::npos) << c.name;
        bool kept_aside = false;
        for (const auto& entry : std::filesystem::directory_iterator(run.folder.file("data")))
            kept_aside = kept_aside || entry.path().filename().string().rfind("best_run_record.txt.bad-", 0) == 0;
        EXPECT_EQ(kept_aside, c.damaged) << c.name;
        EXPECT_EQ(std::filesystem::exists(run.folder.file("data/best_run_record.txt")), !c.damaged) << c.name;
    }
}

}  // namespace
}  // namespace zv::test

// The grubbly program end to end: flags, script checking, headless shots, exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/InstanceLock.hpp"

namespace fs = std::filesystem;

namespace {

// What one finished run left behind. The code stays -1 when the status is not that of a normal
// exit.
struct Outcome {
    int code = -1;
    std::string err, out;
};

struct App : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grubbly_app_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Put before the program on the command line (`env ...`).
    std::string prefix;
    Outcome run(const std::string& args,
                const fs::path& exe = fs::path(GRUBBLY_TEST_BINARY_DIR) / "grubbly") {
        const fs::path err = dir / "stderr.txt", out = dir / "stdout.txt";
        std::ostringstream cmd; // streamed: GCC 12 warns falsely on the same sum of strings
        cmd << prefix << " '" << exe.string() << "' --data-dir '" << (dir / "data").string() << "' " << args
            << " >'" << out.string() << "' 2>'" << err.string() << "'";
        Outcome r;
        const int status = std::system(cmd.str().c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(err);
        r.out = slurp(out);
        return r;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Starts the program without waiting; its stderr goes to dir/stderr.txt.
    pid_t start(const std::vector<std::string>& args) {
        const fs::path exe = fs::path(GRUBBLY_TEST_BINARY_DIR) / "grubbly";
        const std::string data = (dir / "data").string(), err = (dir / "stderr.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            std::vector<std::string> all = {exe.string(), "--data-dir", data};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    std::string errText() {
        std::ifstream in(dir / "stderr.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string script(const std::string& text) {
        const auto p = dir / "run.txt";
        std::ofstream(p) << text;
        return p.string();
    }
};

} // namespace

TEST_F(App, ScriptErrorsStopBeforeAnythingRunsWithTheLineNumber) {
    const fs::path shot = dir / "never.png";
    const Outcome r =
        run("--headless --script '" + script("shot " + shot.string() + "\nwait 100\nfly 1 2\n") + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 3: unknown command 'fly'"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(App, BadFlagsExitWithTwoAndSayWhy) {
    // The error, then one line pointing to --help: the error stays on the screen.
    const struct {
        std::string args, said;
    } cases[] = {
        {"--headless --screen 0x0", "grubbly: --screen wants WIDTHxHEIGHT"},
        {"--headless --script '" + (dir / "absent.txt").string() + "'", "absent.txt"},
        {"--bogus", "grubbly: unknown option --bogus\n"},
        {"--version=1", "grubbly: --version takes no value\n"},
        {"--quiet=yes", "grubbly: --quiet takes no value\n"},
        {"--help=all", "grubbly: --help takes no value\n"},
        {"--headless=1", "grubbly: --headless takes no value\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err.rfind("grubbly: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find("grubbly --help"), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(App, HeadlessScriptWritesShotsAtTheDevicePixelSizeAndStopsWhenTheGameQuits) {
    const fs::path shot = dir / "frame.png", late = dir / "late.png";
    const std::string text =
        "wait 500\ntap 10 10\ndrag 10 10 100 100 200\nevent suspend\nevent resume\nshot " + shot.string() +
        "\nwait 500\nkey back\ntap 191 188\nshot " + late.string() + "\n";
    // Size, seed and clock are fixed, so the taps in the script meet the same screens each time.
    const Outcome r =
        run("--headless --screen 960x640 --seed 7 --now 2014-03-01T12:30 --script '" + script(text) + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(shot));
    // PNG header: width and height are big-endian at bytes 16 and 20.
    std::ifstream in(shot, std::ios::binary);
    // The first 24 bytes are the signature (8), the length and type of the first chunk (4 + 4),
    // then width and height (4 + 4). Starting from zeros, a truncated file fails the comparison.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    // 960 is stored as the bytes 0, 0, 3, 192, since 3 * 256 + 192 = 960; the height 640 as 0, 0,
    // 2, 128.
    EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 960);
    EXPECT_EQ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23], 640);
    // The tap on the first screen leads to the menu, whose back key asks first; its "YES" (where the
    // engine's alert puts it on a 512-point screen) quits the app: the script stops.
    EXPECT_FALSE(fs::exists(late));

    EXPECT_EQ(run("--headless").code, 0); // no script: a few frames and out
}

// The script itself is valid, so the failure comes during the run and gives code 1, not the 2 of a
// refused script.
TEST_F(App, AShotThatCannotBeWrittenFailsTheRun) {
    const Outcome r = run("--headless --script '" + script("shot /nonexistent-dir/x.png\n") + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

// A shot or the chart goes to a new file or over a regular one, never over a device node, a fifo
// or a link (which would replace the node, or write where the link points).
TEST_F(App, AShotOrTheChartNeverReplacesADeviceNodeOrALink) {
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "secret";
    const fs::path node = dir / "node.png", link = dir / "link.png", fifo = dir / "fifo.png";
    if (geteuid() == 0)
        ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0); // as /dev/full is
    else
        ASSERT_EQ(mkfifo(node.c_str(), 0644), 0);
    fs::create_symlink(victim, link);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const auto kind = fs::symlink_status(node).type();
    const Outcome shots =
        run("--headless --script '" +
            script("wait 100\nshot " + link.string() + "\nshot " + fifo.string() + "\n") + "'");
    EXPECT_EQ(shots.code, 1);
    EXPECT_NE(shots.err.find("line 2: could not write"), std::string::npos) << shots.err;
    EXPECT_NE(shots.err.find("line 3: could not write"), std::string::npos) << shots.err;
    const Outcome chart =
        run("--headless --seed 1 --now 2024-03-01T10:00 --autoplay 1 --autoplay-chart " + node.string());
    EXPECT_EQ(chart.code, 1);
    EXPECT_NE(chart.err.find("could not write"), std::string::npos) << chart.err;
    EXPECT_EQ(fs::symlink_status(node).type(), kind);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(slurp(victim), "secret");
}

TEST_F(App, ScriptMustBeAReasonableRegularFile) {
    fs::create_directories(dir / "a-folder");
    // 2,097,152 characters on a single line: a regular file, refused for its size.
    const std::string big = script(std::string(2u << 20, '#'));
    // Three ways to be unsuitable: a folder, a device that never reaches an end of file, and an
    // oversized file. Each message must contain the path it was given.
    for (const std::string& path : {(dir / "a-folder").string(), std::string("/dev/zero"), big}) {
        const Outcome r = run("--headless --script '" + path + "'");
        EXPECT_EQ(r.code, 2) << path;
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
}

// Escape and bell bytes in an unknown command must come out as the visible text \x1b and \x07.
// Printed raw, they would act on the terminal that shows the message.
TEST_F(App, ControlBytesOfABadLineAreNotEchoedRaw) {
    const Outcome r = run("--headless --script '" + script("wait 1\n\x1b[2Jfly\x07 1\n") + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2: unknown command '\\x1b[2Jfly\\x07'"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    // Both sides are positive numbers, yet together they make 268,435,456 pixels; the size is
    // refused with the same code as 0x0.
    EXPECT_EQ(run("--headless --screen 16384x16384").code, 2);
}

TEST_F(App, TermAndIntEndAHeadlessRunWithTheSaveClosed) {
    for (int sig : {SIGTERM, SIGINT}) {
        // 200 waits of 3,600,000 ms make 200 hours of game time, so the script does not end by
        // itself before the signal comes.
        std::string forever; // headless time runs as fast as the machine allows: make it days
        for (int i = 0; i < 200; ++i)
            forever += "wait 3600000\n";
        // --verbose: "DB CLOSED" is an informational line.
        const pid_t pid = start({"--headless", "--verbose", "--script", script(forever)});
        ASSERT_GT(pid, 0);
        // Let it reach the long wait (the save is open once the first scene is up).
        for (int i = 0; i < 200 && !fs::exists(dir / "data" / "Documents" / "data.db") &&
                        !fs::exists(dir / "data" / "data.db");
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The save file appearing only shows that start-up has got that far; the pause gives the
        // program time to move on into the script.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int status = 0;
        pid_t done = 0;
        // Polls for up to about 5 seconds (500 times 10 ms) without blocking, so a program that
        // ignores the signal fails the test instead of hanging it.
        for (int i = 0; i < 500 && done == 0; ++i) {
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            // Killed and reaped before failing, so that no process is left writing to the folder
            // TearDown() removes.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "signal " << sig << " did not end the run";
        }
        // A signal left to its default action would end the process without a normal exit. The
        // program has to catch it, close the save and return 128 plus the number: 143 for SIGTERM
        // (15), 130 for SIGINT (2).
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed it instead of ending the run";
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_NE(errText().find("DB CLOSED"), std::string::npos) << errText();
    }
}

TEST_F(App, AShotOntoAFullDiskFailsAndLeavesNoFile) {
    // Mounting needs privileges, and even root may lack them in a container, so both cases skip
    // the test rather than fail it.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tiny tmpfs";
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    {
        // 64 KiB offered to a 16 KiB disk uses up all its space. The inner block closes the
        // stream, so the filler is written out before the program starts.
        std::ofstream fill(disk / "filler");
        fill << std::string(64 * 1024, 'x'); // as much as fits
    }
    const fs::path shot = disk / "frame.png";
    const Outcome r = run("--headless --script '" + script("wait 100\nshot " + shot.string() + "\n") + "'");
    std::vector<std::string> left;
    // Listed while the disk is still mounted; its contents are out of reach after the unmount.
    for (const auto& e : fs::directory_iterator(disk))
        left.push_back(e.path().filename().string());
    // Unmounted before the checks, because TearDown() cannot delete a folder that is still a mount
    // point. MNT_DETACH takes it out of the tree even if something still uses it.
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 2: could not write"), std::string::npos) << r.err;
    EXPECT_EQ(left, std::vector<std::string>{"filler"}); // no empty picture, no temporary file
}

TEST_F(App, ASecondCopyOnTheSameDataFolderSaysSoAndTouchesNothing) {
    const fs::path data = dir / "data";
    // The test process plays the first copy: it holds the lock until this object goes out of scope
    // at the end of the test, so the run below meets a taken folder.
    eng::InstanceLock first(data.string()); // another copy is running on it
    ASSERT_EQ(first.state(), eng::InstanceLock::State::Held);
    const Outcome r =
        run("--headless --script '" + script("wait 100\nshot " + (dir / "x.png").string() + "\n") + "'");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    // No save, no caches, no device id: only the lock the first copy made.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(data))
        left.push_back(e.path().filename().string());
    // An exact list, so a file of whatever name that the refused copy created would be noticed.
    EXPECT_EQ(left, std::vector<std::string>{"grubbly.lock"});
}

TEST_F(App, TheLockGoesWithTheCopyThatHeldIt) {
    EXPECT_EQ(run("--headless").code, 0);
    EXPECT_EQ(run("--headless").code, 0); // the first run's lock went when it ended
    // Taken by the test itself on the folder both runs used; Held means that neither of them still
    // owns it.
    eng::InstanceLock after((dir / "data").string());
    EXPECT_EQ(after.state(), eng::InstanceLock::State::Held);
}

TEST_F(App, VersionHelpWithDefaultsAndLogLevels) {
    const Outcome v = run("--version");
    EXPECT_EQ(v.code, 0);
    // Compared whole: the version goes to standard output with nothing before or after it.
    EXPECT_EQ(v.out, "grubbly 1.1.1\n");
    const Outcome h = run("--help");
    EXPECT_EQ(h.code, 0);
    for (const char* want : {"--data-dir DIR", "(default: 1136x640", "(default: Desktop)", "--verbose",
                             "--quiet", "--version", "F11"})
        EXPECT_NE(h.out.find(want), std::string::npos) << want << " in\n" << h.out;

    // A broken keys.json is worth a warning; starting up is not worth a line.
    fs::create_directories(dir / "data");
    // This file stays for the next two runs: the plain one must warn about it, and the quiet one
    // must print nothing at all, warnings included.
    std::ofstream(dir / "data" / "keys.json") << "{ broken";
    const Outcome plain = run("--headless");
    EXPECT_EQ(plain.code, 0);
    EXPECT_NE(plain.err.find("[warn] keys:"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("[info]"), std::string::npos) << plain.err;
    const Outcome quiet = run("--headless --quiet");
    EXPECT_EQ(quiet.err, "") << quiet.err;
    // The two flags contradict each other, and the pair is refused as a bad command line instead
    // of one of them winning.
    EXPECT_EQ(run("--verbose --quiet").code, 2);
    // Also removes the broken keys.json, and makes the next run create its save anew.
    fs::remove_all(dir / "data");
    const Outcome verbose = run("--headless --verbose"); // a fresh save: its making is told
    EXPECT_NE(verbose.err.find("[info]"), std::string::npos) << verbose.err;
}

// Without a display SDL would draw nowhere and the game would run unseen until killed: a window
// build says so and stops, pointing to --headless, which needs no display at all.
TEST_F(App, NoDisplayNoWindowButAWordAndHeadlessStillPlays) {
    fs::create_directories(dir / "run");
    prefix = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" +
             (dir / "run").string() + "' timeout 30";
    const Outcome window = run("");
    EXPECT_EQ(window.code, 1) << window.err;
    EXPECT_NE(window.err.find("cannot open a window: there is no display"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("--headless"), std::string::npos) << window.err;
    const fs::path shot = dir / "shot.png";
    const Outcome headless =
        run("--headless --script '" + script("wait 100\nshot " + shot.string() + "\n") + "'");
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_TRUE(fs::exists(shot));
}

// The manual page (packaging/grubbly.6) keeps up with the program: every option --help lists.
TEST_F(App, TheManualNamesEveryOption) {
    const Outcome h = run("--help");
    const std::string manual = slurp(fs::path(GRUBBLY_SOURCE_DIR) / "packaging" / "grubbly.6");
    ASSERT_FALSE(manual.empty());
    std::istringstream lines(h.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        std::string flag = line.substr(2, line.find(' ', 2) - 2), troff;
        for (char c : flag)
            troff += c == '-' ? std::string("\\-") : std::string(1, c);
        bool listed = false; // as the tag of an entry: ".B \-\-quiet" or ".BI \-\-seed " N""
        for (const char* macro : {"\n.B ", "\n.BI "})
            for (const char* after : {"\n", " "})
                listed = listed || manual.find(macro + troff + after) != std::string::npos;
        EXPECT_TRUE(listed) << flag << " is not in packaging/grubbly.6";
        ++options;
    }
    EXPECT_GT(options, 10) << h.out;
}

// The build folder carries everything the game loads, and finds it from where the program is:
// a copy moved elsewhere draws its art; a program without its data stops and says why.
TEST_F(App, AMovedBuildFindsItsArtAndOneWithoutItSaysWhy) {
    const fs::path build(GRUBBLY_TEST_BINARY_DIR), moved = dir / "moved";
    fs::create_directories(moved);
    // Only the program is copied at first, without the media folder beside it, so the first run
    // has no data to find.
    fs::copy_file(build / "grubbly", moved / "grubbly");
    fs::permissions(moved / "grubbly", fs::perms::owner_exec, fs::perm_options::add);
    const Outcome bare = run("--headless", moved / "grubbly");
    EXPECT_EQ(bare.code, 1);
    EXPECT_NE(bare.err.find("cannot find the game's data"), std::string::npos) << bare.err;
    EXPECT_FALSE(fs::exists(dir / "data")); // stopped before anything was made

    std::error_code ec;
    // Hard links spare copying the media, but they cannot cross file systems, and the temporary
    // folder may be on another one than the build; then the files are really copied.
    fs::copy(build / "media", moved / "media",
             fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
    if (ec) fs::copy(build / "media", moved / "media", fs::copy_options::recursive);
    const fs::path shot = dir / "moved.png";
    const Outcome r = run("--headless --screen 960x640 --script '" +
                              script("wait 1500\nshot " + shot.string() + "\n") + "'",
                          moved / "grubbly");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(shot));
    // The exit code and the picture alone would not reveal art that failed to load, so the log is
    // searched as well.
    EXPECT_EQ(r.err.find("missing"), std::string::npos) << r.err; // no image, font or sound
}

// Plays two days twice with the same seed, clock and model, each time from a new save. The two
// reports have to match byte for byte, so anything in them that depended on the real time or on
// leftovers of the first run would show.
TEST_F(App, AutoplayWritesADayALineAndAChartAndPlaysTheSameGameAgain) {
    std::string reports[2];
    for (int i = 0; i < 2; ++i) {
        fs::remove_all(dir / "data"); // a new save each time
        const fs::path report = dir / ("days" + std::to_string(i) + ".jsonl"), chart = dir / "chart.png";
        const Outcome r = run("--headless --screen 480x320 --model iPhone --seed 5 --now 2024-03-01T10:00 "
                              "--autoplay 2 --autoplay-report '" +
                              report.string() + "' --autoplay-chart '" + chart.string() + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("2 of 2 days played"), std::string::npos) << r.out;
        reports[i] = slurp(report);
        std::ifstream in(chart, std::ios::binary);
        unsigned char h[24] = {};
        in.read(reinterpret_cast<char*>(h), 24);
        // Only the chart's width is checked: 1 * 256 + 224 = 480.
        EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 480);
    }
    EXPECT_EQ(reports[0], reports[1]);
    // One line for each day played, each ended by a newline, so two days give two.
    EXPECT_EQ(std::count(reports[0].begin(), reports[0].end(), '\n'), 2);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the report begins with day 1.
    EXPECT_EQ(reports[0].rfind("{\"day\":1,\"earned\":", 0), 0u) << reports[0];

    // Files it could not write are refused before anything is played or claimed.
    fs::remove_all(dir / "data");
    // An output path that cannot be written counts as a bad command line (2), and the missing save
    // below shows that no game was started for it.
    EXPECT_EQ(run("--headless --autoplay 1 --autoplay-report /nonexistent-dir/r.jsonl").code, 2);
    EXPECT_EQ(run("--headless --autoplay 1 --autoplay-chart /nonexistent-dir/c.png").code, 2);
    EXPECT_FALSE(fs::exists(dir / "data" / "Documents" / "data.db"));
}

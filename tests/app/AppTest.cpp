// The grubbly program end to end: flags, script checking, headless shots, exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string err;
};

struct App : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("grubbly_app_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(const std::string& args) {
        const fs::path exe = fs::path(GRUBBLY_TEST_BINARY_DIR) / "grubbly";
        const fs::path err = dir / "stderr.txt";
        std::ostringstream cmd; // streamed: GCC 12 warns falsely on the same sum of strings
        cmd << "'" << exe.string() << "' --data-dir '" << (dir / "data").string() << "' " << args
            << " >/dev/null 2>'" << err.string() << "'";
        Outcome r;
        const int status = std::system(cmd.str().c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(err);
        std::stringstream s;
        s << in.rdbuf();
        r.err = s.str();
        return r;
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
    const Outcome a = run("--headless --screen 0x0");
    EXPECT_EQ(a.code, 2);
    EXPECT_NE(a.err.find("--screen"), std::string::npos);
    const Outcome b = run("--headless --script '" + (dir / "absent.txt").string() + "'");
    EXPECT_EQ(b.code, 2);
    EXPECT_NE(b.err.find("absent.txt"), std::string::npos);
}

TEST_F(App, HeadlessScriptWritesShotsAtTheDevicePixelSizeAndStopsWhenTheGameQuits) {
    const fs::path shot = dir / "frame.png", late = dir / "late.png";
    const std::string text =
        "wait 500\ntap 10 10\ndrag 10 10 100 100 200\nevent suspend\nevent resume\nshot " + shot.string() +
        "\nwait 500\nkey back\ntap 191 188\nshot " + late.string() + "\n";
    const Outcome r =
        run("--headless --screen 960x640 --seed 7 --now 2014-03-01T12:30 --script '" + script(text) + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(shot));
    // PNG header: width and height are big-endian at bytes 16 and 20.
    std::ifstream in(shot, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 960);
    EXPECT_EQ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23], 640);
    // The tap on the first screen leads to the menu, whose back key asks first; its "YES" (where the
    // engine's alert puts it on a 512-point screen) quits the app: the script stops.
    EXPECT_FALSE(fs::exists(late));

    EXPECT_EQ(run("--headless").code, 0); // no script: a few frames and out
}

TEST_F(App, AShotThatCannotBeWrittenFailsTheRun) {
    const Outcome r = run("--headless --script '" + script("shot /nonexistent-dir/x.png\n") + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

TEST_F(App, ScriptMustBeAReasonableRegularFile) {
    fs::create_directories(dir / "a-folder");
    const std::string big = script(std::string(2u << 20, '#'));
    for (const std::string& path : {(dir / "a-folder").string(), std::string("/dev/zero"), big}) {
        const Outcome r = run("--headless --script '" + path + "'");
        EXPECT_EQ(r.code, 2) << path;
        EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
}

TEST_F(App, ControlBytesOfABadLineAreNotEchoedRaw) {
    const Outcome r = run("--headless --script '" + script("wait 1\n\x1b[2Jfly\x07 1\n") + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2: unknown command '\\x1b[2Jfly\\x07'"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(run("--headless --screen 16384x16384").code, 2);
}

TEST_F(App, TermAndIntEndAHeadlessRunWithTheSaveClosed) {
    for (int sig : {SIGTERM, SIGINT}) {
        std::string forever; // headless time runs as fast as the machine allows: make it days
        for (int i = 0; i < 200; ++i)
            forever += "wait 3600000\n";
        const pid_t pid = start({"--headless", "--script", script(forever)});
        ASSERT_GT(pid, 0);
        // Let it reach the long wait (the save is open once the first scene is up).
        for (int i = 0; i < 200 && !fs::exists(dir / "data" / "Documents" / "data.db") &&
                        !fs::exists(dir / "data" / "data.db");
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 500 && done == 0; ++i) {
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "signal " << sig << " did not end the run";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed it instead of ending the run";
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_NE(errText().find("DB CLOSED"), std::string::npos) << errText();
    }
}

TEST_F(App, AShotOntoAFullDiskFailsAndLeavesNoFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a tiny tmpfs";
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    {
        std::ofstream fill(disk / "filler");
        fill << std::string(64 * 1024, 'x'); // as much as fits
    }
    const fs::path shot = disk / "frame.png";
    const Outcome r = run("--headless --script '" + script("wait 100\nshot " + shot.string() + "\n") + "'");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(disk))
        left.push_back(e.path().filename().string());
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 2: could not write"), std::string::npos) << r.err;
    EXPECT_EQ(left, std::vector<std::string>{"filler"}); // no empty picture, no temporary file
}

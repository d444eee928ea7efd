// The grubbly program end to end: flags, script checking, headless shots, exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A code of -1 stands for no normal exit; a real exit status lies between 0 and 255, so the two
// can't be confused.
struct Outcome {
    int code = -1;
    std::string err;
};

struct App : ::testing::Test {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so each relies on TearDown having emptied it.
    fs::path dir = fs::temp_directory_path() / ("grubbly_app_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments go to the shell as they are, so callers put their own quotes around paths.
    // std::system waits for the command to end, so stderr.txt is complete when it is read back.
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
    // Each call overwrites the same run.txt, so a test can hold one script at a time. The
    // temporary stream closes at the end of its statement, which puts the text on disk before the
    // program starts.
    std::string script(const std::string& text) {
        const auto p = dir / "run.txt";
        std::ofstream(p) << text;
        return p.string();
    }
};

} // namespace

// The bad command comes last, after a valid shot. A missing picture therefore shows that the whole
// script is checked before its first line runs.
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
        "\nkey back\nwait 500\nkey back\nshot " + late.string() + "\n";
    const Outcome r =
        run("--headless --screen 960x640 --seed 7 --now 2014-03-01T12:30 --script '" + script(text) + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(shot));
    // PNG header: width and height are big-endian at bytes 16 and 20.
    std::ifstream in(shot, std::ios::binary);
    // Zeroed, so a file shorter than 24 bytes fails the size checks instead of comparing stray
    // memory.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), 24);
    // For a width of 960 the bytes are 0, 0, 3, 192: 3 * 256 + 192.
    EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 960);
    EXPECT_EQ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23], 640);
    // The first screen's back key leads to the menu, whose back key quits the app: the script stops.
    EXPECT_FALSE(fs::exists(late));

    EXPECT_EQ(run("--headless").code, 0); // no script: a few frames and out
}

TEST_F(App, AShotThatCannotBeWrittenFailsTheRun) {
    // The script itself is well formed, so this fails while running and exits with 1, where bad
    // flags and bad scripts exit with 2.
    const Outcome r = run("--headless --script '" + script("shot /nonexistent-dir/x.png\n") + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

#include "platform/sdl/XdgUrlOpener.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

class XdgUrlOpenerTest : public ::testing::Test {
protected:
    XdgUrlOpenerTest() { engine::Log::SetConsoleEnabled(false); }
    ~XdgUrlOpenerTest() override { engine::Log::SetConsoleEnabled(true); }
    engine::ScopedLogCapture log;
};

TEST_F(XdgUrlOpenerTest, TheAddressReachesTheProgramAsOneArgumentWithoutAShell) {
    // A stand-in program that writes its arguments, one per line.
    const test::TempFolder dir("xdg");
    const auto out = dir / "args.txt";
    // The script appends, so a second launch, say for the refused file address, would show up as
    // an extra line.
    const auto script = dir.Write(
        "opener.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + out.string() + "'; done\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    platform::XdgUrlOpener opener(script.string());
    // A shell would cut this address at & and replace $(id); arriving unchanged shows neither
    // happened.
    EXPECT_TRUE(opener.Open("https://example.com/a?x=1&y=$(id)"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    ASSERT_TRUE(opener.WaitIdle(5000));
    std::ifstream in(out);
    std::string line;
    std::vector<std::string> args;
    while (std::getline(in, line)) args.push_back(line);
    EXPECT_THAT(args, ::testing::ElementsAre("https://example.com/a?x=1&y=$(id)"));
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("[UrlOpener] not an http or https address, not opened"));
}

TEST_F(XdgUrlOpenerTest, AMissingOrFailingProgramIsOneWarning) {
    {
        platform::XdgUrlOpener missing("/nonexistent/xdg-open");
        EXPECT_FALSE(missing.Open("https://example.com"));
    }
    {
        // This program starts but exits non-zero, so Open still returns true and the failure shows
        // only after the exit.
        platform::XdgUrlOpener failing("false");
        EXPECT_TRUE(failing.Open("https://example.com"));
        ASSERT_TRUE(failing.WaitIdle(5000));
    }
    const auto lines = log.Lines();
    // A wrong count ends the test here, because the indexing below needs both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("[UrlOpener] cannot run /nonexistent/xdg-open: "));
    EXPECT_THAT(lines[1], ::testing::StartsWith("[UrlOpener] false failed"));
}

}  // namespace

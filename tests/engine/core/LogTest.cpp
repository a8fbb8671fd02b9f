// Log lines reach the sinks whole: control characters from outside text are escaped, so a name
// cannot end a line early, forge a line of its own or carry a NUL byte.

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LogTest, ControlCharactersOfArgumentsAreEscaped) {
    struct Case {
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {"Plain/Name", "[InputScript] no object \"Plain/Name\""},
        {"\n[critical] forged", "[InputScript] no object \"\\x0a[critical] forged\""},
        {std::string("nul\0byte", 8), "[InputScript] no object \"nul\\x00byte\""},
        {"tab\there\r\x1b[31m\x7f", "[InputScript] no object \"tab\\x09here\\x0d\\x1b[31m\\x7f\""},
        {"ユーザー\\n", "[InputScript] no object \"ユーザー\\n\""},  // UTF-8 and backslashes stay
    };
    engine::Log::SetConsoleEnabled(false);
    for (const Case& c : cases) {
        engine::ScopedLogCapture log;
        engine::Log::Error("[InputScript] no object \"{0}\"", c.name);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    }
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace

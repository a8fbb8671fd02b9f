// Shader programs built at once or started and checked later: what fails is named in one line.

#include "GlFixture.h"

#include "platform/sdl/gl/GlProgram.h"

#include <string>

namespace {

// Builds the same sources in two ways, at once with Build or with Start followed by Finish, and
// expects the same result and the same log output from both. Each of the four cases runs both
// ways. The fixture supplies the GL context and skips the tests where there is none.
class GlProgramTest : public test::GlFixture {};

constexpr const char* kVertex = "in vec2 aCorner;\nvoid main() { gl_Position = vec4(aCorner, 0.0, 1.0); }\n";
constexpr const char* kFragment = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";
// Compiles, but has no main: the link fails.
constexpr const char* kNoMain = "out vec4 fragColor;\nvoid helper() { fragColor = vec4(1.0); }\n";
// Serves as either shader; the expected line tells which of the two was at fault.
constexpr const char* kBroken = "void main() { this is not glsl; }\n";

TEST_F(GlProgramTest, BuildAndStartFinishAnswerAlikeWithOneLineForWhatFails) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* line;  // the start of the one error line; empty for none
    };
    const Case cases[] = {
        {kVertex, kFragment, ""},
        {kBroken, kFragment, "[GlProgram] vertex shader of p does not compile: "},
        {kVertex, kBroken, "[GlProgram] fragment shader of p does not compile: "},
        {kVertex, kNoMain, "[GlProgram] p does not link: "},
    };
    for (const Case& c : cases) {
        for (const bool started : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (started ? " (started)" : " (built)"));
            // A new capture for each run, so the count of one line below covers this run alone.
            engine::ScopedLogCapture log;
            platform::GlProgram program;
            bool built = false;
            if (started) {
                program.Start("p", c.vertex, c.fragment, {{0, "aCorner"}});
                EXPECT_FALSE(program.IsValid()) << "not usable before it is checked";
                built = program.Finish();
                // The second call repeats the stored answer. If it logged the failure again, the
                // line count below would be 2.
                EXPECT_EQ(program.Finish(), built) << "checked once";
            } else {
                built = program.Build("p", c.vertex, c.fragment, {{0, "aCorner"}});
            }
            const bool expected = std::string(c.line).empty();
            EXPECT_EQ(built, expected);
            EXPECT_EQ(program.IsValid(), expected);
            if (expected) {
                EXPECT_TRUE(log.Lines().empty());
            } else {
                ASSERT_EQ(log.Lines().size(), 1u);
                // rfind with position 0 matches only at the start of the line. The rest is left
                // open, because the compile or link message that follows differs between drivers.
                EXPECT_EQ(log.Lines()[0].rfind(c.line, 0), 0u) << log.Lines()[0];
            }
        }
    }
}

}  // namespace

// Which OpenGL the clock draws with: the best dialect a display makes a context for, or the one ORVALDE_GL
// names, and what each dialect lets the renderer use.
#include "render/GlCapabilities.h"
#include "render/OpenGlCheck.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvalde {
namespace {

// Major version 0 marks an API the display does not have; Make tests for just that. The fields
// are, in order, ES, major, minor and core.
constexpr GlDialect kNone{false, 0, 0, false};

// A display as GLX or EGL answers: GLX makes the newest context it has up to the version asked for, and
// an older one where it has no newer; EGL makes one of at least the version asked for, or none.
struct FakeDisplay {
    // Decides what becomes of a desktop ask that is too new, and is handed on in the made context,
    // since ES contexts count just when they come through EGL.
    bool egl = false;
    GlDialect desktop = kNone;  // the newest desktop OpenGL it makes
    GlDialect es = kNone;       // the newest OpenGL ES it makes

    // With desktop 2.1 and an ask for 3.3, GLX returns a 2.1 context and EGL returns nothing. An
    // ask for ES that is too new gets nothing from either.
    std::optional<MadeContext> Make(const GlDialect& asked) const {
        const GlDialect& newest = asked.es ? es : desktop;
        if (newest.major == 0) return std::nullopt;
        const bool newEnough = newest.AtLeast(asked.major, asked.minor);
        if (!newEnough && (egl || asked.es)) return std::nullopt;
        // The context has the display's newest version, not the one asked for: an ask for ES 2.0
        // on a display with ES 3.2 yields 3.2. The choice still has to be the dialect asked for.
        GlDialect made = newest;
        // Core is worked out from the ask, so the core flag in a table row has no effect on the
        // answer. An older context given in place of 3.3 core is not core.
        made.core = !asked.es && asked.core && newEnough;
        const std::string version = std::to_string(made.major) + "." + std::to_string(made.minor);
        return MadeContext{made, egl, (made.es ? "OpenGL ES " : "OpenGL ") + version + " fake"};
    }
};

struct ChoiceCase {
    const char* name;
    FakeDisplay display;
    // Stands for the value of ORVALDE_GL; empty when nothing is forced.
    std::optional<std::string> forced;
    std::optional<GlDialect> chosen;
    const char* missing;  // the whole message when nothing is chosen
    // How many contexts the choice may ask for, which pins its shortcuts as well as its result.
    // GLX at 2.1 takes two: the answer to the first ask already shows 2.1, so the versions between
    // are skipped. EGL gives no such hint and has to be asked step by step, four times to reach
    // 3.0.
    size_t probes;
};

// With no OpenGL at all, seven asks fail before the choice gives up. GLX at 1.4 needs three: one
// answer settles the desktop versions, and the two ES dialects are still tried. A forced dialect
// is asked for once with no fallback, and a value outside the accepted list is refused before any
// ask.
const ChoiceCase kChoiceCases[] = {
    {"a core 4.5 display: 3.3 core at the first ask", {false, {false, 4, 5, true}}, {}, kOpenGl33Core, "", 1},
    {"GLX at 3.1: the first answer rules out 3.2 core", {false, {false, 3, 1, false}}, {}, kOpenGl31, "", 2},
    {"EGL at 3.0: asked down the list", {true, {false, 3, 0, false}}, {}, kOpenGl30, "", 4},
    {"GLX at 2.1", {false, {false, 2, 1, false}}, {}, kOpenGl21, "", 2},
    {"GLX at 1.4, with ES through GLX: ES counts only through EGL",
     {false, {false, 1, 4, false}, {true, 3, 2, false}}, {}, std::nullopt,
     "the clock needs OpenGL 2.1 or OpenGL ES 2.0; this display offers OpenGL 1.4 fake", 3},
    {"EGL with ES 3.2 only", {true, kNone, {true, 3, 2, false}}, {}, kOpenGlEs30, "", 6},
    {"EGL with ES 2.0 only", {true, kNone, {true, 2, 0, false}}, {}, kOpenGlEs20, "", 7},
    {"EGL at 1.4 and ES 2.0", {true, {false, 1, 4, false}, {true, 2, 0, false}}, {}, kOpenGlEs20, "", 7},
    {"no OpenGL at all", {}, {}, std::nullopt,
     "the clock needs OpenGL 2.1 or OpenGL ES 2.0; this display offers no OpenGL at all", 7},
    {"forced es2 goes through whatever makes it", {false, {false, 4, 5, true}, {true, 3, 2, false}}, "es2",
     kOpenGlEs20, "", 1},
    {"forced 2.1 on a newer display", {false, {false, 4, 5, false}}, "2.1", kOpenGl21, "", 1},
    {"forced 3.3 on a 2.1 display", {false, {false, 2, 1, false}}, "3.3", std::nullopt,
     "ORVALDE_GL=3.3 asks for OpenGL 3.3 core; this display offers OpenGL 2.1 fake", 1},
    {"forced es3 where there is only ES 2.0", {true, kNone, {true, 2, 0, false}}, "es3", std::nullopt,
     "ORVALDE_GL=es3 asks for OpenGL ES 3.0; this display offers no such OpenGL", 1},
    {"a value it does not take", {false, {false, 4, 5, true}}, "3.1", std::nullopt,
     "ORVALDE_GL takes 3.3, 3.0, 2.1, es3 or es2", 0},
};

TEST(OpenGlChoice, TakesTheBestDialectTheDisplayMakesOrTheForcedOneOrSaysWhy) {
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.name);
        size_t probes = 0;
        // The wrapper counts each ask on its way to the fake display.
        const OpenGlChoice choice = ChooseOpenGl(c.forced, [&](const GlDialect& asked) {
            ++probes;
            return c.display.Make(asked);
        });
        // Compared by name, with "none" for an empty choice, so that a failure prints readable
        // dialects and neither optional is dereferenced when empty.
        EXPECT_EQ(choice.dialect ? choice.dialect->Name() : "none", c.chosen ? c.chosen->Name() : "none");
        // Checked on success too, where the message must be empty.
        EXPECT_EQ(choice.missing, c.missing);
        EXPECT_EQ(probes, c.probes);
    }
}

TEST(OpenGlChoice, ACoreContextIsNeededForACoreDialect) {
    // A display that answers every desktop ask with a 4.6 compatibility context.
    const OpenGlChoice choice = ChooseOpenGl(std::nullopt, [](const GlDialect& asked) -> std::optional<MadeContext> {
        // Refusing ES leaves the desktop dialects as the sole way to a choice.
        if (asked.es) return std::nullopt;
        return MadeContext{{false, 4, 6, false}, false, "OpenGL 4.6 fake"};
    });
    ASSERT_TRUE(choice.dialect.has_value());
    // Version 4.6 is new enough for 3.3 core, but the context is not core, so the core dialects
    // are passed over and 3.1 is the best that remains.
    EXPECT_EQ(choice.dialect->Name(), kOpenGl31.Name());
}

struct CapabilityCase {
    const char* name;
    GlDialect dialect;
    std::set<std::string> extensions;
    // The flags in each row below follow this order.
    bool vertexArrays, framebufferBlit, uintIndices, mipmapsOfAnySize, sizedTextureFormats, depth24;
};

// An extension counts by dialect: GL_ARB_framebuffer_object brings blits to 2.1 but not to ES 2.0.
// The other three names in the last row turn on one flag each, for indices, mipmaps and depth, and
// leave sized texture formats off.
const CapabilityCase kCapabilityCases[] = {
    {"3.3 core has everything", kOpenGl33Core, {}, true, true, true, true, true, true},
    {"3.0 has vertex arrays and blits", kOpenGl30, {}, true, true, true, true, true, true},
    {"2.1 alone", kOpenGl21, {}, false, false, true, true, true, true},
    {"2.1 blits with ARB_framebuffer_object", kOpenGl21, {"GL_ARB_framebuffer_object"}, false, true, true, true,
     true, true},
    {"ES 3.0 has everything", kOpenGlEs30, {}, true, true, true, true, true, true},
    {"ES 2.0 alone", kOpenGlEs20, {}, false, false, false, false, false, false},
    {"ES 2.0 with its common extensions",
     kOpenGlEs20,
     {"GL_OES_element_index_uint", "GL_OES_texture_npot", "GL_OES_depth24", "GL_ARB_framebuffer_object"},
     false, false, true, true, false, true},
};

TEST(GlCapabilities, FollowTheDialectAndTheExtensionsThatAddToIt) {
    for (const CapabilityCase& c : kCapabilityCases) {
        SCOPED_TRACE(c.name);
        // Extensions are looked up through a callback, so a set of names stands in for a live
        // context.
        const GlCapabilities offered =
            CapabilitiesOf(c.dialect, [&](const char* name) { return c.extensions.count(name) > 0; });
        EXPECT_EQ(offered.vertexArrays, c.vertexArrays);
        EXPECT_EQ(offered.framebufferBlit, c.framebufferBlit);
        EXPECT_EQ(offered.uintIndices, c.uintIndices);
        EXPECT_EQ(offered.mipmapsOfAnySize, c.mipmapsOfAnySize);
        EXPECT_EQ(offered.sizedTextureFormats, c.sizedTextureFormats);
        EXPECT_EQ(offered.depth24, c.depth24);
    }
}

}  // namespace
}  // namespace orvalde

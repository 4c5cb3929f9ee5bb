// The wired runtime formats dates in the locale of the SYSTEM object the program was given, and
// mipmaps the textures it loads only while that object's tuning allows it.
#include "host/startup/runtime_wiring.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <string>

#include "helpers/recording_renderer.h"
#include "host/startup/quorel_context.h"
#include "objects/gpu/texture_objects.h"
#include "objects/system/system_object.h"
#include "renderers/texture_manager.h"
#include "support/core/text_codecs.h"
#include "support/time/datetime.h"
#include "support/time/datetime_format.h"

namespace {

TEST(RuntimeWiring, DatesFollowTheSystemObjectsLocale) {
    // The context is shared by the whole process, so its system pointer is saved here and later
    // put back. It points at a local object in between and must not outlive it.
    wire_runtime();
    QuorelContext* context = QuorelContext::instance();
    object* previous = context->system;
    SYSTEM system{};
    context->system = &system.base;
    int64_t new_year = date__Z8datetime__iii(2024, 1, 1);  // a Monday

    // The LCID is changed between calls with no second wire_runtime, so each format call has to
    // read the locale from the current SYSTEM object.
    system.locale_info.LCID = 0x0409;
    std::string english = wide_to_utf8_string(format_datetime_pattern(new_year, 1));
    system.locale_info.LCID = 0;  // a locale name the table does not know
    std::string unknown = wide_to_utf8_string(format_datetime_pattern(new_year, 1));
    system.locale_info.LCID = 0x0407;
    std::string german = wide_to_utf8_string(format_datetime_pattern(new_year, 1));
    std::string german_short = wide_to_utf8_string(format_datetime_pattern(new_year, 29));
    // Restored before the checks, because GTEST_SKIP returns from the test and would leave the
    // context pointing at a dead local.
    context->system = previous;

    EXPECT_EQ(english, "Monday, January 1, 2024");
    EXPECT_EQ(unknown, english);
    // This only probes whether the system has the locale: newlocale returns a null handle if not.
    // The English checks have already run by then, so a skip drops just the German ones.
    locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    if (!de) GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (tools/bootstrap)";
    freelocale(de);
    // Pattern 1 translates the names but keeps the order month, day, year; pattern 29 takes the
    // German order, giving 01.01.2024.
    EXPECT_EQ(german, "Montag, Januar 1, 2024");
    EXPECT_EQ(german_short, "01.01.2024");
}

TEST(RuntimeWiring, TexturesAreMipmappedOnlyWhileTheProgramsTuningAllowsIt) {
    wire_runtime();
    QuorelContext* context = QuorelContext::instance();
    object* previous_system = context->system;
    TextureManager* previous_manager = process_texture_manager();
    RecordingRenderer renderer;
    TextureManager manager{&renderer};
    set_process_texture_manager(&manager);
    set_active_renderer(&renderer);
    SYSTEM system{};
    system.base.type = TYPE_SYSTEM;
    context->system = &system.base;
    const std::u16string picture = utf8_string_to_wide(QUOREL_TEST_DATA_DIR "/data/images/rgba_3x2.png");

    // Both flags are copied out before the texture is released: the texture object's own, and that
    // of the TEXTURE behind it, false if there is none.
    struct Loaded {
        bool has_mipmaps, page_mipmaps;
    };
    auto load = [&](bool use_mipmapping) {
        system.tuning.use_mipmapping = use_mipmapping;
        texture_2d t{};
        texture_2d_init(&t);
        texture_2d_load_file(&t, picture);
        Loaded out{t.base.has_mipmaps, t.base.TEXTURE && t.base.TEXTURE->mipmaps};
        // EXPECT rather than ASSERT: a fatal check returns void, which a lambda returning Loaded
        // cannot do, and the release below must still run.
        EXPECT_NE(t.base.TEXTURE, nullptr);
        texture_2d_release(&t);
        return out;
    };
    const Loaded on = load(true);
    const Loaded off = load(false);  // as the player's start-up sets it
    context->system = nullptr;
    // The argument is false as for off, but the context no longer points at system, so the
    // differing result comes from the null pointer alone.
    const Loaded without_system = load(false);

    context->system = previous_system;
    set_active_renderer(nullptr);
    set_process_texture_manager(previous_manager);
    EXPECT_TRUE(on.has_mipmaps);
    EXPECT_TRUE(on.page_mipmaps);
    EXPECT_FALSE(off.has_mipmaps);
    EXPECT_FALSE(off.page_mipmaps);
    EXPECT_TRUE(without_system.has_mipmaps) << "no program, no tuning: textures keep their mipmaps";
}

}  // namespace

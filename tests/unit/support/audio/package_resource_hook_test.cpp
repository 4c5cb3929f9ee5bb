// The audio back ends find sounds inside the open resource packages unless a host replaces the lookup.
#include <gtest/gtest.h>

#include <string>

#include "helpers/package_fixture.h"
#include "support/audio/audio_host_hooks.h"
#include "support/packages/qrl.h"

TEST(AudioPackageResources, TheDefaultLookupAsksTheOpenPackages) {
    // The stored name mixes case and uses a backslash, while the lookups below vary both, so a
    // match must ignore case and treat either slash alike.
    std::string package = build_package({{"Sounds\\Beep.WAV", "RIFF"}});
    const uint8_t* data = nullptr;
    size_t length = 0;
    EXPECT_FALSE(audio_host_ops().find_resource(u"sounds/beep.wav", &data, &length));
    auto open = qrl_open_memory(u"audio_hook_test.qrl", reinterpret_cast<const uint8_t*>(package.data()),
                                package.size(), false);
    // Stops the test here on failure, since close() below is called through this result.
    ASSERT_TRUE(open);
    ASSERT_TRUE(audio_host_ops().find_resource(u"SOUNDS\\beep.wav", &data, &length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "RIFF");
    // Closing withdraws the package's sounds, so the same lookup fails again.
    open->close();
    EXPECT_FALSE(audio_host_ops().find_resource(u"sounds/beep.wav", &data, &length));
}

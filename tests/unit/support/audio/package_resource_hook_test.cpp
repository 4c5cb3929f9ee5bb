// The audio back ends find sounds inside the open resource packages unless a host replaces the lookup.
#include <gtest/gtest.h>

#include <string>

#include "support/audio/audio_host_hooks.h"
#include "support/packages/qrl.h"

TEST(AudioPackageResources, TheDefaultLookupAsksTheOpenPackages) {
    std::string package;
    {
        EbmlStream w;
        w.set_output(&package);
        w.start_master(qrl_ids::kManifest);
        w.start_master(qrl_ids::kEntry);
        w.write_id(qrl_ids::kName);
        w.write_string("Sounds\\Beep.WAV");
        w.write_id(qrl_ids::kOffset);
        w.write_int(0);
        w.end_master();
        w.end_master();
        w.start_master(qrl_ids::kData);
        w.start_master(qrl_ids::kResource);
        w.write_id(qrl_ids::kBytes);
        w.write_binary("RIFF", 4);
        w.end_master();
        w.end_master();
    }
    const uint8_t* data = nullptr;
    size_t length = 0;
    EXPECT_FALSE(audio_host_ops().find_resource(u"sounds/beep.wav", &data, &length));
    auto open = qrl_open_memory(u"audio_hook_test.qrl", reinterpret_cast<const uint8_t*>(package.data()),
                                package.size(), false);
    ASSERT_TRUE(open);
    ASSERT_TRUE(audio_host_ops().find_resource(u"SOUNDS\\beep.wav", &data, &length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "RIFF");
    open->close();
    EXPECT_FALSE(audio_host_ops().find_resource(u"sounds/beep.wav", &data, &length));
}

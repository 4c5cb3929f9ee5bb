// The audio kit: the runtime's own audio library (see types.h and system.h).
#pragma once

#include "platform/posix/audiokit/channel.h"
#include "platform/posix/audiokit/dsp.h"
#include "platform/posix/audiokit/geometry.h"
#include "platform/posix/audiokit/result_codes.h"
#include "platform/posix/audiokit/sound.h"
#include "platform/posix/audiokit/system.h"
#include "platform/posix/audiokit/types.h"

// How the audio back ends' events reach the script objects that own them.
//
// A back end reports completion, loading and errors for its owner object; the event goes to the
// owner's layer while that layer is live and nowhere otherwise (an owner outside any live layer,
// or none at all). When the owner's file is replaced, those still queued are dropped undelivered.
#pragma once

#include "support/audio/audio_host_hooks.h"

// The audio operations with the four event posters and the dropping of their queued events set and
// every other member null (its default).
AudioHostOps layer_audio_event_ops();

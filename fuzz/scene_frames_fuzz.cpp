// The framing of scenes on the stand-in's live link: the stream's bytes give
// the same scene and state whatever pieces they arrive in, and a scene never
// grows past its limit. The first input byte picks where the stream is cut.
#include "fuzz_input.h"

#include "scene_frames.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const size_t limit = 4096;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    zelvane_sim::SceneFrameReader whole(limit);
    whole.feed(bytes, length);
    zelvane_sim::SceneFrameReader pieces(limit);
    const size_t step = 1 + data[0] % 16;
    for (size_t at = 0; at < length; at += step) {
        pieces.feed(bytes + at, std::min(step, length - at));
    }
    if (whole.state() != pieces.state() || whole.scene() != pieces.scene()) {
        fuzz::fail("the pieces the stream came in changed the scene");
    }
    if (whole.scene().size() > limit) {
        fuzz::fail("a scene grew past its limit");
    }
    return 0;
}
